/*
 * Edits a list of pronunciation entries. m_entries holds the list, and showEntries rebuilds the
 * whole table from it after every change. Picking a row copies the entry into the fields, and Add
 * checks the fields as an entry, then replaces the entry with the same pattern and regex flag or
 * appends a new one. Import appends the entries PronunciationList reads and lists the lines it
 * skipped; export writes the list and lists the entries the format could not hold. Errors thrown
 * while reading or writing are shown over the window.
 */
#include "pronunciationeditor.h"

#include "application.h"
#include "messageboxes.h"
#include "pronunciationlist.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Lexicons are told by their content when imported, and by their name when exported.
QString importFilter()
{
    // tr is called in the PronunciationEditor context, so these strings translate with the
    // widget's own.
    return PronunciationEditor::tr("Pronunciation lists and lexicons (*.txt *.pls *.xml);;All files (*)");
}

QString exportFilter()
{
    return PronunciationEditor::tr("Pronunciation lists (*.txt);;Pronunciation lexicons (*.pls)");
}

// Used both to recognise the lexicon filter and to give an export that suffix.
const QString LexiconSuffix = QStringLiteral(".pls");

// A box stays readable however many lines a file gets wrong.
constexpr int ProblemsShown = 15;

QString problemList(const QStringList &problems)
{
    // With 20 problems the first 15 are shown, then "... and 5 more".
    QStringList shown = problems.first(qMin(problems.size(), qsizetype(ProblemsShown)));
    if (problems.size() > ProblemsShown)
        shown.append(QStringLiteral("... and %1 more").arg(problems.size() - ProblemsShown));
    return shown.join(QLatin1Char('\n'));
}

QString yesOrEmpty(bool on)
{
    // Unset flags show as empty cells, so the set ones stand out.
    return on ? QStringLiteral("yes") : QString();
}

} // namespace

