// Measures programs from outside, the same way for each: the time from exec until their window
// titled TITLE is mapped, and until it is painted, and their peak resident memory. They are
// started in turn, run after run, so drift of the machine hits all alike; each is compared with
// the first. A program is given as one argument, its own arguments separated by blanks.
//
//   startup_probe [--runs N] [--title TITLE] [--steps STEP_CLOCK [--step-runs M]]
//                 BASELINE PROGRAM...
//
// Needs an X server on $DISPLAY whose root window is black (Xvfb -br), with or without a
// window manager. Painted means: a row across the middle of the window, read back from the
// server, holds a pixel that is not the black an unpainted window shows. The row is read again
// as soon as the server has answered the last read, from this client, whatever the program, so
// every program is seen painted at the same resolution (one round trip, some 0.03 ms). Under a
// window manager the window counts as mapped when its own map arrives, inside the frame, and as
// painted once the frame is on the display too and the window shows paint. The baseline, a bare
// window, paints as soon as it is mapped; when it is seen painted more than maxBaselineGapMs after
// its map, the measurement is broken (a program that does more than the others behind the
// yardstick's back, or a probe that sees late) and the probe says so and ends with status 3.
//
// With --steps, each program is then started M more times with STEP_CLOCK preloaded, which
// notes when the steps of its start begin and end, and the probe prints them side by side.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto launchTimeout = 20s;
// A bare window's own work from its map to its first frame (the Expose, the shared memory of its
// backing store, the fill) and the frame's way to the server take some 2 ms here; a probe
// that sees late, or a baseline that does more than paint, shows as more.
constexpr double maxBaselineGapMs = 3.0;

struct DisplayCloser
{
    void operator()(Display *display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

struct ImageDestroyer
{
    void operator()(XImage *image) const { XDestroyImage(image); }
};
using ImageHandle = std::unique_ptr<XImage, ImageDestroyer>;

struct XFreer
{
    void operator()(unsigned char *data) const { XFree(data); }
};

// A window can go away between an event and the request about it; such errors only mean
// "not this one" here.
int ignoreXError(Display *, XErrorEvent *)
{
    return 0;
}

// What the step clock noted of one step on one thread: the main thread (M) or the others (W).
struct StepNote
{
    double firstEnterMs = 0;
    double lastLeaveMs = 0;
    double totalMs = 0;
    long count = 0;
};
using StepNotes = std::map<std::string, StepNote>;

struct Launch
{
    double mappedMs = 0;
    double paintedMs = 0;
    long maxRssKb = 0;
    StepNotes steps;
};

struct WindowSize
{
    int width = 0;
    int height = 0;
};

std::string windowTitle(Display *display, Window window)
{
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    for (const Atom property : {netWmName, static_cast<Atom>(XA_WM_NAME)}) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char *raw = nullptr;
        if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type,
                               &format, &count, &after, &raw) != Success)
            continue;
        const std::unique_ptr<unsigned char, XFreer> data(raw);
        if (data && format == 8 && count > 0)
            return {reinterpret_cast<const char *>(data.get()), count};
    }
    return {};
}

// True once one row across the middle of the window holds a pixel that is not black. One
// request: while the window is not yet viewable (its frame not mapped), the server refuses it.
bool showsPaint(Display *display, Window window, WindowSize size)
{
    const ImageHandle row(XGetImage(display, window, 0, size.height / 2,
                                    static_cast<unsigned>(size.width), 1, AllPlanes, ZPixmap));
    if (!row)
        return false;
    for (int x = 0; x < size.width; ++x) {
        if (XGetPixel(row.get(), x, 0) != 0)
            return true;
    }
    return false;
}

double millisecondsBetween(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double millisecondsSince(Clock::time_point start)
{
    return millisecondsBetween(start, Clock::now());
}

struct Command
{
    std::string text;
    std::vector<std::string> words;

    explicit Command(std::string_view line) : text(line)
    {
        std::istringstream split{std::string(line)};
        for (std::string word; split >> word;)
            words.push_back(word);
    }
};

// The window's size when it is the program's and is mapped, though maybe not yet viewable in
// a frame.
std::optional<WindowSize> mappedProgramWindow(Display *display, Window window,
                                              const std::string &title)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state == IsUnmapped ||
        windowTitle(display, window) != title)
        return std::nullopt;
    return WindowSize{attributes.width, attributes.height};
}

