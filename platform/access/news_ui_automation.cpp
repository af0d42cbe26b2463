#include "platform/access/news_bridge.h"

#include <QAccessible>
#include <QWidget>

// Qt 6.4's UI Automation bridge passes no notification role on, but raises a UIA notification
// event, which Narrator and NVDA speak unasked, for a value change whose value is text.
void passOnNews(QWidget *window, const QString &news)
{
    QAccessibleValueChangeEvent event(window, news);
    QAccessible::updateAccessibility(&event);
}
