#pragma once

#include <QLabel>

// A label that shows a link in its own text colour, underlined. Qt gives links the
// application palette's link colour, made for the window's background; an application
// style sheet changes a label's text and background without it, and blue links on a dark
// sheet do not read.
class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    explicit LinkLabel(QWidget *parent = nullptr);

    // Shows `text` as a link to `href`, and `after` as plain text after it; activating
    // the link emits linkActivated(href).
    void showLink(const QString &href, const QString &text, const QString &after = QString());

protected:
    void changeEvent(QEvent *event) override;

private:
    QString linkHtml() const;

    QString m_href;
    QString m_linkText;
    QString m_after;
    QString m_html;
};