// The step clock's lines, "name thread firstEnter lastLeave total count" in nanoseconds of
// the monotonic clock, which is steady_clock's, made relative to the exec.
StepNotes readSteps(int from, Clock::time_point start)
{
    std::string text;
    char chunk[4096];
    for (ssize_t got; (got = read(from, chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(got));
    const double startNs = static_cast<double>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count());
    StepNotes notes;
    std::istringstream lines(text);
    std::string name;
    std::string thread;
    double enter = 0;
    double leave = 0;
    double total = 0;
    long count = 0;
    while (lines >> name >> thread >> enter >> leave >> total >> count)
        notes[name + ' ' + thread] = {(enter - startNs) / 1e6, (leave - startNs) / 1e6, total / 1e6,
                                      count};
    return notes;
}

std::vector<char *> environmentWith(const std::vector<std::string> &added)
{
    std::vector<char *> entries;
    for (char **entry = environ; *entry; ++entry)
        entries.push_back(*entry);
    for (const std::string &entry : added)
        entries.push_back(const_cast<char *>(entry.c_str()));
    entries.push_back(nullptr);
    return entries;
}

std::optional<Launch> launch(Display *display, const Command &command, const std::string &title,
                             const std::string &stepClock = {})
{
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True); // drop what earlier runs left in the queue

    std::vector<char *> argv;
    for (const std::string &word : command.words)
        argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    const char *path = argv.front();

    int stepPipe[2] = {-1, -1};
    std::vector<std::string> added;
    if (!stepClock.empty()) {
        if (pipe2(stepPipe, O_CLOEXEC) != 0) {
            std::perror("pipe2");
            return std::nullopt;
        }
        // The write end alone goes to the program.
        fcntl(stepPipe[1], F_SETFD, 0);
        fcntl(stepPipe[0], F_SETFL, O_NONBLOCK);
        added = {"LD_PRELOAD=" + stepClock, "ORVEL_STEP_CLOCK_FD=" + std::to_string(stepPipe[1])};
    }
    std::vector<char *> environment = environmentWith(added);
    pid_t child = 0;
    const Clock::time_point start = Clock::now();
    const int spawned =
        posix_spawn(&child, path, nullptr, nullptr, argv.data(), environment.data());
    if (stepPipe[1] >= 0)
        close(stepPipe[1]);
    if (spawned != 0) {
        std::perror(path);
        return std::nullopt;
    }

    Launch result;
    Window window = None;
    WindowSize size;
    bool painted = false;
    while (!painted && Clock::now() - start < launchTimeout) {
        // Until the map, woken by the server's events as they come; after it, the row is
        // read again as soon as the last read is answered.
        if (window == None && XPending(display) == 0) {
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, 1);
        }
        while (window == None && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            Window candidate = None;
            if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
                // A window manager reparents the window before mapping it, and then only the
                // window itself tells of its map. It may have been mapped already.
                XSelectInput(display, event.xcreatewindow.window, StructureNotifyMask);
                candidate = event.xcreatewindow.window;
            } else if (event.type == MapNotify) {
                candidate = event.xmap.window;
            }
            if (candidate == None)
                continue;
            if (const auto mapped = mappedProgramWindow(display, candidate, title)) {
                window = candidate;
                size = *mapped;
                result.mappedMs = millisecondsSince(start);
            }
        }
        if (window != None && showsPaint(display, window, size)) {
            result.paintedMs = millisecondsSince(start);
            painted = true;
            break;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "%s ended before its window was painted\n", path);
            return std::nullopt;
        }
    }

    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (stepPipe[0] >= 0) {
        result.steps = readSteps(stepPipe[0], start);
        close(stepPipe[0]);
    }
    if (!painted) {
        std::fprintf(stderr, "%s: no painted window titled \"%s\" within %lld s\n", path,
                     title.c_str(), static_cast<long long>(launchTimeout.count()));
        return std::nullopt;
    }
    result.maxRssKb = usage.ru_maxrss;
    return result;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

struct Series
{
    std::vector<double> mapped;
    std::vector<double> painted;
    std::vector<double> gap;
    std::vector<double> rssMb;

    void add(const Launch &launch)
    {
        mapped.push_back(launch.mappedMs);
        painted.push_back(launch.paintedMs);
        gap.push_back(launch.paintedMs - launch.mappedMs);
        rssMb.push_back(static_cast<double>(launch.maxRssKb) / 1024.0);
    }
};

void printRow(const std::string &name, int width, const std::vector<double> &values,
              const char *unit)
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    std::printf("  %-*s median %7.2f %s   (min %.2f, max %.2f)\n", width, name.c_str(),
                median(values), unit, *low, *high);
}

// One line of the step table: a span between two moments of one start, or a sum of the time
// spent in calls; nothing where a program has no such step.
struct StepRow
{
    const char *label;
    std::function<std::optional<double>(const Launch &)> value;
};

std::optional<double> noted(const Launch &launch, const std::string &name, char thread,
                            double StepNote::*field)
{
    const auto found = launch.steps.find(name + ' ' + thread);
    if (found == launch.steps.end())
        return std::nullopt;
    return found->second.*field;
}

