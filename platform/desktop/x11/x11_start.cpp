#include "platform/desktop/wayland/wayland_start.h"
#include "platform/desktop/window_system_start.h"

#include <QGuiApplication>
#include <QRect>
#include <QtGlobal>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

template <class Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply> ReplyPtr<Reply> owned(Reply *reply)
{
    return {reply, &std::free};
}

// libxcb writes the reason a server gives for refusing a connection straight to standard
// error; it is taken from there, so that the pupil sees the program's one line alone and the
// program can tell a refusal from a display not reached.
xcb_connection_t *connectQuietly(QByteArray &refusal, int &screenNumber)
{
    const int standardError = dup(STDERR_FILENO);
    int ends[2];
    if (standardError < 0 || pipe2(ends, O_CLOEXEC) != 0) {
        if (standardError >= 0)
            close(standardError);
        return xcb_connect(nullptr, &screenNumber);
    }
    dup2(ends[1], STDERR_FILENO);
    close(ends[1]);
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    dup2(standardError, STDERR_FILENO);
    close(standardError);
    std::array<char, 512> chunk{};
    for (ssize_t got; (got = read(ends[0], chunk.data(), chunk.size())) > 0;)
        refusal.append(chunk.data(), got);
    close(ends[0]);
    return connection;
}

xcb_atom_t atomNamed(xcb_connection_t *connection, const char *name)
{
    const auto reply = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

template <class Value>
std::vector<Value> property(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name,
                            xcb_atom_t type)
{
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, 1 << 16), nullptr));
    if (!reply || reply->type != type || reply->format != sizeof(Value) * 8)
        return {};
    const auto *data = static_cast<const Value *>(xcb_get_property_value(reply.get()));
    return {data, data + xcb_get_property_value_length(reply.get()) / int(sizeof(Value))};
}

// Xft.dpi from the resources, which the toolkit reads as the desktop's own setting.
int desktopDpi(xcb_connection_t *connection, xcb_window_t root)
{
    const std::vector<char> text = property<char>(
        connection, root, atomNamed(connection, "RESOURCE_MANAGER"), XCB_ATOM_STRING);
    const QList<QByteArray> lines = QByteArray(text.data(), qsizetype(text.size())).split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("Xft.dpi:"))
            return line.mid(8).trimmed().toInt();
    }
    return 0;
}

// The monitors as RandR 1.5 names them, which are the toolkit's names of its screens; none
// where the server has no such list.
std::vector<std::pair<QByteArray, QRect>> namedMonitors(xcb_connection_t *connection,
                                                        const xcb_screen_t &screen)
{
    const xcb_query_extension_reply_t *randr = xcb_get_extension_data(connection, &xcb_randr_id);
    if (!randr || !randr->present)
        return {};
    const auto version = owned(xcb_randr_query_version_reply(
        connection, xcb_randr_query_version(connection, 1, 5), nullptr));
    if (!version || (version->major_version == 1 && version->minor_version < 5))
        return {};
    const auto monitors = owned(xcb_randr_get_monitors_reply(
        connection, xcb_randr_get_monitors(connection, screen.root, 1), nullptr));
    if (!monitors)
        return {};
    std::vector<xcb_get_atom_name_cookie_t> names;
    std::vector<QRect> places;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        names.push_back(xcb_get_atom_name(connection, it.data->name));
        places.emplace_back(it.data->x, it.data->y, it.data->width, it.data->height);
    }
    std::vector<std::pair<QByteArray, QRect>> named;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto name = owned(xcb_get_atom_name_reply(connection, names[i], nullptr));
        if (!name)
            return {};
        named.emplace_back(QByteArray(xcb_get_atom_name_name(name.get()),
                                      xcb_get_atom_name_name_length(name.get())),
                           places[i]);
    }
    return named;
}

