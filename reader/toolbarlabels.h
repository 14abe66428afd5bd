#pragma once

class QTextDocument;

// The toolbar page is the user's own HTML, written in English as shipped. Its command
// links' labels that are the shipped ones are shown in the user's language; labels the
// user wrote stay as written.
namespace ToolbarLabels {

// Replaces, in `page`, each command link's shipped English label by its translation.
void translate(QTextDocument *page);

} // namespace ToolbarLabels
