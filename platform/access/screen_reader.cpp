#include "platform/access/screen_reader.h"

#include "platform/access/news_bridge.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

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
    }
};

class AnnouncementAccessible final : public QAccessibleWidget
{
public:
    explicit AnnouncementAccessible(Announcement *news)
        : QAccessibleWidget(news, QAccessible::Notification)
    {
    }
};

Announcement *announcementOf(QWidget *window)
{
    return window->findChild<Announcement *>(QString(), Qt::FindDirectChildrenOnly);
}

QAccessibleInterface *announcementAccessible(const QString &className, QObject *object)
{
    if (className != QLatin1String(Announcement::staticMetaObject.className()))
        return nullptr;
    auto *news = qobject_cast<Announcement *>(object);
    return news ? new AnnouncementAccessible(news) : nullptr;
}

} // namespace

void describeForScreenReader(QWidget *widget, const QString &text)
{
    if (QAccessible::isActive())
        widget->setAccessibleDescription(text);
}

void announceInWindow(QWidget *window, const QString &news)
{
    if (!QAccessible::isActive() || !window->isVisible())
        return;
    // The news carries its notification role through this factory, made with the first news.
    [[maybe_unused]] static const bool roleGiven = [] {
        QAccessible::installFactory(announcementAccessible);
        return true;
    }();
    Announcement *announcement = announcementOf(window);
    if (!announcement)
        announcement = new Announcement(window);
    announcement->hide();
    announcement->setAccessibleName(news);
    announcement->show();
    passOnNews(window, news);
}

void withdrawAnnouncement(QWidget *window)
{
    if (Announcement *announcement = announcementOf(window))
        announcement->hide();
}

#include "screen_reader.moc"