// A moment: when a step was first entered or last left, on whichever thread it ran.
std::function<std::optional<double>(const Launch &)> moment(std::string name, bool leave = false)
{
    return [name, leave](const Launch &launch) -> std::optional<double> {
        for (const char thread : {'M', 'W'}) {
            if (auto at = noted(launch, name, thread,
                                leave ? &StepNote::lastLeaveMs : &StepNote::firstEnterMs))
                return at;
        }
        return std::nullopt;
    };
}

using Moment = std::function<std::optional<double>(const Launch &)>;

StepRow span(const char *label, Moment from, Moment to)
{
    return {label, [from, to](const Launch &launch) -> std::optional<double> {
                const auto begin = from(launch);
                const auto end = to(launch);
                if (!begin || !end)
                    return std::nullopt;
                return *end - *begin;
            }};
}

StepRow spent(const char *label, std::vector<std::string> names, char thread)
{
    return {label, [names, thread](const Launch &launch) -> std::optional<double> {
                std::optional<double> sum;
                for (const std::string &name : names) {
                    if (const auto total = noted(launch, name, thread, &StepNote::totalMs))
                        sum = sum.value_or(0) + *total;
                }
                return sum;
            }};
}

void printSteps(const std::vector<Command> &commands, const std::vector<std::vector<Launch>> &runs)
{
    const Moment exec = [](const Launch &) {
        return std::optional<double>(0);
    };
    const Moment mapped = [](const Launch &launch) {
        return std::optional(launch.mappedMs);
    };
    const Moment painted = [](const Launch &launch) {
        return std::optional(launch.paintedMs);
    };
    const std::vector<StepRow> rows = {
        span("exec to libc's start: loading, relocation, libraries' initialisers", exec,
             moment("libc-start")),
        span("the program's own static initialisers", moment("libc-start"), moment("main")),
        span("main to the application object", moment("main"), moment("QApplication")),
        span("QApplication", moment("QApplication"), moment("QApplication", true)),
        spent("  of which plugins loaded (dlopen)", {"dlopen"}, 'M'),
        spent("  of which the X connection (XOpenDisplay)", {"XOpenDisplay"}, 'M'),
        span("the application object to the first window", moment("QApplication", true),
             moment("window-made")),
        spent("  of which the translator (load, install)",
              {"QTranslator::load", "installTranslator"}, 'M'),
        spent("  of which the window icon", {"setWindowIcon"}, 'M'),
        span("the first window's construction", moment("window-made"), moment("show")),
        span("show: native window, polish, layout", moment("show"), moment("show", true)),
        span("  of which up to the map request", moment("show"), moment("xcb_map_window")),
        span("show to the event loop", moment("show", true), moment("event-loop")),
        span("map request to the map seen outside", moment("xcb_map_window"), mapped),
        span("map seen outside to the Expose received", mapped, moment("expose-received")),
        span("Expose to the first frame sent: the paint", moment("expose-received"),
             moment("put-image")),
        span("frame sent to the frame seen outside", moment("put-image", true), painted),
        span("exec to the map seen outside", exec, mapped),
        span("exec to the first frame seen outside", exec, painted),
        spent("font configuration read, main thread (FcInit)", {"FcInit"}, 'M'),
        spent("font configuration read, other threads", {"FcInit"}, 'W'),
        spent("font list, main thread (FcFontList)", {"FcFontList"}, 'M'),
        spent("font list, other threads", {"FcFontList"}, 'W'),
        spent("fallbacks and matches, main thread (FcFontSort, FcFontMatch)",
              {"FcFontSort", "FcFontMatch"}, 'M'),
        spent("fallbacks and matches, other threads", {"FcFontSort", "FcFontMatch"}, 'W'),
        spent("font files opened, main thread (FT_New_Face)", {"FT_New_Face"}, 'M'),
        spent("glyphs, main thread (FT_Load_Glyph, FT_Render_Glyph)",
              {"FT_Load_Glyph", "FT_Render_Glyph"}, 'M'),
        spent("shaping, main thread (hb_shape_full)", {"hb_shape_full"}, 'M'),
        spent("accessibility's session bus, main thread", {"session-bus"}, 'M'),
    };
    std::size_t labelWidth = 0;
    for (const StepRow &row : rows)
        labelWidth = std::max(labelWidth, std::string_view(row.label).size());
    std::printf("Steps of the start, medians in ms (%zu runs each with the step clock)\n",
                runs.empty() ? std::size_t{0} : runs.front().size());
    std::printf("  %-*s", static_cast<int>(labelWidth), "");
    for (std::size_t i = 0; i < commands.size(); ++i)
        std::printf("  %7s  ", ("[" + std::to_string(i + 1) + "]").c_str());
    std::printf("\n");
    for (const StepRow &row : rows) {
        std::printf("  %-*s", static_cast<int>(labelWidth), row.label);
        for (const std::vector<Launch> &launches : runs) {
            std::vector<double> values;
            for (const Launch &launch : launches) {
                if (const auto value = row.value(launch))
                    values.push_back(*value);
            }
            if (values.empty())
                std::printf("  %7s", "-");
            else
                std::printf("  %7.2f", median(values));
            std::printf("  ");
        }
        std::printf("\n");
    }
    for (std::size_t i = 0; i < commands.size(); ++i)
        std::printf("  [%zu] %s\n", i + 1, commands[i].text.c_str());
}