PronunciationEditor::PronunciationEditor(QWidget *parent)
    : QWidget(parent)
{
    // Fixed geometry: the text fields sit at y 0, the check boxes at 28 and the table at 54, with
    // the buttons right of the table from x 482.
    edPattern = new QLineEdit(this);
    edPattern->setGeometry(0, 0, 190, 24);
    edPattern->setPlaceholderText(tr("Word or expression"));
    edPattern->setAccessibleName(tr("Word or expression"));
    edPattern->setAccessibleDescription(tr("The word, or with Regular expression the pattern, to say differently"));
    edSpokenAs = new QLineEdit(this);
    edSpokenAs->setGeometry(196, 0, 190, 24);
    edSpokenAs->setPlaceholderText(tr("Spoken as"));
    edSpokenAs->setAccessibleName(tr("Spoken as"));
    edSpokenAs->setAccessibleDescription(tr("How to say it; Enter adds the entry"));
    cmdAdd = new QPushButton(tr("Add"), this);
    cmdAdd->setGeometry(392, 0, 80, 24);
    cmdAdd->setToolTip(tr("Adds the entry to the list, or changes the entry for the same word"));
    connect(cmdAdd, &QPushButton::clicked, this, &PronunciationEditor::cmdAddClick);
    // Enter in the second field adds the entry, as the button does.
    connect(edSpokenAs, &QLineEdit::returnPressed, this, &PronunciationEditor::cmdAddClick);

    chkRegex = new QCheckBox(tr("Regular expression"), this);
    chkRegex->setGeometry(0, 28, 150, 20);
    chkRegex->setToolTip(tr("The word is a regular expression; \\1 to \\9 in the spoken text stand for its groups"));
    chkWholeWord = new QCheckBox(tr("Whole word"), this);
    chkWholeWord->setGeometry(156, 28, 110, 20);
    // Add clears only the two text fields, so the boxes keep their last state for the next entry.
    chkWholeWord->setChecked(true);
    chkWholeWord->setToolTip(tr("Only whole words are replaced, not parts of words"));
    chkMatchCase = new QCheckBox(tr("Match case"), this);
    chkMatchCase->setGeometry(272, 28, 110, 20);
    chkMatchCase->setToolTip(tr("Only words written in the same case are replaced"));
    chkPhonemes = new QCheckBox(tr("IPA phonemes"), this);
    chkPhonemes->setGeometry(388, 28, 110, 20);
    chkPhonemes->setToolTip(tr("Spoken as is a pronunciation in the International Phonetic Alphabet; "
                               "voices that cannot say phonemes read the word as written"));

    // Six columns, in the order showEntries fills its cells.
    tblEntries = new QTableWidget(0, 6, this);
    tblEntries->setGeometry(0, 54, 472, 150);
    tblEntries->setHorizontalHeaderLabels({tr("Word or expression"), tr("Spoken as"),
                                           tr("Expression"), tr("Whole word"),
                                           tr("Match case"), tr("IPA")});
    // No editing in place: every change goes through the fields and Add, so each entry passes
    // problem() first.
    tblEntries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblEntries->setAccessibleName(tr("Pronunciation list"));
    tblEntries->setAccessibleDescription(tr("The words said differently; choosing one shows it in the fields above"));
    tblEntries->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblEntries->verticalHeader()->hide();
    tblEntries->setWordWrap(false);
    tblEntries->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The two text columns share the spare width, and the flag columns fit their contents.
    tblEntries->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tblEntries->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Only the new current row is taken; a row of -1 or one past the list is ignored by
    // showInFields.
    connect(tblEntries, &QTableWidget::currentCellChanged, this, [this](int row) { showInFields(row); });

    cmdRemove = new QPushButton(tr("Remove"), this);
    cmdRemove->setGeometry(482, 54, 90, 25);
    cmdRemove->setToolTip(tr("Removes the chosen entry"));
    connect(cmdRemove, &QPushButton::clicked, this, &PronunciationEditor::cmdRemoveClick);
    cmdImport = new QPushButton(tr("Import..."), this);
    cmdImport->setGeometry(482, 84, 90, 25);
    cmdImport->setToolTip(tr("Adds the entries of a pronunciation list file or a pronunciation lexicon (PLS)"));
    connect(cmdImport, &QPushButton::clicked, this, &PronunciationEditor::cmdImportClick);
    cmdExport = new QPushButton(tr("Export..."), this);
    cmdExport->setGeometry(482, 114, 90, 25);
    cmdExport->setToolTip(tr("Writes the list to a file, or to a pronunciation lexicon (PLS) when named .pls"));
    connect(cmdExport, &QPushButton::clicked, this, &PronunciationEditor::cmdExportClick);
}

void PronunciationEditor::setEntries(const QList<PronunciationEntry> &entries)
{
    m_entries = entries;
    showEntries();
}

void PronunciationEditor::showEntries()
{
    // The table is sized to the list, and every cell gets a new item with the text as its tip.
    tblEntries->setRowCount(int(m_entries.size()));
    for (int row = 0; row < m_entries.size(); ++row) {
        const PronunciationEntry &entry = m_entries.at(row);
        const QStringList cells{entry.pattern, entry.spokenAs, yesOrEmpty(entry.isRegex), yesOrEmpty(entry.wholeWord),
                                yesOrEmpty(entry.matchCase), yesOrEmpty(entry.isPhonemes)};
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells.at(column));
            // A long phrase is cut short in its column: the tip shows it whole.
            item->setToolTip(cells.at(column));
            tblEntries->setItem(row, column, item);
        }
    }
}

// A row picked in the table comes into the fields, to be changed and added again.
void PronunciationEditor::showInFields(int row)
{
    if (row < 0 || row >= m_entries.size())
        return;
    const PronunciationEntry &entry = m_entries.at(row);
    edPattern->setText(entry.pattern);
    edSpokenAs->setText(entry.spokenAs);
    chkRegex->setChecked(entry.isRegex);
    chkWholeWord->setChecked(entry.wholeWord);
    chkMatchCase->setChecked(entry.matchCase);
    chkPhonemes->setChecked(entry.isPhonemes);
}

