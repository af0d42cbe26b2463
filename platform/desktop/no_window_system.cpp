#include "platform/desktop/native_window.h"
#include "platform/desktop/window_system_start.h"

// No window system of its own is built in: Qt's platform plugin does all there is to do.

struct WindowSystemStart::Held
{
};

WindowSystemStart::WindowSystemStart() = default;
WindowSystemStart::~WindowSystemStart() = default;

std::optional<NoWindowReason> WindowSystemStart::whyNoX11Window()
{
    return std::nullopt;
}

std::optional<WindowSystemStart::Desktop> WindowSystemStart::lookAtX11Desktop()
{
    return std::nullopt;
}

bool windowSystemConnectionLost()
{
    return false;
}

std::unique_ptr<NativeWindow> nativeWindowOf(const QWidget &)
{
    return nullptr;
}
