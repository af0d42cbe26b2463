/*
 * Sets up a screen's fixed window and tracks its closing, which moves from No through InHandler to
 * Done. Closing one screen asks Module1 to close them all.
 */
#include "platform/screen_frame.h"

#include "engine/module1.h"
#include "platform/twips.h"
#include "platform/window_guard.h"

#include <QCloseEvent>
#include <QCoreApplication>

ScreenFrame::ScreenFrame(QWidget *parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("ORVEL TEST"));
    // At 15 twips to a logical pixel this is 861 by 508.
    setFixedSize(twipsSize(12915, 7620));
    setSizeGripEnabled(false);
    QPalette background = palette();
    background.setColor(QPalette::Window, background.color(QPalette::Button));
    setPalette(background);
    setAutoFillBackground(true);
    new WindowGuard(this);
}

ScreenState ScreenFrame::lifecycle() const
{
    // The closing state outranks visibility: a screen still visible while its handler runs reports
    // Closing, not Shown.
    switch (closing) {
    case Closing::InHandler:
        return ScreenState::Closing;
    case Closing::Done:
        return ScreenState::Closed;
    case Closing::No:
        break;
    }
    return isVisible() ? ScreenState::Shown : ScreenState::Hidden;
}

void ScreenFrame::closeEvent(QCloseEvent *event)
{
    // A close that arrives during or after the handler is accepted at once, without starting
    // closeAllScreens again.
    if (closing != Closing::No) {
        event->accept();
        return;
    }
    closing = Closing::InHandler;
    Module1::closeAllScreens();
    closing = Closing::Done;
    event->accept();
    // The outermost handler is the last to finish; the program ends with it.
    if (Module1::allScreensClosed())
        QCoreApplication::exit(0);
}