int usage()
{
    std::fprintf(stderr, "usage: startup_probe [--runs N] [--title TITLE] [--steps STEP_CLOCK "
                         "[--step-runs M]] BASELINE PROGRAM...\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    int runs = 15;
    int stepRuns = 11;
    std::string title = "ORVEL TEST";
    std::string stepClock;
    std::vector<Command> commands;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (argument == "--step-runs" && i + 1 < argc)
            stepRuns = std::atoi(argv[++i]);
        else if (argument == "--title" && i + 1 < argc)
            title = argv[++i];
        else if (argument == "--steps" && i + 1 < argc)
            stepClock = argv[++i];
        else
            commands.emplace_back(argument);
    }
    if (commands.size() < 2 || runs < 1 || stepRuns < 1 ||
        std::any_of(commands.begin(), commands.end(),
                    [](const Command &c) { return c.words.empty(); }))
        return usage();

    const DisplayHandle display(XOpenDisplay(nullptr));
    if (!display) {
        std::fprintf(stderr, "startup_probe: cannot open the X display\n");
        return 1;
    }
    XSetErrorHandler(ignoreXError);

    // One unmeasured start of each fills the file system and font caches.
    for (const Command &command : commands) {
        if (!launch(display.get(), command, title))
            return 1;
    }

    std::vector<Series> series(commands.size());
    for (int run = 0; run < runs; ++run) {
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const std::optional<Launch> result = launch(display.get(), commands[i], title);
            if (!result)
                return 1;
            series[i].add(*result);
        }
    }

    int width = 0;
    for (const Command &command : commands)
        width = std::max(width, static_cast<int>(command.text.size()));
    std::printf("Start-up, exec to the window mapped and to its first painted frame, seen from "
                "outside (%d runs each, interleaved)\n",
                runs);
    std::printf("  %-*s  mapped   painted  painted-mapped   by painted   by mapped\n", width, "");
    for (std::size_t i = 0; i < commands.size(); ++i) {
        std::printf("  %-*s  %6.2f   %6.2f   %6.2f", width, commands[i].text.c_str(),
                    median(series[i].mapped), median(series[i].painted), median(series[i].gap));
        if (i > 0)
            std::printf("           %6.3f x     %6.3f x",
                        median(series[i].painted) / median(series[0].painted),
                        median(series[i].mapped) / median(series[0].mapped));
        std::printf("\n");
    }
    std::printf("  (medians in ms; ratios against %s)\n", commands[0].text.c_str());
    for (std::size_t i = 0; i < commands.size(); ++i)
        printRow(commands[i].text + ", painted", width + 9, series[i].painted, "ms");
    std::printf("Peak memory, max RSS (same runs)\n");
    for (std::size_t i = 0; i < commands.size(); ++i)
        printRow(commands[i].text, width, series[i].rssMb, "MB");
    for (std::size_t i = 1; i < commands.size(); ++i) {
        std::printf("  ratio %.3f  %s : %s\n", median(series[i].rssMb) / median(series[0].rssMb),
                    commands[i].text.c_str(), commands[0].text.c_str());
    }

    const double baselineGap = median(series[0].gap);
    const bool broken = baselineGap > maxBaselineGapMs;
    if (broken)
        std::printf("THE MEASUREMENT IS BROKEN: %s is seen painted %.2f ms after its map (at "
                    "most %.1f ms for a bare window); these figures are not to be trusted\n",
                    commands[0].text.c_str(), baselineGap, maxBaselineGapMs);
    else
        std::printf("Yardstick checked: %s is seen painted %.2f ms after its map (at most "
                    "%.1f ms)\n",
                    commands[0].text.c_str(), baselineGap, maxBaselineGapMs);

    if (!stepClock.empty()) {
        std::vector<std::vector<Launch>> stepped(commands.size());
        for (int run = 0; run < stepRuns; ++run) {
            for (std::size_t i = 0; i < commands.size(); ++i) {
                std::optional<Launch> result = launch(display.get(), commands[i], title, stepClock);
                if (!result)
                    return 1;
                stepped[i].push_back(std::move(*result));
            }
        }
        std::printf("\n");
        printSteps(commands, stepped);
    }
    return broken ? 3 : 0;
}
