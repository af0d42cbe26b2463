/*
 * Answers for a screen that may not be made yet, and passes each request on to it once it is.
 */
#include "screens/first_use.h"

ScreenState ScreenOnFirstUse::state() const
{
    if (madeScreen)
        return madeScreen->state();
    return closedUnmade ? ScreenState::Closed : ScreenState::Hidden;
}

void ScreenOnFirstUse::hide()
{
    if (madeScreen)
        madeScreen->hide();
}

void ScreenOnFirstUse::close()
{
    if (madeScreen)
        madeScreen->close();
    else
        closedUnmade = true;
}
