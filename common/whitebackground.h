#pragma once

class QWidget;

// Fills the widget's background with white, as the programs' windows and panels are, with
// black text on it whatever the desktop's theme.
void SetWhiteBackground(QWidget *widget);
