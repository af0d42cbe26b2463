#include "packaging/program_icon.h"
#include "platform/screen_reader.h"
#include "screens/Start.h"
#include "screens/screen_set.h"

#include <QAccessible>
#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(programIcon());
    QAccessible::installFactory(announcementAccessible);
    // The program ends when its close handlers have closed every screen, not when the
    // visible one happens to hide.
    QApplication::setQuitOnLastWindowClosed(false);
    ScreenSet screens;
    screens.start().show();
    return QApplication::exec();
}