QRect workArea(xcb_connection_t *connection, xcb_window_t root)
{
    const std::vector<uint32_t> areas = property<uint32_t>(
        connection, root, atomNamed(connection, "_NET_WORKAREA"), XCB_ATOM_CARDINAL);
    const std::vector<uint32_t> current = property<uint32_t>(
        connection, root, atomNamed(connection, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
    const std::size_t at = 4 * (current.empty() ? 0 : current.front());
    if (areas.size() < at + 4)
        return {};
    return QRect(int(areas[at]), int(areas[at + 1]), int(areas[at + 2]), int(areas[at + 3]));
}

// The frame the window manager would draw round a dialog: a window made for the question
// alone, never shown. Nothing where no window manager answers such questions.
QSize dialogFrame(xcb_connection_t *connection, const xcb_screen_t &screen)
{
    const xcb_atom_t request = atomNamed(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const std::vector<xcb_atom_t> supported = property<xcb_atom_t>(
        connection, screen.root, atomNamed(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    if (std::ranges::find(supported, request) == supported.end())
        return {};
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen.root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual, 0, nullptr);
    const xcb_atom_t dialog = atomNamed(connection, "_NET_WM_WINDOW_TYPE_DIALOG");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                        atomNamed(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                        &dialog);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(connection, 0, screen.root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
    const xcb_atom_t extents = atomNamed(connection, "_NET_FRAME_EXTENTS");
    // Longer than a window manager takes to answer on a busy machine; asked only where the
    // desktop is scaled.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    // A window manager that says it answers but does not: room for a thick frame.
    QSize frame(16, 48);
    do {
        // left, right, top, bottom
        if (const auto v = property<uint32_t>(connection, window, extents, XCB_ATOM_CARDINAL);
            v.size() == 4) {
            frame = QSize(int(v[0] + v[1]), int(v[2] + v[3]));
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < deadline);
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
    return frame;
}

struct Disconnect
{
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};

// The X display that DISPLAY names, looked at before the toolkit connects: whether it takes a
// window, and the desktop's scale (Xft.dpi over 96), its monitors (as RandR names them) and its
// panels. The trial connection is kept open until the toolkit has connected: an X server with
// no client left resets itself, and Xvfb does, so closing it before could meet the toolkit's
// connection, or another client's, with a reset.
class X11Start final : public WindowSystemStart
{
public:
    std::optional<NoWindowReason> whyNoWindow() override;
    std::optional<Desktop> lookAtDesktop() override;

private:
    std::unique_ptr<xcb_connection_t, Disconnect> trial;
    int screenNumber = 0;
};

std::optional<NoWindowReason> X11Start::whyNoWindow()
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return NoWindowReason{"дисплей не задано (змінна DISPLAY порожня)",
                              "no display is set (DISPLAY is empty)"};
    QByteArray refusal;
    trial.reset(connectQuietly(refusal, screenNumber));
    if (!xcb_connection_has_error(trial.get()))
        return std::nullopt;
    trial.reset();
    if (!refusal.trimmed().isEmpty())
        return NoWindowReason{"дисплей «" + display + "» відмовив у з’єднанні",
                              "display \"" + display + "\" refused the connection (" +
                                  refusal.trimmed() + ")"};
    return NoWindowReason{"дисплей «" + display + "» недоступний",
                          "display \"" + display + "\" cannot be reached"};
}

std::optional<WindowSystemStart::Desktop> X11Start::lookAtDesktop()
{
    xcb_connection_t *connection = trial.get();
    if (!connection)
        return std::nullopt;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    const xcb_screen_t *screen = screens.rem ? screens.data : nullptr;
    if (!screen)
        return std::nullopt;
    Desktop desktop;
    if (const int dpi = desktopDpi(connection, screen->root); dpi > 0)
        desktop.scale = dpi / 96.0;
    if (desktop.scale <= 1)
        return desktop;
    const QRect panelsLeft = workArea(connection, screen->root);
    const auto lessPanels = [&](const QRect &monitor) {
        const QRect left = panelsLeft.isValid() ? monitor.intersected(panelsLeft) : monitor;
        return left.isEmpty() ? monitor.size() : left.size();
    };
    for (const auto &[name, place] : namedMonitors(connection, *screen))
        desktop.monitors.push_back({name, lessPanels(place)});
    desktop.workArea = lessPanels(QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels));
    desktop.frame = dialogFrame(connection, *screen);
    return desktop;
}

} // namespace

// The program chooses between a session's X and Wayland displays: the screens' promises hold
// under X11 alone.
std::unique_ptr<WindowSystemStart> windowSystemStart(WindowSystem chosen)
{
    switch (chosen) {
    case WindowSystem::X11:
        return std::make_unique<X11Start>();
    case WindowSystem::Wayland:
        return std::make_unique<WaylandStart>();
    case WindowSystem::Other:
    case WindowSystem::None:
        break;
    }
    return std::make_unique<WindowSystemStart>();
}

std::optional<QByteArray> lostDisplay(QtMsgType type, const QString &message)
{
    if (std::optional<QByteArray> wayland = lostWaylandDisplay(type, message))
        return wayland;
    // The offscreen platform answers for X11 too, without a connection.
    const auto *x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (connection && xcb_connection_has_error(connection))
        return qgetenv("DISPLAY");
    return std::nullopt;
}

std::optional<WindowSystemStart::Desktop> desktopBeforeToolkit()
{
    return std::nullopt;
}
