// artgen: paints the programs' artwork into a folder (normally assets/).
// Usage: artgen <output folder>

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

} // namespace

int main(int argc, char *argv[])
{
    // Paints off screen only: no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: artgen <output folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists()) {
        std::fprintf(stderr, "artgen: no folder %s\n", argv[1]);
        return 1;
    }

    save(Pictures::skin(), folder, QStringLiteral("skin.jpg"), 92);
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
    for (const Output &output : ToolbarPictures)
        save(Icons::toolbarButton(output.command), folder, QString::fromLatin1(output.name));

    for (int mouth = 0; mouth < Tumblecap::MouthCount; ++mouth)
        save(Tumblecap::face(Tumblecap::Mouth(mouth)), folder, avatarFileName(mouth));
    save(Tumblecap::eyesOverlay(Tumblecap::Eyes::Narrow), folder, QStringLiteral("tc_eyes_narrow.bmp"));
    save(Tumblecap::eyesOverlay(Tumblecap::Eyes::Closed), folder, QStringLiteral("tc_eyes_closed.bmp"));
    return 0;
}
