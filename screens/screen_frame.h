#pragma once

#include "engine/screen_port.h"
#include "platform/widgets/twips.h"

namespace Module1 {
class Run;
}

#include <QDialog>

#include <optional>

class WindowGuard;

// The common window of every screen: caption, fixed client area, close box only, button-face
// background, centred with its frame when first shown, kept in reach under any window manager,
// a frame round the focused control. Any close runs the close handler, which asks the run to
// close all screens and so ends the program. A screen reads the run and passes the pupil's
// intents on to it; the run reaches the screen through the screen's port (first_use.h).
class ScreenFrame : public QDialog
{
    Q_OBJECT

public:
    explicit ScreenFrame(Module1::Run &run, QWidget *parent = nullptr);

    // Every screen's client area, at scale 1.
    static constexpr QSize clientSize = twipsSize(12915, 7620);

    ScreenState state() const;
    // The screen's prepare procedure (St_1, variant_1, ...); Start has none.
    virtual void prepare() {}

    // A screen shown again is the active window again.
    void setVisible(bool visible) override;

    // For the program's first screen, just shown: under a window manager, its controls are
    // drawn off screen while the window manager maps it, so that its first paint finds the
    // fonts and glyphs ready. Later screens find the fonts warm, and a press would wait for it.
    void prepareFirstPaintWhileMapped() const;

public slots:
    // Escape must not hide a screen.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent *event) override;

    Module1::Run &run;

private:
    // Closing while the close handler runs, Closed after it; until then the window tells.
    std::optional<ScreenState> closeState;
    WindowGuard *guard;
};
