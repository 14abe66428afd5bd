// artgen: paints the programs' artwork into a folder (normally assets/).
// Usage: artgen <output folder>
//        artgen --hidpi <output folder>
// The second form paints only the @2x pictures the reader shows on screens at a device
// pixel ratio of 2: they are made at build time, so they need not be committed.

#include "icons.h"
#include "pictures.h"
#include "tumblecap.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>

#include <cstdio>
#include <cstdlib>

namespace {

struct Output {
    const char *name;
    Icons::Command command;
};

// The toolbar page's pictures, by command.
constexpr Output ToolbarPictures[] = {
    {"tb_speak.png", Icons::Command::Speak},
    {"tb_pause.png", Icons::Command::Pause},
    {"tb_stop.png", Icons::Command::Stop},
    {"tb_skipforward.png", Icons::Command::SkipForward},
    {"tb_rewind.png", Icons::Command::Rewind},
    {"tb_back.png", Icons::Command::Back},
    {"tb_save.png", Icons::Command::SaveToMp3},
    {"tb_help.png", Icons::Command::Help},
    {"tb_exit.png", Icons::Command::Exit},
    {"tb_options.png", Icons::Command::Options},
};

struct ProgramIcon {
    const char *name;
    Icons::Program program;
};

// The programs' icons in the desktop's icon theme, by the names their desktop entries give.
constexpr ProgramIcon ProgramIcons[] = {
    {"lectern.png", Icons::Program::Reader},
    {"pelvane.png", Icons::Program::Recorder},
    {"engineguide.png", Icons::Program::Guide},
};

// The avatar's bitmaps in the order the reader loads them.
QString avatarFileName(int mouth)
{
    return mouth == 0 ? QStringLiteral("tc.bmp") : QStringLiteral("tc_mouth_%1.bmp").arg(mouth + 1);
}

// Qt's name for a picture with `scale` times the pixels: "tb_speak@2x.png".
QString scaledName(const QString &name, int scale)
{
    if (scale == 1)
        return name;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return name.left(dot) + QStringLiteral("@%1x").arg(scale) + name.mid(dot);
}

// Writes all or nothing of each file, so a failed run never leaves a torn picture.
void save(const QImage &image, const QDir &folder, const QString &name, int quality = -1)
{
    QSaveFile file(folder.filePath(name));
    const QByteArray format = QFileInfo(name).suffix().toUpper().toLatin1();
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, format.constData(), quality) || !file.commit()) {
        std::fprintf(stderr, "artgen: cannot write %s: %s\n", qPrintable(file.fileName()),
                     qPrintable(file.errorString()));
        std::exit(1);
    }
}

// What the reader's window shows: its skin, the toolbar's buttons and Tumblecap.
void saveWindowPictures(const QDir &folder, int scale)
{
    save(Pictures::skin(scale), folder, scaledName(QStringLiteral("skin.jpg"), scale), 92);
    for (const Output &output : ToolbarPictures)
        save(Icons::toolbarButton(output.command, scale), folder, scaledName(QString::fromLatin1(output.name), scale));
    for (int mouth = 0; mouth < Tumblecap::MouthCount; ++mouth)
        save(Tumblecap::face(Tumblecap::Mouth(mouth), scale), folder, scaledName(avatarFileName(mouth), scale));
    save(Tumblecap::eyesOverlay(Tumblecap::Eyes::Narrow, scale), folder, scaledName(QStringLiteral("tc_eyes_narrow.bmp"), scale));
    save(Tumblecap::eyesOverlay(Tumblecap::Eyes::Closed, scale), folder, scaledName(QStringLiteral("tc_eyes_closed.bmp"), scale));
}

} // namespace

int main(int argc, char *argv[])
{
    // Paints off screen only: no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool hidpi = argc == 3 && qstrcmp(argv[1], "--hidpi") == 0;
    if (argc != 2 && !hidpi) {
        std::fprintf(stderr, "Usage: artgen [--hidpi] <output folder>\n");
        return 2;
    }
    const char *folderName = argv[argc - 1];
    const QDir folder(QString::fromLocal8Bit(folderName));
    if (!folder.exists()) {
        std::fprintf(stderr, "artgen: no folder %s\n", folderName);
        return 1;
    }
    if (hidpi) {
        saveWindowPictures(folder, 2);
        return 0;
    }

    saveWindowPictures(folder, 1);
    save(Pictures::logo(), folder, QStringLiteral("logo.png"));
    save(Pictures::guideLogo(), folder, QStringLiteral("guidelogo.png"));

    save(Icons::program(Icons::Program::Reader), folder, QStringLiteral("lectern.png"));
    save(Icons::program(Icons::Program::Recorder), folder, QStringLiteral("pelvane.png"));
    save(Icons::program(Icons::Program::Guide), folder, QStringLiteral("engineguide.png"));
    for (const ProgramIcon &icon : ProgramIcons) {
        for (int size : Icons::ThemeSizes) {
            const QString theme = QStringLiteral("icons/hicolor/%1x%1/apps").arg(size);
            folder.mkpath(theme);
            save(Icons::program(icon.program, size), folder, theme + QLatin1Char('/') + QString::fromLatin1(icon.name));
        }
    }
    return 0;
}
