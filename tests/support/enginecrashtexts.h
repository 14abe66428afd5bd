#pragma once

// Texts that crash the espeak-ng library (Debian's 1.51) inside a program that speaks
// them: "stack smashing detected" on one, a heap use-after-free, seen by AddressSanitizer,
// on the other (200 random characters of the Basic Multilingual Plane).
namespace EngineCrashTexts {

// Adds a "text" column with a row for each text.
void addRows();

} // namespace EngineCrashTexts
