#include "platform/access/announcement_bridge.h"

#include <QAccessible>
#include <QWidget>

// Qt 6.4's UI Automation bridge passes no notification role on, but raises a UIA notification
// event, which Narrator and NVDA speak unasked, for a value change whose value is text.
void passOnAnnouncement(QWidget *window, const QString &announcement)
{
    QAccessibleValueChangeEvent event(window, announcement);
    QAccessible::updateAccessibility(&event);
}
