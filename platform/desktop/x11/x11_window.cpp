/*
 * Asks the X server and the window manager about one widget's window, and changes that window,
 * over the toolkit's own xcb connection. X11Window::of() resolves the atoms and the root window
 * once; after that the object works by those ids and keeps no copy of the window's state, so
 * questions read the server afresh. Changes are sent and flushed without waiting for their effect.
 * Requests to the window manager go as client messages to the root window, and the answers are
 * read from properties, polled up to a deadline where they take time. structureChange() sorts the
 * raw events that tell what has happened to the window.
 */
#include "platform/desktop/x11/x11_window.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <xcb/xcb.h>

namespace {

// xcb hands out replies allocated with malloc, which the caller must free. The deleter is a
// function pointer, so it has to be given at construction; owned() does that, and a null reply is
// simply held as null.
template <class Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply> ReplyPtr<Reply> owned(Reply *reply)
{
    return {reply, &std::free};
}

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr uint32_t motifFunctionsAndDecorations = 0x1 | 0x2;
// Bit 0x1 of both fields means "all" and turns the other bits into exceptions, so it must stay out
// of these sets.
constexpr uint32_t motifMove = 0x4, motifClose = 0x20;
constexpr uint32_t motifBorder = 0x2, motifTitle = 0x8, motifMenu = 0x10;
// The first word of WM_STATE as ICCCM numbers it; 0 is withdrawn.
constexpr uint32_t wmStateNormal = 1, wmStateIconic = 3;

// Asks until answered() holds or the wait is over, every 0.1 ms: a window manager answers
// within a few milliseconds, and what waits for it hardly longer. At least once.
template <class Answered> void askEvery100us(std::chrono::milliseconds wait, Answered answered)
{
    // The deadline limits when a new try may start, not how long one lasts: a try that waits for
    // the server can run past it. With a wait of zero, answered() is still called once.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!answered() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

} // namespace

std::unique_ptr<X11Window> X11Window::of(const QWidget &window)
{
    // The offscreen platform answers for X11 too, without a connection.
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    // winId() would create a native window for a widget that has none, so such a widget is turned
    // away before it is called.
    if (!connection || QGuiApplication::platformName() != QLatin1String("xcb") ||
        !window.testAttribute(Qt::WA_WState_Created))
        return nullptr;
    const auto id = static_cast<xcb_window_t>(window.winId());

    // Every request first, then every reply: one round trip for all. In the order of Name.
    constexpr const char *names[] = {"_MOTIF_WM_HINTS",
                                     "_NET_WM_STATE",
                                     "_NET_WM_STATE_SKIP_TASKBAR",
                                     "_NET_WM_STATE_SKIP_PAGER",
                                     "_NET_WM_STATE_SHADED",
                                     "_NET_FRAME_EXTENTS",
                                     "_NET_REQUEST_FRAME_EXTENTS",
                                     "_NET_SUPPORTED",
                                     "WM_STATE",
                                     "_NET_WORKAREA",
                                     "_NET_CURRENT_DESKTOP"};
    // Guards the count alone: two names swapped here would still compile, and each would then
    // stand for the other's atom.
    static_assert(std::size(names) == NameCount);
    std::array<xcb_intern_atom_cookie_t, NameCount> cookies{};
    for (std::size_t i = 0; i < NameCount; ++i)
        cookies[i] = xcb_intern_atom(connection, 0, std::strlen(names[i]), names[i]);
    // Wanted only for the root window that its reply names; sent before the first reply is read,
    // so that it shares the round trip.
    const xcb_get_geometry_cookie_t geometry = xcb_get_geometry(connection, id);
    Atoms atoms{};
    for (std::size_t i = 0; i < NameCount; ++i) {
        const auto reply = owned(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        // The requests let the server make an atom it does not have yet, so XCB_ATOM_NONE means
        // that the request itself failed.
        atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    const auto placed = owned(xcb_get_geometry_reply(connection, geometry, nullptr));
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<X11Window>(new X11Window(
        connection, id, placed ? placed->root : xcb_window_t{XCB_WINDOW_NONE}, atoms));
}

// Sends the question without waiting and returns the cookie's bare sequence number. The reply must
// be taken once, by supportedByWindowManager(), or discarded; otherwise it stays queued in the
// connection.
unsigned X11Window::askWhatWindowManagerSupports() const
{
    return xcb_get_property(connection, 0, root, atom(NetSupported), XCB_ATOM_ATOM, 0, 4096)
        .sequence;
}

bool X11Window::supportedByWindowManager(unsigned asked, Name wanted) const
{
    const auto reply =
        owned(xcb_get_property_reply(connection, xcb_get_property_cookie_t{asked}, nullptr));
    // A root without the property gives a reply of format 0 and no type, which counts as nothing
    // supported.
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return false;
    const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const auto *end = data + xcb_get_property_value_length(reply.get()) / 4;
    return std::find(data, end, atom(wanted)) != end;
}

void X11Window::setCloseAndMoveOnly() const
{
    // Functions come to 0x4 | 0x20 = 0x24 and decorations to 0x2 | 0x8 | 0x10 = 0x1a; resizing,
    // minimising and maximising are withheld by being left out.
    const uint32_t hints[5] = {motifFunctionsAndDecorations, motifMove | motifClose,
                               motifBorder | motifTitle | motifMenu, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(MotifHints), atom(MotifHints),
                        32, 5, hints);
    // xcb buffers requests; without the flush this one could lie unsent until something else is
    // written out.
    xcb_flush(connection);
}

std::vector<unsigned> X11Window::netWmStates() const
{
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, atom(NetWmState), XCB_ATOM_ATOM, 0, 1024),
        nullptr));
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return {};
    const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes make three atoms.
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

bool X11Window::shaded() const
{
    const std::vector<unsigned> states = netWmStates();
    return std::ranges::find(states, atom(Shaded)) != states.end();
}

// Writes the property directly, which is the way for a window not yet mapped; once it is mapped
// the window manager keeps the property, and requestSkipTaskbarAndPager() asks it instead. The
// whole list is replaced, so the present states are read first and kept: a list holding Shaded
// alone becomes Shaded, SkipTaskbar, SkipPager, and a state already there is not doubled.
void X11Window::addSkipTaskbarAndPager() const
{
    std::vector<xcb_atom_t> states = netWmStates();
    for (const xcb_atom_t state : {atom(SkipTaskbar), atom(SkipPager)}) {
        if (std::ranges::find(states, state) == states.end())
            states.push_back(state);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(NetWmState), XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    xcb_flush(connection);
}

void X11Window::requestSkipTaskbarAndPager() const
{
    constexpr uint32_t add = 1, fromApplication = 1;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = atom(NetWmState);
    request.data.data32[0] = add;
    request.data.data32[1] = atom(SkipTaskbar);
    request.data.data32[2] = atom(SkipPager);
    request.data.data32[3] = fromApplication;
    // Sent to the root with the substructure masks, the message reaches the window manager, which
    // listens there for them, and not the window itself.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(connection);
}

// Takes the extents if the window already has them; otherwise asks the window manager to set them,
// and polls the property for up to the given wait. Nothing if the window manager does not list the
// request as supported or does not answer in time.
std::optional<QMargins> X11Window::requestFrameExtents(std::chrono::milliseconds wait) const
{
    const auto ask = [&] {
        return xcb_get_property(connection, 0, id, atom(FrameExtents), XCB_ATOM_CARDINAL, 0, 4);
    };
    const auto read = [&](xcb_get_property_cookie_t asked) -> std::optional<QMargins> {
        const auto reply = owned(xcb_get_property_reply(connection, asked, nullptr));
        // Four 32-bit values are 16 bytes; a property not set yet has length 0 and reads as no
        // answer, which keeps the polling going.
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
            return std::nullopt;
        const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
        // left, right, top, bottom
        return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    };
    // Both questions in one round trip: before a window's first map, a round trip costs more
    // than the answer that is not needed.
    const xcb_get_property_cookie_t frame = ask();
    const unsigned supported = askWhatWindowManagerSupports();
    if (auto known = read(frame)) {
        // The second question is already on its way, so its reply has to be dropped explicitly or
        // it would stay in the connection's queue.
        xcb_discard_reply(connection, supported);
        return known;
    }
    if (!supportedByWindowManager(supported, RequestFrameExtents))
        return std::nullopt;

    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = atom(RequestFrameExtents);
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(connection);
    // The answer is a property change on a window not yet shown, once per screen, before
    // anything is on the display; window managers make it within 0.3 to 1.5 ms.
    std::optional<QMargins> answer;
    // The assignment inside the test keeps the reading that ended the wait; if time runs out,
    // answer is still empty.
    askEvery100us(wait, [&] { return (answer = read(ask())).has_value(); });
    return answer;
}

X11Window::WmState X11Window::wmState() const
{
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, atom(IcccmState), atom(IcccmState), 0, 2),
        nullptr));
    // Only the first word, the state, is needed. A window without the property, such as one not
    // yet managed, counts as withdrawn, and so does a failed request.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return WmState::Withdrawn;
    switch (*static_cast<const uint32_t *>(xcb_get_property_value(reply.get()))) {
    case wmStateNormal:
        return WmState::Normal;
    case wmStateIconic:
        return WmState::Iconic;
    default:
        return WmState::Withdrawn;
    }
}

