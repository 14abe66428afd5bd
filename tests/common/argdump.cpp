// Writes its working directory and arguments, one per line with newlines escaped, to
// the file named by ARGDUMP_OUT. With ARGDUMP_WAIT_FOR set, it first waits until that
// file exists, so a test can tell whether its launcher waited for it. The output file
// appears whole, so a test may read it as soon as it exists.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString waitFor = qEnvironmentVariable("ARGDUMP_WAIT_FOR");
    for (int i = 0; !waitFor.isEmpty() && !QFileInfo::exists(waitFor) && i < 1000; ++i)
        QThread::msleep(10);

    QSaveFile out(qEnvironmentVariable("ARGDUMP_OUT"));
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    QStringList lines{QDir::currentPath()};
    lines += app.arguments().mid(1);
    for (QString &line : lines)
        line.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    out.write(lines.join(QLatin1Char('\n')).toUtf8());
    return out.commit() ? 0 : 1;
}
