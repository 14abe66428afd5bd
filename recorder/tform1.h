#pragma once

#include <QWidget>

// The MP3 recorder's window.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
};
