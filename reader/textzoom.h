#pragma once

class QTextEdit;

// The size of a text area's letters, in the steps a word processor offers.
class TextZoom
{
public:
    static constexpr int ActualSize = 10; // points, the designed size
    static constexpr int Smallest = 6;
    static constexpr int Largest = 72;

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
