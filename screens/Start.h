#pragma once

#include "screens/screen_frame.h"

class QLabel;
class QPushButton;

// The first screen: sets up the run and explains the test.
class Start : public ScreenFrame
{
    Q_OBJECT

public:
    explicit Start(Module1::Run &run, QWidget *parent = nullptr);

private:
    void onCommand1Clicked();

    QLabel *Label1 = nullptr;
    QPushButton *Command1 = nullptr;
};
