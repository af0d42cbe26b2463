#pragma once

#include <QMargins>
#include <QWidget>

#include <array>
#include <chrono>
#include <optional>
#include <vector>

struct xcb_connection_t;

// The few requests about one top-level window that Qt does not offer, made straight to the X
// server Qt is connected to. Only exists on X11. Making one asks the server for the names it
// uses and the window's root in one round trip, so keep it for the window's life.
class X11Window
{
public:
    static std::optional<X11Window> of(const QWidget &window);

    unsigned windowId() const { return id; }

    // Close and move only: no resize, minimise or maximise, by function or by decoration.
    void setMotifCloseAndMoveOnly() const;
    // Out of taskbars and pagers; kept by Qt's own state hints and read by the window manager
    // when the window is mapped.
    void addSkipTaskbarAndPager() const;
    // The same asked of the window manager for a mapped window, which it may have dropped
    // while the window was withdrawn and shown again at once.
    void requestSkipTaskbarAndPager() const;
    // The frame the window manager will draw, asked for before the window is mapped; nothing
    // when no window manager answers within the wait.
    std::optional<QMargins> requestFrameExtents(std::chrono::milliseconds wait) const;
    // The ICCCM state a window manager keeps for the window; Withdrawn also when there is
    // none, as without a window manager.
    enum class WmState { Withdrawn, Normal, Iconic };
    WmState wmState() const;
    // Rolled up into its title bar, which some window managers call iconic too.
    bool shaded() const;
    void map() const;
    // The client area's top left corner on the display, in the X server's pixels.
    std::optional<QPoint> position() const;
    void moveTo(QPoint position) const;

    enum class Change { None, Mapped, Unmapped, Configured, Destroyed };
    // What an event from Qt's connection says happened to this window.
    Change structureChange(const void *xcbEvent) const;

private:
    // The names used here, whose X atoms are asked for once.
    enum Name : std::size_t {
        MotifHints,
        NetWmState,
        SkipTaskbar,
        SkipPager,
        Shaded,
        FrameExtents,
        RequestFrameExtents,
        NetSupported,
        IcccmState,
        NameCount
    };
    using Atoms = std::array<unsigned, NameCount>;

    X11Window(xcb_connection_t *connection, unsigned window, unsigned root, const Atoms &atoms)
        : connection(connection), id(window), root(root), atoms(atoms)
    {
    }
    unsigned atom(Name name) const { return atoms[name]; }
    bool supportedByWindowManager(Name wanted) const;
    std::vector<unsigned> netWmStates() const;

    xcb_connection_t *connection;
    unsigned id;
    unsigned root;
    Atoms atoms;
};
