#pragma once

#include <QString>

#include <functional>

// Told how many bytes of audio data are done out of the total, once before the
// first chunk and after each chunk; returning false abandons the conversion.
using ConversionProgress = std::function<bool(qint64 done, qint64 total)>;

// Encodes the 16-bit PCM WAVE file `inputFile` into the MP3 file `outputFile`
// through the encoder layer, at the wave file's own rate and channel count.
// The MP3 file is written under a temporary name beside its place and replaces
// any file called `outputFile` only once the whole conversion has succeeded.
// Returns false when `progress` abandoned it; throws LecternError, with the
// message the user sees, when it fails. Either way no partial file is left.
bool convertWaveToMp3(const QString &inputFile, const QString &outputFile,
                      const ConversionProgress &progress);
