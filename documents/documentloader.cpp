#include "documentloader.h"

#include "documentimport.h"
#include "importprogress.h"
#include "lecternerror.h"
#include "passwordneeded.h"
#include "sealedtextdocument.h"

#include <QPointer>
#include <QtConcurrent>

DocumentLoader::DocumentLoader(QObject *parent)
    : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<Result>::finished, this, [this] {
        // The empty future set below finishes too.
        if (!m_progress)
            return;
        m_progress.reset();
        const Result result = m_watcher.result();
        // The future would hold the document and its text until the next file.
        m_watcher.setFuture(QFuture<Result>());
        emit finished(result);
    });
}

DocumentLoader::~DocumentLoader()
{
    m_watcher.disconnect(this);
    cancel();
    m_watcher.waitForFinished();
}

bool DocumentLoader::open(const QString &fileName, const ImportOptions &options)
{
    if (isLoading())
        return false;
    // Progress crosses to this object's thread as a queued call; a call arriving after the
    // loader is gone is dropped.
    QPointer<DocumentLoader> self(this);
    m_progress = std::make_shared<ImportProgress>([self](int percent) {
        QMetaObject::invokeMethod(self, [self, percent] {
            if (self)
                emit self->progressChanged(percent);
        }, Qt::QueuedConnection);
    });
    m_watcher.setFuture(QtConcurrent::run([fileName, options, progress = m_progress, owner = thread()] {
        return load(fileName, options, *progress, owner);
    }));
    return true;
}

void DocumentLoader::cancel()
{
    if (m_progress)
        m_progress->cancel();
}

bool DocumentLoader::isLoading() const
{
    return m_progress != nullptr;
}

// Runs on a worker thread: every failure becomes part of the result, none escapes. The
// text document goes to `owner`, the thread that receives the result.
DocumentLoader::Result DocumentLoader::load(const QString &fileName, const ImportOptions &options, ImportProgress &progress, QThread *owner)
{
    Result result;
    result.fileName = fileName;
    result.options = options;
    try {
        DocumentImport import = DocumentImport::run(fileName, options, progress);
        progress.step(1, 1);
        // Built here, where parsing a book's markup takes its time, then handed to the
        // window's thread, which lays it out.
        const auto text = std::make_shared<SealedTextDocument>();
        import.document.fill(*text);
        result.text = text;
        // The markup is in the document now; a book's would only take up memory.
        import.document.text.clear();
        result.plainText = result.text->toPlainText();
        result.text->moveToThread(owner);
        result.format = import.format;
        result.document = std::move(import.document);
        result.outcome = progress.isCanceled() ? Result::Outcome::Canceled : Result::Outcome::Loaded;
    } catch (const PasswordNeeded &error) {
        result.outcome = error.wrongPassword() ? Result::Outcome::WrongPassword : Result::Outcome::PasswordNeeded;
        result.error = error.message();
    } catch (const LecternError &error) {
        result.outcome = Result::Outcome::Failed;
        result.error = error.message();
    } catch (const ImportCanceled &) {
        result.outcome = Result::Outcome::Canceled;
    } catch (const std::bad_alloc &) {
        result.outcome = Result::Outcome::Failed;
        result.error = QStringLiteral("Cannot open %1: it is too large to open (out of memory)").arg(QDir::toNativeSeparators(fileName));
    } catch (const std::exception &error) {
        result.outcome = Result::Outcome::Failed;
        result.error = QStringLiteral("Cannot open %1: %2").arg(QDir::toNativeSeparators(fileName), QString::fromLocal8Bit(error.what()));
    }
    return result;
}
