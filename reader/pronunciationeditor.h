#pragma once

#include "pronunciationentry.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The pronunciation list in the options: the entries in a table, a row of fields to add
// one (or change the one with the same word), and the list to and from a text file or a
// pronunciation lexicon (PLS).
// An entry that cannot be used is refused with the reason when it is added.
class PronunciationEditor : public QWidget
{
    Q_OBJECT

public:
    explicit PronunciationEditor(QWidget *parent = nullptr);

    QList<PronunciationEntry> entries() const { return m_entries; }
    void setEntries(const QList<PronunciationEntry> &entries);

    // Adds the file's entries after those in the list; lines that cannot be used are
    // listed in a message with their numbers. Errors are shown, not thrown, and a file
    // that cannot be read (a malformed lexicon) leaves the list as it was.
    void importList(const QString &fileName);
    void exportList(const QString &fileName);

    QLineEdit *edPattern = nullptr;
    QLineEdit *edSpokenAs = nullptr;
    QCheckBox *chkRegex = nullptr;
    QCheckBox *chkWholeWord = nullptr;
    QCheckBox *chkMatchCase = nullptr;
    QCheckBox *chkPhonemes = nullptr;
    QPushButton *cmdAdd = nullptr;
    QTableWidget *tblEntries = nullptr;
    QPushButton *cmdRemove = nullptr;
    QPushButton *cmdImport = nullptr;
    QPushButton *cmdExport = nullptr;

public slots:
    void cmdAddClick();
    void cmdRemoveClick();
    void cmdImportClick();
    void cmdExportClick();

private:
    void showEntries();
    void showInFields(int row);

    QList<PronunciationEntry> m_entries;
};
