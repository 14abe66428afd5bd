#pragma once

#include "languagevoices.h"

#include <QString>

class QTextDocument;

// The first part of a text that is in one language, and the voice that reads it.
struct LanguagePiece
{
    int end = 0;
    QString language; // a BCP 47 tag; empty when not known
    SpObjectTokenPtr voice;
    bool voiceMissing = false; // no voice speaks the language: the main voice reads it

    // Of characters start..end of `document`, whose first part that cannot be told is in
    // `surrounding` (LanguageRuns).
    static LanguagePiece first(const QTextDocument &document, int start, int end, const QString &surrounding,
                               const LanguageVoices &voices);
    // The piece of `language` that ends at `end`.
    static LanguagePiece of(int end, const QString &language, const LanguageVoices &voices);
};
