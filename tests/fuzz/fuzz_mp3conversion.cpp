#include "fuzzsupport.h"
#include "lecternerror.h"
#include "mp3conversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Only the wave file and, after a conversion that succeeded, the MP3 file: no temporary
// file is left behind either way.
void checkFolder(const QString &outputFile, bool converted)
{
    const QFileInfo output(outputFile);
    require(output.exists() == converted, "the MP3 file exists exactly when the conversion succeeded");
    require(!converted || output.size() > 0, "a converted MP3 file holds something");
    const qsizetype files = output.dir().entryList(QDir::Files | QDir::Hidden).size();
    require(files == (converted ? 2 : 1), "a conversion leaves no temporary file");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceQtWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString inputFile = writeFuzzFile(QStringLiteral("temp.wav"), data, size);
    const QString outputFile = fuzzFilePath(QStringLiteral("speech.mp3"));
    QFile::remove(outputFile);
    bool converted = false;
    try {
        converted = convertWaveToMp3(inputFile, outputFile, [](qint64, qint64) { return true; });
    } catch (const LecternError &) {
        // Refusing a file that is no 16-bit PCM WAVE file, or is cut short, is expected.
    }
    checkFolder(outputFile, converted);
    return 0;
}
