#pragma once

#include <QList>
#include <QPixmap>

class PaintBox;

// Tumblecap, the talking face in a paint box: a face at rest with a mouth drawn over it
// for each mouth shape the voice reports.
class AvatarView
{
public:
    explicit AvatarView(PaintBox *box);

    // Loads the fifteen pictures from `directory`, in order. Throws LecternError at the
    // first one that is missing or not a bitmap; the ones after it are not loaded.
    void loadPictures(const QString &directory);
    const QList<QPixmap> &pictures() const;

    void showRestingFace();
    // Draws the mouth for a viseme id 0..21; other ids show the face at rest.
    void showViseme(int viseme);

private:
    void draw(int picture);

    PaintBox *m_box;
    QList<QPixmap> m_pictures;
};
