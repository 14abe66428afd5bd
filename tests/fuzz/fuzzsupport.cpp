/*
 * Helpers the fuzz targets share: a temporary folder for inputs that must be files, a check that
 * aborts the run when an invariant breaks, and a message handler that discards what Qt reports.
 */
#include "fuzzsupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

QString fuzzFilePath(const QString &name)
{
    // A function-local static, so the folder is made once, on first use, and shared by every later
    // call for the rest of the process.
    static const QTemporaryDir dir;
    require(dir.isValid(), "the fuzzer's temporary folder exists");
    return dir.filePath(name);
}

QString writeFuzzFile(const QString &name, const uint8_t *data, size_t size)
{
    const QString path = fuzzFilePath(name);
    QFile file(path);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                         && file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size);
    require(written, "the input is written to its file");
    return path;
}

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void require(bool holds, const char *invariant)
{
    if (holds)
        return;
    std::fprintf(stderr, "Broken invariant: %s\n", invariant);
    std::abort();
}

void silenceQtWarnings()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}
