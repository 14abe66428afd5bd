#pragma once

#include <QString>

class QTextDocument;

// Characters start..end of `document` as its toPlainText() gives them, without making
// the whole text: a book's is a hundred megabytes.
QString plainTextRange(const QTextDocument &document, int start, int end);
