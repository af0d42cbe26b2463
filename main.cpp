#include "engine/module1.h"
#include "packaging/program_icon.h"
#include "platform/desktop/application_start.h"
#include "platform/widgets/fonts.h"
#include "screens/Start.h"
#include "screens/screen_set.h"

#include <cstdlib>

int main(int, char *argv[])
{
    const auto app = startApplication(argv[0], ScreenFrame::clientSize);
    if (!app)
        return EXIT_FAILURE;
    // First, so that it runs beside all the rest of the start.
    const FontStackWarmUp fonts;
    QApplication::setWindowIcon(programIcon());
    // The program ends when its close handlers have closed every screen, not when the
    // visible one happens to hide.
    QApplication::setQuitOnLastWindowClosed(false);
    Module1::Run run;
    ScreenSet screens(run);
    screens.start().show();
    screens.start().prepareFirstPaintWhileMapped();
    return QApplication::exec();
}
