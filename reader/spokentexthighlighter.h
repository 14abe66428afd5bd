#pragma once

#include <QObject>
#include <QList>
#include <QTextCursor>
#include <QTextEdit>

class QPaintEvent;
class ReadingSession;

// Shows on a text area where the voice has got to: the word being spoken is selected and
// the sentence being spoken is set in italics.
//
// The italics are painted, never set in the document: any change of a character format
// makes Qt lay out every block after it again, tens of milliseconds a word in a book. Nor
// can an extra selection give them, as it changes colours but not the font. So the text
// area draws the sentence's letters clear and they are drawn again in the same places,
// slanted. The document, its formats and its layout stay as they were: following the
// speech costs the same in a book as on a page, and the text keeps its own formats.
class SpokenTextHighlighter : public QObject
{
    Q_OBJECT

public:
    explicit SpokenTextHighlighter(QTextEdit *textEdit);

    // Shows the words and sentences `session` reads from the text area; a text it reads
    // aside is not there, and nothing follows it.
    void follow(ReadingSession *session);

    // The range last set in italics. It stays when the italics are removed, and from one
    // speech to the next.
    int sentenceStart() const;
    int sentenceLength() const;
    // The text now in italics as a selection; no selection when there are no italics.
    QTextCursor italicText() const;

public slots:
    // Selects `length` characters from `position` and scrolls them into the middle third
    // of the view, unless a text found is shown (see FindBar).
    void showWord(int position, int length);
    // Sets `length` characters from `position` in italics in place of the sentence before;
    // a length of 0 only removes the italics.
    void showSentence(int position, int length);
    // Removes the italics and puts the caret at the start of the text.
    void endSpeech();
    // Removes the italics and leaves the caret at the start of the word last spoken; the
    // view stays where it is.
    void stopSpeech();
    // The text area shows another document: nothing is in italics.
    void followDocument();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTextCursor range(int position, int length) const;
    void keepWordInMiddleThird();
    void setItalic(bool italic);
    QPointF documentOrigin() const;
    void paintItalics(const QPaintEvent *event);

    QTextEdit *m_textEdit;
    QTextCursor m_sentence;
    // The parts of the document's links in the sentence in italics, as they were when it
    // was set in italics: painted at every word, found once.
    QList<QTextEdit::ExtraSelection> m_sentenceLinks;
    bool m_italic = false;
    bool m_painting = false;
    bool m_following = true; // the reading under way is of the text area's text
};
