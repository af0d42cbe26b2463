#pragma once

#include "engine/screen_port.h"

#include <QDialog>

// The common window of every screen: caption, fixed client area, close box only, button-face
// background, centred when first shown. Any close runs the close handler, which closes all
// screens and so ends the program.
class ScreenFrame : public QDialog
{
    Q_OBJECT

public:
    explicit ScreenFrame(QWidget *parent = nullptr);

    // The screen's prepare procedure; Start has none.
    virtual void prepare() {}

    // Where the screen is in its life; NotCreated is the caller's business.
    ScreenState lifecycle() const;

public slots:
    // Escape must not hide a screen.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    enum class Closing { No, InHandler, Done };
    Closing closing = Closing::No;
};
