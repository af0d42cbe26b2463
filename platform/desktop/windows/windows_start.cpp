#include "platform/desktop/process_start.h"
#include "platform/desktop/window_system_start.h"

// Windows has no runtime folder or session bus to keep to, and its heap serves every thread
// already.
void readyProcess() {}

// Windows has one display, always there: Qt's platform plugin connects to it, and nothing is
// known in advance.
std::unique_ptr<WindowSystemStart> windowSystemStart(WindowSystem)
{
    return nullptr;
}

std::optional<QByteArray> lostDisplay(QtMsgType, const QString &)
{
    return std::nullopt;
}
