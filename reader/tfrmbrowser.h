#pragma once

#include <QWidget>

// The reader's main window.
class TfrmBrowser : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmBrowser(QWidget *parent = nullptr);
};
