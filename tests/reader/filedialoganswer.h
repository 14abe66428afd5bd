#pragma once

#include <QString>

class QWidget;

// Answers the next file dialog of `window` (Open, Save As) with `path`, typed into its name
// box as a user may, once the dialog shows.
void answerFileDialog(QWidget *window, const QString &path);
