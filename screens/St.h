#pragma once

#include "screens/screen_frame.h"

class QLabel;
class QPushButton;

// The block screen that opens each of the three blocks.
class St : public ScreenFrame
{
    Q_OBJECT

public:
    explicit St(Module1::Run &run, QWidget *parent = nullptr);

    void St_1();
    void prepare() override { St_1(); }

private:
    void onCommand1Clicked();

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *Command1 = nullptr;
    QString countWord;
};
