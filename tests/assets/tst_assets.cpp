/*
 * Checks the shipped pictures and toolbar page in TestEnvironment::binDir(). It covers picture
 * sizes and transparency, and the avatar bitmaps' 24-bit format, magenta key colour and box. It
 * checks that each mouth picture differs from the resting face only inside MouthArea, and that
 * key-coloured pixels only form the outside background. It checks that eye overlays stay inside
 * EyeArea and hide most of the eye whites. It checks that the toolbar page fits a 641 by 57 strip
 * and links each command exactly once. Pixel-scanning helpers return bounding boxes or counts. The
 * avatar tests rely on AvatarFiles listing the resting face first, then twelve mouths, then two
 * eye overlays.
 */
#include "testenvironment.h"

#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>

#include <queue>

// The shipped pictures and toolbar page, as the programs find them beside themselves.
class TestAssets : public QObject
{
    Q_OBJECT

private slots:
    void pictureSizes_data();
    void pictureSizes();
    void avatarBitmapsAreKeyedTrueColour();
    void facesDifferOnlyInTheMouth();
    void keyColourNeverInsideTheFace();
    void eyeOverlaysCoverOnlyTheEyes_data();
    void eyeOverlaysCoverOnlyTheEyes();
    void toolbarPageFitsItsStrip();
    void toolbarLinksRunTheirOwnCommand();

private:
    // A missing file gives a null image and a warning; the test then fails on the image's size or
    // content.
    static QImage load(const QString &name);
};

namespace {

const QStringList AvatarFiles = {
    "tc.bmp", "tc_mouth_2.bmp", "tc_mouth_3.bmp", "tc_mouth_4.bmp", "tc_mouth_5.bmp",
    "tc_mouth_6.bmp", "tc_mouth_7.bmp", "tc_mouth_8.bmp", "tc_mouth_9.bmp", "tc_mouth_10.bmp",
    "tc_mouth_11.bmp", "tc_mouth_12.bmp", "tc_mouth_13.bmp", "tc_eyes_narrow.bmp", "tc_eyes_closed.bmp"};
// The first thirteen entries of AvatarFiles: the resting face and the twelve mouths. The two eye
// overlays after them are not faces.
constexpr int FaceCount = 13;

// The reader's command names, in the order it tests them against a link.
const QStringList Commands = {"speak.cmd", "pause.cmd", "stop.cmd", "skipforward.cmd", "rewind.cmd",
                              "back.cmd", "save2mp3.cmd", "help.cmd", "exit.cmd", "options.cmd"};

// The avatar box's size, where the face must fit, and where its mouth and eyes are.
const QRect AvatarBox(0, 0, 97, 104);
const QRect MouthArea(28, 72, 42, 28);
const QRect EyeArea(24, 52, 50, 24);

// The bottom-left pixel gives the key colour, so every avatar must leave that corner as
// background.
QRgb keyOf(const QImage &image)
{
    return image.pixel(0, image.height() - 1);
}

// The bounding box of the pixels where two pictures differ.
QRect differences(const QImage &a, const QImage &b)
{
    // A null QRect united with a 1 by 1 rect becomes that rect, so the box grows to cover every
    // differing pixel. Only a's size is scanned, so b must be at least as large.
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The bounding box of the pixels that are not the key colour.
QRect drawnArea(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != keyOf(image))
                box |= QRect(x, y, 1, 1);
    return box;
}

int whitePixels(const QImage &image, const QRect &area)
{
    int count = 0;
    // QRect's bottom() and right() are inclusive, hence <=.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixel(x, y) == qRgb(255, 255, 255);
    return count;
}

} // namespace

QImage TestAssets::load(const QString &name)
{
    QImage image(TestEnvironment::binDir() + name);
    if (image.isNull())
        qWarning("cannot load %s", qPrintable(TestEnvironment::binDir() + name));
    return image;
}

void TestAssets::pictureSizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("transparent");
    QTest::newRow("skin") << "skin.jpg" << QSize(670, 481) << false;
    QTest::newRow("logo") << "logo.png" << QSize(440, 85) << true;
    QTest::newRow("guide logo") << "guidelogo.png" << QSize(377, 91) << true;
    for (const char *icon : {"lectern.png", "pelvane.png", "engineguide.png"})
        QTest::newRow(icon) << icon << QSize(128, 128) << true;
    for (const char *button : {"tb_speak.png", "tb_pause.png", "tb_stop.png", "tb_skipforward.png", "tb_rewind.png",
                               "tb_back.png", "tb_save.png", "tb_help.png", "tb_exit.png", "tb_options.png"})
        QTest::newRow(button) << button << QSize(32, 32) << true;
}

