#pragma once

#include <QString>

class TfrmBrowser;

// Answers the reader's open dialog with `path`, typed into its name box as a user may,
// once the dialog shows.
void answerOpenDialog(TfrmBrowser *window, const QString &path);
