/*
 * Filters the whole application's events to swallow input that follows too closely on a window's
 * appearance. Each widget press or release that is judged updates the running stamps in last; a
 * Show copies them into the window's entry in arrivals, and a Hide drops that entry. Later input
 * is measured against that copy, not against last, so a run of quick presses does not prolong the
 * wait.
 */
#include "platform/desktop/press_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

namespace {

bool isPress(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

} // namespace

PressGuard::PressGuard(QObject *parent) : QObject(parent)
{
    // Installed on the application object, the filter sees events before their receivers do; the
    // application must therefore exist first.
    QCoreApplication::instance()->installEventFilter(this);
}

PressGuard::~PressGuard()
{
    // The application may already be gone when the guard is destroyed.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool PressGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide && !isPress(type))
        return false;
    // Input also passes through objects that are not widgets, such as the QWindow; it is judged at
    // the widget.
    const auto *widget = qobject_cast<const QWidget *>(watched);
    if (!widget)
        return false;
    const QWidget *window = widget->window();

    if (type == QEvent::Show || type == QEvent::Hide) {
        // Menus open on a press and take its release; they are left alone.
        if (widget != window || window->windowType() == Qt::Popup)
            return false;
        if (type == QEvent::Hide)
            arrivals.remove(window);
        else
            arrivals.insert(window, Arrival{.after = last, .keysDown = {}, .buttonsDropped = {}});
        return false;
    }

    // A key goes to the focused control first and on to its parents while they leave it; it is
    // judged once, where it first arrives.
    const bool isKey =
        type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
    // Judged a second time at a parent, a release would find its key already taken out of keysDown
    // and be dropped.
    if (const QWidget *focused = QApplication::focusWidget();
        isKey && focused && focused->window() == window && widget != focused)
        return false;

    const auto &input = static_cast<const QInputEvent &>(*event);
    bool dropped = false;
    if (const auto found = arrivals.find(window); found != arrivals.end())
        dropped = drops(*found, input);
    // A timestamp of 0 tells no time and must not wipe out the last real one. The stamps move on
    // for dropped input too, but only after it has been judged.
    if (input.timestamp() != 0 && type != QEvent::ShortcutOverride) {
        (isKey ? last.key : last.mouse) = input.timestamp();
        if (type == QEvent::KeyRelease && dropped)
            lastKeyRelease = {static_cast<const QKeyEvent &>(input).key(), input.timestamp()};
    }
    return dropped;
}

bool PressGuard::drops(Arrival &arrival, const QInputEvent &event) const
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const Qt::MouseButton button = static_cast<const QMouseEvent &>(event).button();
        const bool soon = tooSoon(arrival.after.mouse, event);
        // Sets or clears the flag, so an accepted press also forgets an earlier dropped one of the
        // same button.
        arrival.buttonsDropped.setFlag(button, soon);
        return soon;
    }
    case QEvent::MouseButtonRelease: {
        // The release of a dropped press is dropped with it, however late it comes.
        const Qt::MouseButton button = static_cast<const QMouseEvent &>(event).button();
        if (!arrival.buttonsDropped.testFlag(button))
            return false;
        arrival.buttonsDropped &= ~button;
        return true;
    }
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        const auto &key = static_cast<const QKeyEvent &>(event);
        // A repeat follows the fate of its first press, whatever the time: it passes only if that
        // press was accepted in this window.
        if (repeats(key))
            return !arrival.keysDown.contains(key.key());
        if (tooSoon(arrival.after.key, event))
            return true;
        // ShortcutOverride comes ahead of the KeyPress and is judged alike, but only the press
        // itself marks the key as down.
        if (event.type() == QEvent::KeyPress)
            arrival.keysDown.insert(key.key());
        return false;
    }
    case QEvent::KeyRelease: {
        // Only a key pressed since the window appeared may finish its press here.
        const auto &key = static_cast<const QKeyEvent &>(event);
        // The key is still held during auto-repeat, so it stays in keysDown until the real
        // release.
        if (key.isAutoRepeat())
            return !arrival.keysDown.contains(key.key());
        return !arrival.keysDown.remove(key.key());
    }
    default:
        return false;
    }
}

bool PressGuard::repeats(const QKeyEvent &event) const
{
    // With a held key's release dropped at 5000, a press of the same key also stamped 5000 counts
    // as a repeat.
    return event.isAutoRepeat() || (event.timestamp() != 0 && event.key() == lastKeyRelease.key &&
                                    event.timestamp() == lastKeyRelease.at);
}

bool PressGuard::tooSoon(quint64 after, const QInputEvent &event)
{
    // Without an earlier stamp there is nothing to measure from; an event older than the stamp
    // would wrap the unsigned subtraction below. With an interval of 400 and a stamp of 1000, a
    // press at 1399 is too soon and one at 1400 is not.
    if (after == 0 || event.timestamp() < after)
        return false;
    return event.timestamp() - after <
           quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}
