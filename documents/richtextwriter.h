#pragma once

#include <QList>
#include <QString>

// Writes HTML from a word processor's XML as it is read: each element of interest opens a
// frame, and when it closes its content is wrapped in the tags then known (a Word paragraph
// learns it is a heading from its first child).
class RichTextWriter
{
public:
    struct Emphasis
    {
        bool bold = false;
        bool italic = false;
    };

    // Throws NestedTooDeeply when frames nest deeper than MarkupNesting::Limit.
    void open();
    void text(const QString &text);
    void lineBreak();
    // Closes the innermost frame as a paragraph, or a heading of `level` 1..6, in
    // `language` (a BCP 47 tag; empty: the one around it).
    void closeParagraph(int level, Emphasis emphasis, const QString &language = QString());
    // Closes the innermost frame as a run of text.
    void closeRun(Emphasis emphasis, const QString &language = QString());

    QString html() const;
    // The text of the first heading written, or an empty string.
    QString firstHeading() const;

private:
    void closeWith(const QString &before, const QString &after);

    QList<QString> m_frames{QString()};
    QString m_firstHeading;
};
