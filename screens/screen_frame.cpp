#include "screens/screen_frame.h"

#include "engine/module1.h"
#include "platform/access/focus_frame.h"
#include "platform/desktop/window_guard.h"
#include "platform/widgets/fonts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>

ScreenFrame::ScreenFrame(Module1::Run &run, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      run(run)
{
    setWindowTitle(QStringLiteral("ORVEL TEST"));
    setFixedSize(clientSize);
    setSizeGripEnabled(false);
    QPalette background = palette();
    background.setColor(QPalette::Window, background.color(QPalette::Button));
    setPalette(background);
    setAutoFillBackground(true);
    frameFocusedControl(this);
    guard = new WindowGuard(this);
}

ScreenState ScreenFrame::state() const
{
    if (closeState)
        return *closeState;
    return isVisible() ? ScreenState::Shown : ScreenState::Hidden;
}

void ScreenFrame::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    // A screen hidden and shown again within one handler (the same question asked again)
    // keeps the window system's focus, so no activation follows, yet hiding it took the
    // application's active window away: no widget would have the focus, and a screen reader
    // would hear of nothing more. Make it active again.
    if (visible && windowHandle() == QGuiApplication::focusWindow() &&
        QApplication::activeWindow() != this)
        QApplication::setActiveWindow(this);
}

void ScreenFrame::prepareFirstPaintWhileMapped() const
{
    if (guard->mappedByWindowManager())
        prepareFirstPaint(*this);
}

void ScreenFrame::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (closeState)
        return;
    closeState = ScreenState::Closing;
    run.closeAllScreens();
    closeState = ScreenState::Closed;
    // The outermost handler is the last to finish; the program ends with it.
    if (run.allScreensClosed())
        QCoreApplication::exit(0);
}
