#pragma once

#include "screens/screen_frame.h"

class QLabel;
class QPushButton;
class QTimer;

// The final screen: passed or failed. On a pass its closing line blinks.
class Stp : public ScreenFrame
{
    Q_OBJECT

public:
    explicit Stp(Module1::Run &run, QWidget *parent = nullptr);

    void Stp_1();
    void prepare() override { Stp_1(); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onTimer1Tick();

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *Command1 = nullptr;
    QTimer *Timer1 = nullptr;
    QString countWord;
    quint8 blinkPhase = 0;
};
