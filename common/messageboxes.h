#pragma once

#include <QString>

// The three kinds of message box the programs show, each with an OK button,
// owned by the active window.
void ShowMessage(const QString &text);
void ShowErrorMessage(const QString &text);
void ShowInformationMessage(const QString &text);
