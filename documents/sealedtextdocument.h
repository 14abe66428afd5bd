#pragma once

#include <QTextDocument>

// A text document that opens nothing its text names. Qt's text documents load what rich
// text refers to (pictures, style sheets, @import, backgrounds) from any path or file: URL,
// and paint a picture they could not load by reading its file themselves, so a page could
// make the programs read /dev/zero until memory ran out, wait for ever on a pipe, or read
// any file of the user's. Every document that holds a document's text is one of these;
// its pictures take no room and show nothing, as the reader reads text.
class SealedTextDocument : public QTextDocument
{
    Q_OBJECT

public:
    explicit SealedTextDocument(QObject *parent = nullptr);

protected:
    // Loads nothing, whatever the resource and its address.
    QVariant loadResource(int type, const QUrl &name) override;
};
