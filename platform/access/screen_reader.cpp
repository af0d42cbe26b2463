#include "platform/access/screen_reader.h"

#include "platform/access/news_bridge.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QWidget>

#include <optional>
#include <utility>

namespace {

// Carries the news of a window: never drawn, never focused, and shown only while it is news,
// since a screen reader speaks a notification as it is shown.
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

    void tell(const QString &news)
    {
        pending.reset();
        hide();
        setAccessibleName(news);
        show();
        passOnNews(parentWidget(), news);
    }

    void tellOnArrival(const QString &news)
    {
        withdraw();
        pending = news;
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
    // presenting the control after the news would cut the news short.
    void tellPendingLater()
    {
        QMetaObject::invokeMethod(this, &Announcement::tellPendingIfArrived, Qt::QueuedConnection);
    }

    void tellPendingIfArrived()
    {
        const QWidget *window = parentWidget();
        if (!pending || !window->isVisible() || !window->isActiveWindow())
            return;
        const QString news = *std::exchange(pending, std::nullopt);
        tell(news);
    }

    // News waiting for the window to arrive.
    std::optional<QString> pending;
};

class AnnouncementAccessible final : public QAccessibleWidget
{
public:
    explicit AnnouncementAccessible(Announcement *news)
        : QAccessibleWidget(news, QAccessible::Notification)
    {
    }
};

QAccessibleInterface *announcementAccessible(const QString &className, QObject *object)
{
    if (className != QLatin1String(Announcement::staticMetaObject.className()))
        return nullptr;
    auto *news = qobject_cast<Announcement *>(object);
    return news ? new AnnouncementAccessible(news) : nullptr;
}

Announcement *existingAnnouncement(QWidget *window)
{
    return window->findChild<Announcement *>(QString(), Qt::FindDirectChildrenOnly);
}

Announcement *announcementOf(QWidget *window)
{
    // The news carries its notification role through this factory, made with the first news.
    [[maybe_unused]] static const bool roleGiven = [] {
        QAccessible::installFactory(announcementAccessible);
        return true;
    }();
    if (Announcement *announcement = existingAnnouncement(window))
        return announcement;
    return new Announcement(window);
}

} // namespace

void announceInWindow(QWidget *window, const QString &news)
{
    if (!QAccessible::isActive())
        return;
    if (!window->isVisible()) {
        withdrawAnnouncement(window);
        return;
    }
    announcementOf(window)->tell(news);
}

void announceOnArrival(QWidget *window, const QString &news)
{
    if (QAccessible::isActive())
        announcementOf(window)->tellOnArrival(news);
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