void TestAssets::pictureSizes()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(bool, transparent);
    const QImage image = load(name);
    QCOMPARE(image.size(), size);
    // Only the top-left pixel is checked, and it must be fully transparent.
    if (transparent)
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
}

void TestAssets::avatarBitmapsAreKeyedTrueColour()
{
    for (const QString &name : AvatarFiles) {
        QFile file(TestEnvironment::binDir() + name);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        // Thirty bytes cover the 14-byte BMP file header and the info header up to the 16-bit
        // bits-per-pixel field at offset 28.
        const QByteArray header = file.read(30);
        QVERIFY2(header.startsWith("BM"), qPrintable(name));
        // Little-endian bits per pixel; 24 means true colour with no palette.
        QCOMPARE(quint8(header[28]) | quint8(header[29]) << 8, 24);

        const QImage image = load(name);
        QCOMPARE(image.size(), QSize(128, 128));
        QCOMPARE(QColor(keyOf(image)), QColor(Qt::magenta));
        // Everything not key-coloured must lie inside the 97 by 104 box at the top left.
        QVERIFY2(AvatarBox.contains(drawnArea(image)), qPrintable(name));
    }
}

void TestAssets::facesDifferOnlyInTheMouth()
{
    const QImage rest = load(AvatarFiles[0]);
    QList<QImage> faces;
    // Mouths 1 to 12 are each compared with the resting face at index 0.
    for (int i = 1; i < FaceCount; ++i) {
        const QImage face = load(AvatarFiles[i]);
        const QRect changed = differences(rest, face);
        QVERIFY2(!changed.isEmpty(), qPrintable(AvatarFiles[i] + " is the resting face"));
        QVERIFY2(MouthArea.contains(changed), qPrintable(AvatarFiles[i] + " differs outside the mouth"));
        // faces holds the earlier mouths in order, so faces[j] is AvatarFiles[j + 1].
        for (int j = 0; j < faces.size(); ++j)
            QVERIFY2(face != faces[j], qPrintable(AvatarFiles[i] + " repeats " + AvatarFiles[j + 1]));
        faces.append(face);
    }
}

void TestAssets::keyColourNeverInsideTheFace()
{
    // Every key-coloured pixel must be reachable from the picture's edge through other
    // key-coloured pixels: one inside the face would be a see-through hole.
    for (int i = 0; i < FaceCount; ++i) {
        const QImage face = load(AvatarFiles[i]);
        const QRgb key = keyOf(face);
        // One bit per pixel marks where the flood fill has reached.
        QImage reached(face.size(), QImage::Format_Mono);
        reached.fill(0);
        std::queue<QPoint> todo;
        // The fill starts at the corner keyOf reads, which is key-coloured by definition.
        todo.push(QPoint(0, face.height() - 1));
        reached.setPixel(todo.front(), 1);
        while (!todo.empty()) {
            const QPoint p = todo.front();
            todo.pop();
            // Four-way steps only: key pixels that touch only diagonally are not joined.
            for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const QPoint next = p + step;
                if (face.rect().contains(next) && !reached.pixelIndex(next) && face.pixel(next) == key) {
                    reached.setPixel(next, 1);
                    todo.push(next);
                }
            }
        }
        // A key pixel the fill never reached is enclosed by face pixels.
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x)
                QVERIFY2(face.pixel(x, y) != key || reached.pixelIndex(x, y),
                         qPrintable(QStringLiteral("%1: hole at %2,%3").arg(AvatarFiles[i]).arg(x).arg(y)));
    }
}

void TestAssets::eyeOverlaysCoverOnlyTheEyes_data()
{
    QTest::addColumn<QString>("overlay");
    QTest::newRow("narrow") << "tc_eyes_narrow.bmp";
    QTest::newRow("closed") << "tc_eyes_closed.bmp";
}

