#include "avatarview.h"
#include "paintbox.h"
#include "readerfixture.h"
#include "readingview.h"
#include "testenvironment.h"
#include "webbrowser.h"

#include <QBitmap>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

namespace {

// Every screen at a device pixel ratio of 2, as on a HiDPI desktop; set before the
// application starts.
const bool Scaled = qputenv("QT_SCALE_FACTOR", "2");

// A picture as the reader draws it: a bitmap's lower-left colour transparent.
QImage asDrawn(const QString &fileName)
{
    const QImage image(fileName);
    if (!fileName.endsWith(QLatin1String(".bmp")))
        return image.convertToFormat(QImage::Format_ARGB32);
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(pixmap.createMaskFromColor(image.pixelColor(0, image.height() - 1), Qt::MaskInColor));
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Whether `picture`'s opaque pixels are all in `shown` at `at`, pixel for pixel.
bool showsAt(const QImage &shown, const QImage &picture, QPoint at)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (qAlpha(pixel) == 255 && (!shown.rect().contains(at + QPoint(x, y)) || shown.pixel(at + QPoint(x, y)) != pixel))
                return false;
        }
    }
    return true;
}

// Whether `shown` holds `picture` anywhere, unscaled.
bool shows(const QImage &shown, const QImage &picture)
{
    for (int y = 0; y + picture.height() <= shown.height(); ++y) {
        for (int x = 0; x + picture.width() <= shown.width(); ++x) {
            if (showsAt(shown, picture, QPoint(x, y)))
                return true;
        }
    }
    return false;
}

} // namespace

// On a screen at a device pixel ratio of 2 the reader draws its skin, Tumblecap and the
// toolbar's buttons from their @2x pictures, and a user's own picture where there is no
// @2x of it.
class TestHiDpi : public QObject
{
    Q_OBJECT

private slots:
    void windowDrawsTheSharpPictures();
    void ownPictureIsKept_data();
    void ownPictureIsKept();
};

void TestHiDpi::windowDrawsTheSharpPictures()
{
    QVERIFY(Scaled);
    ReaderFixture reader;
    QVERIFY(reader.start());
    TfrmBrowser *w = reader.window();
    QCOMPARE(w->devicePixelRatioF(), 2.0);
    // Halved, the test screen is too small for the designed window: the reader starts in
    // its reading view, which hides the pictures.
    if (w->readingView()->isOn())
        w->ReadingView1Click();
    const QDir dir(reader.exeDir());

    const QPixmap skin = w->imgSkin->pixmap();
    QCOMPARE(skin.devicePixelRatio(), 2.0);
    QCOMPARE(skin.toImage().convertToFormat(QImage::Format_ARGB32), asDrawn(dir.filePath(QStringLiteral("skin@2x.jpg"))));

    QTRY_COMPARE(w->pbMic->canvas().devicePixelRatio(), 2.0);
    QTRY_VERIFY(showsAt(w->pbMic->canvas().toImage().convertToFormat(QImage::Format_ARGB32),
                        asDrawn(dir.filePath(QStringLiteral("tc@2x.bmp"))).copy(0, 0, 194, 208), QPoint()));

    const QImage toolbar = w->brwToolbar->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(toolbar.devicePixelRatio(), 2.0);
    QVERIFY(shows(toolbar, asDrawn(dir.filePath(QStringLiteral("tb_speak@2x.png")))));
}

void TestHiDpi::ownPictureIsKept_data()
{
    QTest::addColumn<bool>("sharpRemoved");
    QTest::newRow("no @2x beside it") << true;
    QTest::newRow("changed well after its @2x") << false;
}

// Tumblecap's bitmaps are the user's to replace.
void TestHiDpi::ownPictureIsKept()
{
    QFETCH(bool, sharpRemoved);
    QTemporaryDir dir;
    for (const auto &[name, content] : ReaderFixture::assetFiles()) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    }
    if (sharpRemoved)
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("tc@2x.bmp"))));
    QImage own(128, 128, QImage::Format_RGB32);
    own.fill(Qt::darkGreen);
    own.setPixelColor(0, 127, Qt::magenta);
    QFile ownFile(dir.filePath(QStringLiteral("tc.bmp")));
    QVERIFY(ownFile.open(QIODevice::WriteOnly) && own.save(&ownFile, "BMP"));
    QVERIFY(ownFile.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    ownFile.close();

    PaintBox box;
    box.resize(97, 104);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    AvatarView avatar(&box);
    avatar.loadPictures(dir.path());
    const QPixmap face = avatar.pictures().constFirst();
    QCOMPARE(face.devicePixelRatio(), 1.0);
    QCOMPARE(face.toImage().convertToFormat(QImage::Format_ARGB32), asDrawn(dir.filePath(QStringLiteral("tc.bmp"))));
    // The other pictures keep their @2x.
    QCOMPARE(avatar.pictures().at(1).devicePixelRatio(), 2.0);
}

LECTERN_TEST_MAIN(TestHiDpi, NeedsDisplay | SpeaksWithStandIn)

#include "tst_hidpi.moc"
