/*
 * Renews Qt's record of the active window when the platform focus is already on the window just
 * shown.
 */
#include "platform/window_activation.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

void reclaimActiveWindow(QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    // Without a native handle the window cannot hold the platform focus, so there is nothing to
    // reclaim.
    if (!handle || QGuiApplication::focusWindow() != handle ||
        QApplication::activeWindow() == window)
        return;
    QApplication::setActiveWindow(window);
}
