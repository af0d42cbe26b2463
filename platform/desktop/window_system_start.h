#pragma once

#include <QByteArray>

#include <memory>
#include <optional>

// Why no window can be opened, in the two languages of the program's one line.
struct NoWindowReason
{
    QByteArray ukrainian;
    QByteArray english;
};

// What the window system built in needs before the toolkit connects, held until the toolkit
// has. Where none is built in, nothing is done and nothing is known in advance.
class WindowSystemStart
{
public:
    // Readies the process: the toolkit finds an existing session bus but never starts one,
    // and makes no runtime folder; the threads share one malloc arena.
    WindowSystemStart();
    ~WindowSystemStart();
    WindowSystemStart(const WindowSystemStart &) = delete;
    WindowSystemStart &operator=(const WindowSystemStart &) = delete;

    // Why the toolkit will not open a window, where that can be told before it tries.
    std::optional<NoWindowReason> whyNoWindow();

private:
    struct Held;
    std::unique_ptr<Held> held;
};
