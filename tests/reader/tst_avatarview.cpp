/*
 * Draws an AvatarView into a PaintBox that is created fresh for each test and loaded from the
 * program's bitmaps, then compares pixels. After a viseme, the canvas must equal the expected
 * pictures painted one over another onto a clear image by composed(), which uses the view's own
 * loaded pixmaps. Other tests compare the loaded pictures' transparency against the files on disk,
 * and check what a load that fails partway leaves behind.
 */
#include "avatarview.h"
#include "errorof.h"
#include "paintbox.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <memory>

// Tumblecap's pictures, loaded from the program's own bitmaps, and the mouth drawn for
// each viseme.
class TestAvatarView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void visemeDrawsItsPictures_data();
    void visemeDrawsItsPictures();
    void restingFace();
    void lowerLeftColourIsTransparent_data();
    void lowerLeftColourIsTransparent();
    void badPictureStopsTheLoad_data();
    void badPictureStopsTheLoad();

private:
    QImage drawn() const;
    QImage composed(const QList<int> &pictures) const;

    // The view is given the box, so cleanup() resets the view before the box.
    std::unique_ptr<PaintBox> m_box;
    std::unique_ptr<AvatarView> m_avatar;
};

void TestAvatarView::init()
{
    m_box = std::make_unique<PaintBox>();
    // composed() builds its expected image at the box's size, so this size is what both sides of
    // each comparison share.
    m_box->resize(97, 104);
    m_avatar = std::make_unique<AvatarView>(m_box.get());
    m_avatar->loadPictures(TestEnvironment::binDir());
    // Wipes whatever loading left on the canvas, so a test sees only what its own calls draw.
    m_box->clear();
}

void TestAvatarView::cleanup()
{
    m_avatar.reset();
    m_box.reset();
}

QImage TestAvatarView::drawn() const
{
    // Converted to the format composed() paints in, so the two images compare like with like.
    return m_box->canvas().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage TestAvatarView::composed(const QList<int> &pictures) const
{
    QImage expected(m_box->size(), QImage::Format_ARGB32_Premultiplied);
    // Starting clear means pixels no picture covers match an untouched canvas; composed({}) is
    // fully transparent.
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    // Painted in list order, later over earlier: for {2, 14}, picture 14 lands on top of 2.
    for (int picture : pictures)
        painter.drawPixmap(0, 0, m_avatar->pictures().at(picture));
    return expected;
}

// Rows are named by the sounds of the mouth shape.
void TestAvatarView::visemeDrawsItsPictures_data()
{
    QTest::addColumn<int>("viseme");
    QTest::addColumn<QList<int>>("pictures");
    QTest::newRow("silence") << 0 << QList<int>{0};
    QTest::newRow("ae ax ah") << 1 << QList<int>{11};
    QTest::newRow("aa") << 2 << QList<int>{11};
    QTest::newRow("ao") << 3 << QList<int>{11};
    QTest::newRow("ey eh uh") << 4 << QList<int>{10};
    QTest::newRow("er") << 5 << QList<int>{11};
    QTest::newRow("y iy ih") << 6 << QList<int>{9};
    QTest::newRow("w uw, blinking") << 7 << QList<int>{2, 14};
    QTest::newRow("ow") << 8 << QList<int>{13};
    QTest::newRow("aw") << 9 << QList<int>{9};
    QTest::newRow("oy") << 10 << QList<int>{12};
    QTest::newRow("ay") << 11 << QList<int>{11};
    QTest::newRow("h") << 12 << QList<int>{9};
    QTest::newRow("r") << 13 << QList<int>{3};
    QTest::newRow("l") << 14 << QList<int>{6};
    QTest::newRow("s z") << 15 << QList<int>{7};
    QTest::newRow("sh ch jh zh, blinking") << 16 << QList<int>{8, 14};
    QTest::newRow("th dh, no overlay") << 17 << QList<int>{5};
    QTest::newRow("f v") << 18 << QList<int>{4};
    QTest::newRow("d t n") << 19 << QList<int>{7};
    QTest::newRow("k g ng") << 20 << QList<int>{9};
    QTest::newRow("p b m") << 21 << QList<int>{1};
    // The table covers ids 0 to 21; ids past it, and below zero, draw what silence draws.
    QTest::newRow("unknown id") << 22 << QList<int>{0};
    QTest::newRow("negative id") << -1 << QList<int>{0};
}

void TestAvatarView::visemeDrawsItsPictures()
{
    QFETCH(int, viseme);
    QFETCH(QList<int>, pictures);
    m_avatar->showViseme(viseme);
    QCOMPARE(drawn(), composed(pictures));
}

void TestAvatarView::restingFace()
{
    // Viseme 7 draws pictures 2 and 14, and the resting face then paints picture 0 over them
    // without clearing, so the expected image has all three layers.
    m_avatar->showViseme(7);
    m_avatar->showRestingFace();
    QCOMPARE(drawn(), composed({2, 14, 0}));
}

void TestAvatarView::lowerLeftColourIsTransparent_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("picture");
    QTest::newRow("face at rest") << QStringLiteral("tc.bmp") << 0;
    QTest::newRow("closed eyes") << QStringLiteral("tc_eyes_closed.bmp") << 14;
}

