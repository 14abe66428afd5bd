#pragma once

#include "documentformat.h"
#include "documentimporter.h"
#include "importeddocument.h"

#include <QFutureWatcher>
#include <QObject>
#include <QTextDocument>
#include <memory>

class ImportProgress;

// Opens documents off the window's thread, one at a time, so a long book never freezes
// the window; the text arrives ready to put into a text area.
class DocumentLoader : public QObject
{
    Q_OBJECT

public:
    struct Result
    {
        enum class Outcome { Loaded, Failed, PasswordNeeded, WrongPassword, Canceled };

        QString fileName;
        ImportOptions options;
        Outcome outcome = Outcome::Failed;
        QString error; // why it failed, for the user
        DocumentFormat format = DocumentFormat::PlainText;
        ImportedDocument document;
        // The text laid out as rich text, belonging to the loader's thread.
        std::shared_ptr<QTextDocument> text;
        // Its plain text, which takes long to make from a book's document.
        QString plainText;
    };

    explicit DocumentLoader(QObject *parent = nullptr);
    // Cancels a load under way and waits for it to stop.
    ~DocumentLoader() override;

    // Starts opening `fileName`; false when a load is already under way.
    bool open(const QString &fileName, const ImportOptions &options = ImportOptions());
    void cancel();
    bool isLoading() const;

signals:
    void progressChanged(int percent);
    void finished(const DocumentLoader::Result &result);

private:
    static Result load(const QString &fileName, const ImportOptions &options, ImportProgress &progress, QThread *owner);

    QFutureWatcher<Result> m_watcher;
    std::shared_ptr<ImportProgress> m_progress;
};
