#pragma once

#include <QHash>
#include <QObject>
#include <QSet>

class QInputEvent;
class QKeyEvent;
class QWidget;

// Keeps a press meant for one window from acting on the window that replaces it. When a window
// appears, a mouse press within the platform's double-click interval of the last mouse press
// or release before it, and a key press within that interval of the last key event before it,
// are dropped (the second half of a double click, a key pressed twice), as is the auto-repeat
// of a key held down from before. A deliberate press after the interval acts as ever. The
// times are the input's own timestamps, so input queued while the program was busy is judged
// by when it was made; mouse and keys are kept apart, as some platforms stamp them by
// different clocks.
class PressGuard final : public QObject
{
public:
    // Watches every window of the application while it lives.
    explicit PressGuard(QObject *parent = nullptr);
    ~PressGuard() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What a window has seen since it last appeared.
    struct Stamps
    {
        quint64 mouse = 0; // 0: none seen
        quint64 key = 0;
    };
    struct Arrival
    {
        Stamps after; // the last input before the window appeared
        QSet<int> keysDown;
        Qt::MouseButtons buttonsDropped;
    };

    bool drops(Arrival &arrival, const QInputEvent &event) const;
    bool repeats(const QKeyEvent &event) const;
    static bool tooSoon(quint64 after, const QInputEvent &event);

    QHash<const QObject *, Arrival> arrivals;
    Stamps last;
    // The latest release dropped, of a key held from before: an X server without detectable
    // auto-repeat repeats a held key as a release and a press at one time, which Qt does not
    // always pair up.
    struct
    {
        int key = 0;
        quint64 at = 0;
    } lastKeyRelease;
};
