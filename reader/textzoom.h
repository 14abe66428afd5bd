#pragma once

#include "readersettings.h"

class QTextEdit;

// The size of a text area's letters, in the steps a word processor offers.
class TextZoom
{
public:
    static constexpr int ActualSize = ReaderSettings::View::ActualTextSize; // points
    static constexpr int Smallest = ReaderSettings::View::SmallestTextSize;
    static constexpr int Largest = ReaderSettings::View::LargestTextSize;

    explicit TextZoom(QTextEdit *textEdit);

    int pointSize() const;
    // Brought to the range Smallest..Largest.
    void setPointSize(int points);
    void zoomIn();
    void zoomOut();
    void actualSize();

private:
    QTextEdit *m_textEdit;
};
