#include "platform/access/bus_guard.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace {

// Where the toolkit's bridge serves every accessible object, and the name it gives its
// connection to the accessibility bus.
const QString accessiblePath = QStringLiteral("/org/a11y/atspi/accessible");
const QString bridgeConnection = QStringLiteral("a11y");
// What no line edit holds more of: a longer insert is no text a pupil could have meant.
constexpr int longestInsert = 32767;
// The bridge joins the bus a moment after accessibility comes on; looked for this often.
constexpr int attempts = 100;
constexpr int attemptInterval = 100; // ms

QAccessibleInterface *interfaceAt(const QString &path)
{
    const QString id = path.section(u'/', -1);
    bool isNumber = false;
    const QAccessible::Id number = id.toUInt(&isNumber);
    return isNumber ? QAccessible::accessibleInterface(number) : nullptr;
}

// The answer to a call the bridge must not see, or none.
std::optional<QDBusMessage> refusal(const QDBusMessage &call)
{
    QAccessibleInterface *accessible = interfaceAt(call.path());
    if (!accessible)
        return std::nullopt;
    const QList<QVariant> arguments = call.arguments();
    if (call.interface() == u"org.a11y.atspi.EditableText") {
        const bool overlong =
            call.member() == u"InsertText" && arguments.size() == 3 &&
            (arguments.at(2).toInt() < 0 || arguments.at(2).toInt() > longestInsert);
        if (!accessible->editableTextInterface() || overlong)
            return call.createReply(false);
    } else if (call.interface() == u"org.a11y.atspi.Text" && call.member() == u"GetRangeExtents" &&
               arguments.size() == 3 && accessible->textInterface()) {
        const int size = accessible->textInterface()->characterCount();
        const int start = arguments.at(0).toInt();
        const int end = arguments.at(1).toInt();
        if (start < 0 || start > size || (end != -1 && (end < 0 || end > size)))
            return call.createReply(QList<QVariant>{-1, -1, 0, 0});
    }
    return std::nullopt;
}

// Stands in the bridge's place on the bus and passes it every call but the refused ones.
class BusGuard final : public QDBusVirtualObject
{
    Q_OBJECT

public:
    BusGuard(QDBusVirtualObject *bridge, QObject *parent)
        : QDBusVirtualObject(parent), bridge(bridge)
    {
    }

    QString introspect(const QString &path) const override
    {
        return bridge ? bridge->introspect(path) : QString();
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (const std::optional<QDBusMessage> answer = refusal(message)) {
            connection.send(*answer);
            return true;
        }
        return bridge && bridge->handleMessage(message, connection);
    }

private:
    QPointer<QDBusVirtualObject> bridge;
};

// Puts the guard in the bridge's place once the bridge serves the bus; true when it stands.
bool standGuard()
{
    QDBusConnection bus(bridgeConnection);
    if (!bus.isConnected())
        return false;
    QObject *served = bus.objectRegisteredAt(accessiblePath);
    if (qobject_cast<BusGuard *>(served))
        return true;
    auto *bridge = qobject_cast<QDBusVirtualObject *>(served);
    if (!bridge)
        return false;
    bus.unregisterObject(accessiblePath, QDBusConnection::UnregisterTree);
    auto *guard = new BusGuard(bridge, QCoreApplication::instance());
    if (bus.registerVirtualObject(accessiblePath, guard, QDBusConnection::SubPath))
        return true;
    // Never leave the bus without the bridge.
    delete guard;
    bus.registerVirtualObject(accessiblePath, bridge, QDBusConnection::SubPath);
    return false;
}

void standGuardSoon(int attemptsLeft)
{
    if (standGuard() || attemptsLeft == 0)
        return;
    QTimer::singleShot(attemptInterval, QCoreApplication::instance(),
                       [attemptsLeft] { standGuardSoon(attemptsLeft - 1); });
}

class Activation final : public QAccessible::ActivationObserver
{
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (active)
            standGuardSoon(attempts);
    }
};

} // namespace

void guardAssistiveBus()
{
    static Activation activation;
    QAccessible::installActivationObserver(&activation);
    if (QAccessible::isActive())
        standGuardSoon(attempts);
}

#include "atspi_bus_guard.moc"
