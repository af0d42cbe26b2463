#include "platform/desktop/native_window.h"

// No window system of its own is built in: Qt's platform plugin does all there is to do.
std::unique_ptr<NativeWindow> nativeWindowOf(const QWidget &)
{
    return nullptr;
}