// Returns nothing when the time runs out either, so a caller that must know has to ask wmState()
// again.
void X11Window::awaitWithdrawn(std::chrono::milliseconds wait) const
{
    // Within a few milliseconds of the unmap.
    askEvery100us(wait, [this] { return wmState() == WmState::Withdrawn; });
}

void X11Window::map() const
{
    xcb_map_window(connection, id);
    xcb_flush(connection);
}

// Translates the window's own corner to root coordinates. Its plain geometry would be relative to
// its parent, which is the frame once a window manager has put it in one.
std::optional<QPoint> X11Window::position() const
{
    const auto reply = owned(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, root, 0, 0), nullptr));
    if (!reply)
        return std::nullopt;
    return QPoint(reply->dst_x, reply->dst_y);
}

void X11Window::moveTo(QPoint position) const
{
    const int32_t xy[2] = {position.x(), position.y()};
    // The values must follow the order of the mask's bits, x before y. Under a window manager this
    // is a request that it may alter, so the place is not certain on return.
    xcb_configure_window(connection, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, xy);
    xcb_flush(connection);
}

std::vector<uint32_t> X11Window::rootCardinals(Name name) const
{
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, atom(name), XCB_ATOM_CARDINAL, 0, 1024),
        nullptr));
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_CARDINAL)
        return {};
    const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

