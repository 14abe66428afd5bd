#pragma once

#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTextEdit;
class ReadingSession;

// Finds text in the text area, from a bar under it: a field, Next and Previous, "Match
// case" and "Whole words". The search goes on from the match or the caret, round past the
// end or the start (and says so), and leaves everything as it was when nothing matches.
//
// While the text is read aloud the caret and selection are the spoken word's (and Stop
// keeps the place of reading from them), so a match is then marked beside them, not
// selected, and the view stays on it until the bar closes and goes back to the reading.
class FindBar : public QWidget
{
    Q_OBJECT

public:
    FindBar(QTextEdit *textEdit, ReadingSession *session, QWidget *parent);

    // Shows the bar with the focus in its field, which holds the selected text if any.
    void open();
    // The next or previous match of the last search; the bar opens when there was none.
    void findNext();
    void findPrevious();

    // What the bar says of the last search ("Not found"); empty when it has nothing to say.
    QString message() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void closeBar();
    void findAsTyped();
    void findFromLastMatch(QTextDocument::FindFlags direction);
    void find(const QTextCursor &from, QTextDocument::FindFlags direction);
    void showMessage(const QString &text);
    void scrollIntoView(const QTextCursor &match);
    void markMatch(const QTextCursor &match);
    QTextCursor startOfSearch() const;
    bool reading() const;
    QTextDocument::FindFlags options() const;

    QTextEdit *m_textEdit;
    ReadingSession *m_session;
    QLineEdit *m_field;
    QCheckBox *m_matchCase;
    QCheckBox *m_wholeWords;
    QLabel *m_message;
    QTextCursor m_mark; // the match marked beside the reading
};
