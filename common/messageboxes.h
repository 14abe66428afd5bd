#pragma once

#include <QString>

class QWidget;

// The three kinds of message box the programs show, each with an OK button, owned by
// `owner` or else by the active window, so that they open in front of it.
void ShowMessage(const QString &text, QWidget *owner = nullptr);
void ShowErrorMessage(const QString &text, QWidget *owner = nullptr);
void ShowInformationMessage(const QString &text, QWidget *owner = nullptr);
