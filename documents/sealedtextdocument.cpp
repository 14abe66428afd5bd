#include "sealedtextdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QTextObjectInterface>

namespace {

// Draws a picture as nothing, in no room: Qt's own picture drawing reads the picture's file
// when the document gave it none.
class NoPicture : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &) override { return {}; }
    void drawObject(QPainter *, const QRectF &, QTextDocument *, int, const QTextFormat &) override {}
};

} // namespace

SealedTextDocument::SealedTextDocument(QObject *parent)
    : QTextDocument(parent)
{
    // The layout is made when the document is first shown, or drawn: making it here would
    // need fonts, which a program without a display (the converter) has none of.
    connect(this, &QTextDocument::documentLayoutChanged, this, [this] {
        QAbstractTextDocumentLayout *layout = documentLayout();
        layout->registerHandler(QTextFormat::ImageObject, new NoPicture(layout));
    });
}

QVariant SealedTextDocument::loadResource(int, const QUrl &)
{
    return {};
}

#include "sealedtextdocument.moc"
