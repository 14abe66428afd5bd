#pragma once

#include <QObject>

class ChapterList;
class ChapterNavigation;
class DocumentChapters;
class QTextEdit;
class QWidget;
class ReaderActions;
class ReadingSession;
class ShownDocuments;

// The reader's chapter commands: View → Chapters and Speak → Next and Previous Chapter,
// over the chapters of the document the text area shows, whichever it is. Next and
// Previous are there only when the document has chapters.
class ChapterControls : public QObject
{
    Q_OBJECT

public:
    // `window`: where the chapter list opens.
    ChapterControls(QTextEdit *text, ShownDocuments *documents, ReadingSession *session, ReaderActions *actions, QWidget *window);

    DocumentChapters *chapters() const { return m_chapters; }
    // Made when first shown; null until then.
    ChapterList *list() const { return m_list; }

private:
    void showList();
    void placeList();
    void moveCaret(int position);
    void markCurrent(int position);
    void tellAvailable();

    QTextEdit *m_text;
    ReadingSession *m_session;
    ReaderActions *m_actions;
    QWidget *m_window;
    DocumentChapters *m_chapters;
    ChapterNavigation *m_navigation;
    ChapterList *m_list = nullptr;
};
