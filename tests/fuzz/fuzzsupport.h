#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// The path of `name` in a folder of the fuzzer's own, removed when the process ends.
QString fuzzFilePath(const QString &name);

// Writes the fuzzer's input to fuzzFilePath(name), replacing what was there, and returns
// that path.
QString writeFuzzFile(const QString &name, const uint8_t *data, size_t size);

QByteArray readWholeFile(const QString &path);

// Ends the run as a finding, naming the invariant, when it does not hold.
void require(bool holds, const char *invariant);

// Qt's warnings (such as a refused seek past the end of a buffer) would flood the
// fuzzer's output; fatal messages still abort.
void silenceQtWarnings();
