#pragma once

#include "platform/desktop/native_window.h"

#include <array>
#include <cstdint>
#include <vector>

struct xcb_connection_t;

// The window's requests made straight to the X server Qt is connected to. Making one asks
// the server for the names it uses and the window's root in one round trip.
class X11Window final : public NativeWindow, public ManagedWindow
{
public:
    static std::unique_ptr<X11Window> of(const QWidget &window);

    quintptr windowId() const override { return id; }

    void setCloseAndMoveOnly() const override;
    void addSkipTaskbarAndPager() const override;
    std::optional<QMargins> requestFrameExtents(std::chrono::milliseconds wait) const override;
    const ManagedWindow *managed() const override { return this; }

    void requestSkipTaskbarAndPager() const override;
    WmState wmState() const override;
    void awaitWithdrawn(std::chrono::milliseconds wait) const override;
    bool shaded() const override;
    void map() const override;
    std::optional<QPoint> position() const override;
    void moveTo(QPoint position) const override;
    std::optional<QRect> workArea() const override;
    Change structureChange(const QByteArray &eventType, const void *message) const override;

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
        WorkArea,
        CurrentDesktop,
        NameCount
    };
    using Atoms = std::array<unsigned, NameCount>;

    X11Window(xcb_connection_t *connection, unsigned window, unsigned root, const Atoms &atoms)
        : connection(connection), id(window), root(root), atoms(atoms)
    {
    }
    unsigned atom(Name name) const { return atoms[name]; }
    // _NET_SUPPORTED, asked for apart from its reading so that it can share a round trip; the
    // question is known by its sequence number.
    unsigned askWhatWindowManagerSupports() const;
    bool supportedByWindowManager(unsigned asked, Name wanted) const;
    std::vector<unsigned> netWmStates() const;
    std::vector<uint32_t> rootCardinals(Name name) const;

    xcb_connection_t *connection;
    unsigned id;
    unsigned root;
    Atoms atoms;
};
