#pragma once

#include "platform/desktop/window_system_start.h"

#include <QByteArray>
#include <QtGlobal>

#include <optional>

class QString;

// Wayland before the toolkit connects, through Qt's own plugin: whether that is there, and why
// its start failed.
class WaylandStart final : public WindowSystemStart
{
public:
    // Qt's Wayland plugin (Debian's qt6-wayland) is not where the toolkit looks.
    std::optional<NoWindowReason> whyNoWindow() override;
    // The compositor that WAYLAND_DISPLAY names cannot be reached.
    NoWindowReason whyNotStarted() const override;
};

// The Wayland display the toolkit has lost, by what it says; nothing for any other message.
std::optional<QByteArray> lostWaylandDisplay(QtMsgType type, const QString &message);