std::optional<QRect> X11Window::workArea() const
{
    const std::vector<uint32_t> areas = rootCardinals(WorkArea);
    const std::vector<uint32_t> current = rootCardinals(CurrentDesktop);
    // The property holds x, y, width and height for each desktop in turn: desktop 1 starts at
    // index 4 and needs at least 8 values. Without a current desktop the first one is taken; a
    // list too short gives nothing.
    const std::size_t at = 4 * (current.empty() ? 0 : current.front());
    if (areas.size() < at + 4)
        return std::nullopt;
    return QRect(int(areas[at]), int(areas[at + 1]), int(areas[at + 2]), int(areas[at + 3]));
}

X11Window::Change X11Window::structureChange(const QByteArray &eventType,
                                             const void *xcbEvent) const
{
    // The pointer may be cast only once the type name says that it is an xcb event.
    if (eventType != "xcb_generic_event_t")
        return Change::None;
    const auto *event = static_cast<const xcb_generic_event_t *>(xcbEvent);
    // A window manager tells of a move with a synthetic configure event; other synthetic
    // events are what clients say, not what the server did.
    const bool synthetic = event->response_type & 0x80;
    // The top bit marks a synthetic event and must be masked off before comparing: 0x96 is a
    // synthetic ConfigureNotify, 0x16.
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_CONFIGURE_NOTIFY)
        return reinterpret_cast<const xcb_configure_notify_event_t *>(event)->window == id
                   ? Change::Configured
                   : Change::None;
    if (synthetic)
        return Change::None;
    // The window field names the window that changed; events about other windows come over the
    // same connection and give None.
    switch (type) {
    case XCB_MAP_NOTIFY:
        return reinterpret_cast<const xcb_map_notify_event_t *>(event)->window == id
                   ? Change::Mapped
                   : Change::None;
    case XCB_UNMAP_NOTIFY:
        return reinterpret_cast<const xcb_unmap_notify_event_t *>(event)->window == id
                   ? Change::Unmapped
                   : Change::None;
    case XCB_DESTROY_NOTIFY:
        return reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window == id
                   ? Change::Destroyed
                   : Change::None;
    default:
        return Change::None;
    }
}

// Null where X11Window::of() finds no X connection or no created window, so callers must be ready
// for none.
std::unique_ptr<NativeWindow> nativeWindowOf(const QWidget &window)
{
    return X11Window::of(window);
}
