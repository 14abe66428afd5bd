#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QTextDocument>

class QTextEdit;

// Shows the links of the text area's document in a colour that reads on its background.
// A document's HTML gives its links the application's link colour when it is read, a
// blue that vanishes on a dark background (a dark style sheet's, or a dark colour chosen
// for the text area). The text area's own link colour, made lighter or darker until it
// reads, is painted over them; the document itself is left as it is (no undo step, no
// new layout, saved as it came). Links the document colours itself keep their colour.
class DocumentLinks : public QObject
{
    Q_OBJECT

public:
    explicit DocumentLinks(QTextEdit *textEdit);

    // The colour links are shown in now.
    QColor colour() const;

public slots:
    // The text area shows another document.
    void followDocument();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scheduleShowing();
    void show();

    QTextEdit *m_textEdit;
    QPointer<QTextDocument> m_document; // the one whose changes are followed
    bool m_scheduled = false;
};