// Every pixel of the colour in the bitmap's lower-left corner, and only those, is clear.
void TestAvatarView::lowerLeftColourIsTransparent()
{
    QFETCH(QString, file);
    QFETCH(int, picture);
    // Fifteen pictures, indices 0 to 14, the range the viseme rows draw from.
    QCOMPARE(m_avatar->pictures().size(), 15);
    const QImage bitmap(TestEnvironment::binDir() + file);
    const QImage loaded = m_avatar->pictures().at(picture).toImage();
    // The clear colour is read from the bottom-left pixel, at x 0 and y height minus 1.
    const QColor clear = bitmap.pixelColor(0, bitmap.height() - 1);
    int clearPixels = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const bool expected = bitmap.pixelColor(x, y) == clear;
            // Compares each pixel on its own: alpha 0 exactly where the file's colour matches the
            // corner, and nowhere else.
            QCOMPARE(loaded.pixelColor(x, y).alpha() == 0, expected);
            clearPixels += expected;
        }
    }
    // At least one pixel clear and at least one not, so a picture that loads fully transparent or
    // fully opaque fails.
    QVERIFY(clearPixels > 0 && clearPixels < bitmap.width() * bitmap.height());
}

void TestAvatarView::badPictureStopsTheLoad_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a bitmap") << QByteArray("GIF89a, or so it says");
}

// The sixth picture fails: the five before it are kept, and a mouth shape that needs a
// picture the set lacks draws what the set has.
void TestAvatarView::badPictureStopsTheLoad()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QDir bin(TestEnvironment::binDir());
    // All the tc bitmaps are copied, so the sixth file is the only one that differs from a good
    // set.
    for (const QString &name : bin.entryList({QStringLiteral("tc*.bmp")}))
        QVERIFY(QFile::copy(bin.filePath(name), dir.filePath(name)));
    const QString bad = dir.filePath(QStringLiteral("tc_mouth_6.bmp"));
    QFile::remove(bad);
    // The missing row's null content leaves the file deleted; any other content replaces it.
    if (!content.isNull()) {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // errorOf() returns the error text the load produced, which must name the bad file in native
    // separators, such as backslashes on Windows.
    const QString error = errorOf([&] { m_avatar->loadPictures(dir.path()); });
    QVERIFY2(error.contains(QDir::toNativeSeparators(bad)), qPrintable(error));
    // The five pictures before the bad one, indices 0 to 4, remain.
    QCOMPARE(m_avatar->pictures().size(), 5);

    // Viseme 17 needs picture 5, the first one lost, so nothing is drawn; viseme 7 still has
    // picture 2 but not 14, so only 2 shows.
    m_avatar->showViseme(17);
    QCOMPARE(drawn(), composed({}));
    m_avatar->showViseme(7);
    QCOMPARE(drawn(), composed({2}));
}

LECTERN_TEST_MAIN(TestAvatarView, NeedsDisplay)

#include "tst_avatarview.moc"
