#pragma once

class QWidget;

// Fills the widget's background with white, as the programs' windows and panels are.
void SetWhiteBackground(QWidget *widget);
