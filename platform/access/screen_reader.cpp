#include "platform/access/screen_reader.h"

#include "platform/access/announcement_bridge.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QWidget>

#include <optional>
#include <utility>

namespace {

// Carries the announcement of a window: never drawn, never focused, and shown only while it
// is new, since a screen reader speaks a notification as it is shown.
class Announcement final : public QWidget
{
    Q_OBJECT

public:
    explicit Announcement(QWidget *window) : QWidget(window)
    {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 0, 0);
        hide();
        window->installEventFilter(this);
    }

    void tell(const QString &announcement)
    {
        pending.reset();
        hide();
        setAccessibleName(announcement);
        show();
        passOnAnnouncement(parentWidget(), announcement);
    }

    void tellOnArrival(const QString &announcement)
    {
        withdraw();
        pending = announcement;
        tellPendingLater();
    }

    void withdraw()
    {
        pending.reset();
        hide();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate)
            tellPendingLater();
        return QWidget::eventFilter(watched, event);
    }

private:
    // After the events in hand, so that a screen reader hears of the focused control first:
    // presenting the control after the announcement would cut it short.
    void tellPendingLater()
    {
        QMetaObject::invokeMethod(this, &Announcement::tellPendingIfArrived, Qt::QueuedConnection);
    }

    void tellPendingIfArrived()
    {
        const QWidget *window = parentWidget();
        if (!pending || !window->isVisible() || !window->isActiveWindow())
            return;
        const QString announcement = *std::exchange(pending, std::nullopt);
        tell(announcement);
    }

    // An announcement waiting for the window to arrive.
    std::optional<QString> pending;
};

class AnnouncementAccessible final : public QAccessibleWidget
{
public:
    explicit AnnouncementAccessible(Announcement *carrier)
        : QAccessibleWidget(carrier, QAccessible::Notification)
    {
    }
};

QAccessibleInterface *announcementAccessible(const QString &className, QObject *object)
{
    if (className != QLatin1String(Announcement::staticMetaObject.className()))
        return nullptr;
    auto *carrier = qobject_cast<Announcement *>(object);
    return carrier ? new AnnouncementAccessible(carrier) : nullptr;
}

Announcement *existingAnnouncement(QWidget *window)
{
    return window->findChild<Announcement *>(QString(), Qt::FindDirectChildrenOnly);
}

Announcement *announcementOf(QWidget *window)
{
    // The carrier takes its notification role from this factory, made with the first
    // announcement.
    [[maybe_unused]] static const bool roleGiven = [] {
        QAccessible::installFactory(announcementAccessible);
        return true;
    }();
    if (Announcement *announcement = existingAnnouncement(window))
        return announcement;
    return new Announcement(window);
}

} // namespace

void announceInWindow(QWidget *window, const QString &announcement)
{
    if (!QAccessible::isActive())
        return;
    if (!window->isVisible()) {
        withdrawAnnouncement(window);
        return;
    }
    announcementOf(window)->tell(announcement);
}

void announceOnArrival(QWidget *window, const QString &announcement)
{
    if (QAccessible::isActive())
        announcementOf(window)->tellOnArrival(announcement);
}

void withdrawAnnouncement(QWidget *window)
{
    if (Announcement *announcement = existingAnnouncement(window))
        announcement->withdraw();
}

void nameForScreenReader(QWidget *widget, const QString &text)
{
    if (QAccessible::isActive())
        widget->setAccessibleName(text);
}

#include "screen_reader.moc"
