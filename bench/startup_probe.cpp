// Measures programs from outside, the same way for each: the time from exec until their window
// titled TITLE is mapped and shows painted pixels, and their peak resident memory. They are
// started in turn, run after run, so drift of the machine hits all alike; each is compared with
// the first. A program is given as one argument, its own arguments separated by blanks.
//
//   startup_probe [--runs N] [--title TITLE] BASELINE PROGRAM...
//
// Needs an X server on $DISPLAY whose root window is black (Xvfb -br), with or without a
// window manager: an unpainted window stays black either way. Under a window manager the window
// counts as mapped when its own map arrives, inside the frame, and as painted once the frame
// is on the display too and the window shows paint.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto launchTimeout = 20s;
constexpr auto pollInterval = 100us;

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

struct Launch
{
    double mappedMs = 0;
    double paintedMs = 0;
    long maxRssKb = 0;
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

// True once one row across the middle of the window holds a pixel that is not black.
bool showsPaint(Display *display, Window window)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    const ImageHandle row(XGetImage(display, window, 0, attributes.height / 2,
                                    static_cast<unsigned>(attributes.width), 1, AllPlanes,
                                    ZPixmap));
    if (!row)
        return false;
    for (int x = 0; x < attributes.width; ++x) {
        if (XGetPixel(row.get(), x, 0) != 0)
            return true;
    }
    return false;
}

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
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

// True when window is the program's and is mapped, though maybe not yet viewable in a frame.
bool isMappedProgramWindow(Display *display, Window window, const std::string &title)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) &&
           attributes.map_state != IsUnmapped && windowTitle(display, window) == title;
}

std::optional<Launch> launch(Display *display, const Command &command, const std::string &title)
{
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True); // drop what earlier runs left in the queue

    std::vector<char *> argv;
    for (const std::string &word : command.words)
        argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    const char *path = argv.front();
    pid_t child = 0;
    const Clock::time_point start = Clock::now();
    if (posix_spawn(&child, path, nullptr, nullptr, argv.data(), environ) != 0) {
        std::perror(path);
        return std::nullopt;
    }

    Launch result;
    Window window = None;
    bool painted = false;
    while (!painted && Clock::now() - start < launchTimeout) {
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
            if (candidate != None && isMappedProgramWindow(display, candidate, title)) {
                window = candidate;
                result.mappedMs = millisecondsSince(start);
            }
        }
        if (window != None && showsPaint(display, window)) {
            result.paintedMs = millisecondsSince(start);
            painted = true;
            break;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "%s ended before its window was painted\n", path);
            return std::nullopt;
        }
        std::this_thread::sleep_for(pollInterval);
    }

    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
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
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

struct Series
{
    std::vector<double> mapped;
    std::vector<double> painted;
    std::vector<double> rssMb;

    void add(const Launch &launch)
    {
        mapped.push_back(launch.mappedMs);
        painted.push_back(launch.paintedMs);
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

int usage()
{
    std::fprintf(stderr, "usage: startup_probe [--runs N] [--title TITLE] BASELINE PROGRAM...\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    int runs = 15;
    std::string title = "ORVEL TEST";
    std::vector<Command> commands;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (argument == "--title" && i + 1 < argc)
            title = argv[++i];
        else
            commands.emplace_back(argument);
    }
    if (commands.size() < 2 || runs < 1 ||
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
    std::printf("Start-up, exec to first painted frame (%d runs each, interleaved)\n", runs);
    for (std::size_t i = 0; i < commands.size(); ++i)
        printRow(commands[i].text, width, series[i].painted, "ms");
    for (std::size_t i = 1; i < commands.size(); ++i) {
        std::printf("  ratio %.3f  %s : %s   (window mapped after %.2f ms : %.2f ms)\n",
                    median(series[i].painted) / median(series[0].painted), commands[i].text.c_str(),
                    commands[0].text.c_str(), median(series[i].mapped), median(series[0].mapped));
    }
    std::printf("Peak memory, max RSS (same runs)\n");
    for (std::size_t i = 0; i < commands.size(); ++i)
        printRow(commands[i].text, width, series[i].rssMb, "MB");
    for (std::size_t i = 1; i < commands.size(); ++i) {
        std::printf("  ratio %.3f  %s : %s\n", median(series[i].rssMb) / median(series[0].rssMb),
                    commands[i].text.c_str(), commands[0].text.c_str());
    }
    return 0;
}
