#include "avatarview.h"

#include "hidpipicture.h"
#include "lecternerror.h"
#include "paintbox.h"

#include <QDir>
#include <QImage>
#include <iterator>

namespace {

// In index order: the face at rest, twelve mouths, then the narrowed and the closed eyes.
const char *const PictureFiles[] = {
    "tc.bmp", "tc_mouth_2.bmp", "tc_mouth_3.bmp", "tc_mouth_4.bmp", "tc_mouth_5.bmp",
    "tc_mouth_6.bmp", "tc_mouth_7.bmp", "tc_mouth_8.bmp", "tc_mouth_9.bmp", "tc_mouth_10.bmp",
    "tc_mouth_11.bmp", "tc_mouth_12.bmp", "tc_mouth_13.bmp", "tc_eyes_narrow.bmp",
    "tc_eyes_closed.bmp",
};

constexpr int RestingFace = 0;
constexpr int ClosedEyes = 14;

// The picture for each viseme id.
constexpr int VisemePictures[] = {0, 11, 11, 11, 10, 11, 9, 2, 13, 9, 12, 11, 9, 3, 6, 7, 8, 5, 4, 7, 9, 1};

int pictureForViseme(int viseme)
{
    return viseme >= 0 && viseme < int(std::size(VisemePictures)) ? VisemePictures[viseme] : RestingFace;
}

// A picture with the colour of its lower-left pixel made transparent.
QPixmap maskedBitmap(const QString &fileName)
{
    QImage image;
    if (!image.load(fileName, "BMP"))
        throw LecternError(QStringLiteral("Cannot load the picture %1: the file is missing or is not a bitmap")
                               .arg(QDir::toNativeSeparators(fileName)));
    QPixmap pixmap = QPixmap::fromImage(image);
    const QColor transparent = image.pixelColor(0, image.height() - 1);
    pixmap.setMask(pixmap.createMaskFromColor(transparent, Qt::MaskInColor));
    return pixmap;
}

} // namespace

AvatarView::AvatarView(PaintBox *box)
    : m_box(box)
{
}

void AvatarView::loadPictures(const QString &directory)
{
    m_pictures.clear();
    const QDir dir(directory);
    for (const char *file : PictureFiles)
        m_pictures.append(maskedBitmap(HiDpiPicture::fileFor(dir.filePath(QString::fromLatin1(file)), m_box->devicePixelRatioF())));
}

const QList<QPixmap> &AvatarView::pictures() const
{
    return m_pictures;
}

void AvatarView::showRestingFace()
{
    draw(RestingFace);
}

void AvatarView::showViseme(int viseme)
{
    const int picture = pictureForViseme(viseme);
    draw(picture);
    // Tumblecap blinks as he talks: the mouths at index mod 6 = 2 (2 and 8, the shapes of
    // "w", "uw", "sh", "ch"...) come with the closed eyes over them, which spreads blinks
    // through the speech with no timer of their own. The matching rule for index mod 6 = 5
    // would draw a sixteenth picture, which the set does not have.
    if (picture % 6 == 2)
        draw(ClosedEyes);
}

// A set cut short by a failed load draws the pictures it has.
void AvatarView::draw(int picture)
{
    if (picture < m_pictures.size())
        m_box->draw(m_pictures.at(picture));
}