void PronunciationEditor::cmdAddClick()
{
    const PronunciationEntry entry{edPattern->text(), edSpokenAs->text(), chkRegex->isChecked(),
                                   chkWholeWord->isChecked(), chkMatchCase->isChecked(), chkPhonemes->isChecked()};
    const QString problem = entry.problem();
    if (!problem.isEmpty()) {
        ShowErrorMessage(problem, window());
        edPattern->setFocus();
        return;
    }
    // The pattern is compared exactly, so "Word" and "word" are two entries; the other flags are
    // not part of the match, so changing only Match case replaces the entry.
    const auto same = std::find_if(m_entries.begin(), m_entries.end(), [&entry](const PronunciationEntry &listed) {
        return listed.pattern == entry.pattern && listed.isRegex == entry.isRegex;
    });
    // Taken before the append, so with 3 entries a new one lands at row 3.
    const int row = same != m_entries.end() ? int(same - m_entries.begin()) : int(m_entries.size());
    if (same != m_entries.end())
        *same = entry;
    else
        m_entries.append(entry);
    showEntries();
    // The added or changed row is selected, and the fields are cleared for the next word.
    tblEntries->selectRow(row);
    edPattern->clear();
    edSpokenAs->clear();
    edPattern->setFocus();
}

void PronunciationEditor::cmdRemoveClick()
{
    QList<int> rows;
    for (const QModelIndex &index : tblEntries->selectionModel()->selectedRows())
        rows.append(index.row());
    // Removed from the highest row down, so no removal shifts a row still to go: with rows 1 and 3
    // selected, 3 goes first.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (int row : std::as_const(rows))
        m_entries.removeAt(row);
    showEntries();
}

void PronunciationEditor::cmdImportClick()
{
    const QString fileName = QFileDialog::getOpenFileName(window(), tr("Import Pronunciation List"), QString(), importFilter());
    // A cancelled dialog gives an empty name and imports nothing.
    if (!fileName.isEmpty())
        importList(fileName);
}

void PronunciationEditor::cmdExportClick()
{
    QString chosenFilter;
    QString fileName = QFileDialog::getSaveFileName(window(), tr("Export Pronunciation List"),
                                                    QStringLiteral("pronunciation.txt"), exportFilter(), &chosenFilter);
    if (fileName.isEmpty())
        return;
    // With the lexicon filter chosen, "/home/x/list.txt" becomes "/home/x/list.pls", since the
    // name decides the format of the export; with the text filter the name is kept as typed.
    if (chosenFilter.contains(LexiconSuffix) && !fileName.endsWith(LexiconSuffix, Qt::CaseInsensitive))
        fileName = QFileInfo(fileName).path() + QLatin1Char('/') + QFileInfo(fileName).completeBaseName() + LexiconSuffix;
    exportList(fileName);
}

void PronunciationEditor::importList(const QString &fileName)
{
    reportErrors([this, &fileName] {
        // The file is read whole before the list changes, so a read that throws leaves the list as
        // it was; entries whose pattern is already listed are added again, not merged.
        const PronunciationList::Imported imported = PronunciationList::read(fileName);
        m_entries += imported.entries;
        showEntries();
        if (!imported.problems.isEmpty())
            ShowErrorMessage(QStringLiteral("%1 entries were imported. These lines were left out:\n%2")
                                 .arg(imported.entries.size())
                                 .arg(problemList(imported.problems)),
                             window());
    }, window());
}

void PronunciationEditor::exportList(const QString &fileName)
{
    reportErrors([this, &fileName] {
        // The returned list names the entries the format could not hold; the rest are written.
        const QStringList leftOut = PronunciationList::write(fileName, m_entries);
        if (!leftOut.isEmpty())
            ShowErrorMessage(tr("A pronunciation lexicon holds only whole words, matched in any case, and no regular expressions. "
                                "These entries were left out:\n%1")
                                 .arg(problemList(leftOut)),
                             window());
    }, window());
}
