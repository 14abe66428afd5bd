#pragma once

#include <QWidget>

// The installation guide's window.
class TfrmStart : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmStart(QWidget *parent = nullptr);
};