void TestAssets::eyeOverlaysCoverOnlyTheEyes()
{
    QFETCH(QString, overlay);
    const QImage eyes = load(overlay);
    QVERIFY(EyeArea.contains(drawnArea(eyes)));
    // Drawn over any face (its key colour see-through), it changes the eyes and leaves
    // no trace of the open eyes' whites.
    const QImage open = load(AvatarFiles[0]);
    for (int i = 0; i < FaceCount; ++i) {
        // A fresh copy for each face. The overlay is painted onto it wherever the overlay is not
        // its own key colour.
        QImage face = load(AvatarFiles[i]);
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x)
                if (eyes.pixel(x, y) != keyOf(eyes)) {
                    // The overlay may paint only where the face itself is drawn.
                    QVERIFY2(face.pixel(x, y) != keyOf(face), "the overlay reaches outside the face");
                    face.setPixel(x, y, eyes.pixel(x, y));
                }
        // Compared with an unpainted copy, the change must exist and stay inside EyeArea.
        const QRect changed = differences(face, load(AvatarFiles[i]));
        QVERIFY(!changed.isEmpty());
        QVERIFY(EyeArea.contains(changed));
        const int whites = whitePixels(face, EyeArea);
        // Fewer than half the resting face's whites may remain; with 200 white pixels there, at
        // most 99 may be left.
        QVERIFY2(whites < whitePixels(open, EyeArea) / 2, qPrintable(QStringLiteral("%1 white pixels left").arg(whites)));
    }
}

void TestAssets::toolbarPageFitsItsStrip()
{
    // Shown as the reader shows it: 641 by 57 pixels, no frame, no vertical scroll bar.
    QTextBrowser strip;
    strip.setFrameShape(QFrame::NoFrame);
    strip.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip.setFixedSize(641, 57);
    strip.setSource(QUrl::fromLocalFile(TestEnvironment::binDir() + "toolbar.htm"));
    strip.show();
    // The window must be exposed before the document's laid-out size is read.
    QVERIFY(QTest::qWaitForWindowExposed(&strip));

    QVERIFY(!strip.document()->isEmpty());
    // The height must fit the strip, and scroll bar maxima of 0 mean nothing overflows in either
    // direction.
    QVERIFY2(strip.document()->size().height() <= 57, qPrintable(QString::number(strip.document()->size().height())));
    QCOMPARE(strip.horizontalScrollBar()->maximum(), 0);
    QCOMPARE(strip.verticalScrollBar()->maximum(), 0);

    int pictures = 0;
    // Every image fragment must name a picture that loads from the programs' directory.
    for (QTextBlock block = strip.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QTextFragment fragment = it.fragment(); fragment.charFormat().isImageFormat()) {
                const QString name = fragment.charFormat().toImageFormat().name();
                QVERIFY2(!load(name).isNull(), qPrintable(name));
                ++pictures;
            }
    // One picture for each command, ten in all.
    QCOMPARE(pictures, Commands.size());
}

void TestAssets::toolbarLinksRunTheirOwnCommand()
{
    QTextDocument page;
    QFile file(TestEnvironment::binDir() + "toolbar.htm");
    QVERIFY(file.open(QIODevice::ReadOnly));
    page.setHtml(QString::fromUtf8(file.readAll()));

    QStringList run;
    QString previous;
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            // The fragments of one link share its href, so a run with the same href counts once.
            if (href.isEmpty() || href == previous)
                continue;
            previous = href;
            // The reader runs the first command, in its order, whose name the address holds.
            const auto first = std::find_if(Commands.begin(), Commands.end(),
                                            [&](const QString &command) { return href.contains(command); });
            // For example, an address naming both stop.cmd and help.cmd would run stop.cmd, which
            // comes first in Commands; the next check rejects such an address anyway.
            QVERIFY2(first != Commands.end(), qPrintable(href + " runs no command"));
            QVERIFY2(href.count(QLatin1String(".cmd")) == 1, qPrintable(href + " names more than one command"));
            run.append(*first);
        }
    // Sorted lists compare as multisets, so each command must be linked exactly once, in any
    // order.
    run.sort();
    QStringList expected = Commands;
    expected.sort();
    QCOMPARE(run, expected);
}

LECTERN_TEST_MAIN(TestAssets, NeedsDisplay)

#include "tst_assets.moc"
