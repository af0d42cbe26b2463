// Preloaded into a program by startup_probe --steps: notes when the steps of its start begin
// and end, from the calls it makes across library boundaries (the application object, the
// translator, the fonts, the first window's show, its map, the first frame handed to the X
// server), and writes them to the descriptor in ORVEL_STEP_CLOCK_FD once that frame is out.
// Nothing is changed on the way: every call goes on to the real function. Times are
// CLOCK_MONOTONIC, the probe's own clock, in nanoseconds.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <type_traits>

namespace {

std::int64_t now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// One step as seen on one thread: the main thread's, or any other's taken together.
struct Step
{
    const char *name = nullptr;
    bool mainThread = true;
    std::int64_t firstEnter = 0;
    std::int64_t lastLeave = 0;
    std::int64_t total = 0;
    long count = 0;
};

class Clock
{
public:
    void note(const char *name, std::int64_t enter, std::int64_t leave)
    {
        const bool onMain = gettid() == mainThread.load();
        const std::lock_guard lock(guard);
        Step *step = find(name, onMain);
        if (!step)
            return;
        if (step->count++ == 0)
            step->firstEnter = enter;
        step->lastLeave = leave;
        step->total += leave - enter;
    }

    void setMainThread() { mainThread = gettid(); }

    // Once: the first frame is out, and what came before it is all there is to tell.
    void writeOut()
    {
        if (written.exchange(true))
            return;
        const char *fd = std::getenv("ORVEL_STEP_CLOCK_FD");
        if (!fd)
            return;
        const std::lock_guard lock(guard);
        const int out = std::atoi(fd);
        for (const Step &step : steps) {
            if (!step.name)
                break;
            dprintf(out, "%s %c %lld %lld %lld %ld\n", step.name, step.mainThread ? 'M' : 'W',
                    static_cast<long long>(step.firstEnter), static_cast<long long>(step.lastLeave),
                    static_cast<long long>(step.total), step.count);
        }
        close(out);
    }

private:
    Step *find(const char *name, bool onMain)
    {
        for (Step &step : steps) {
            if (!step.name) {
                step.name = name;
                step.mainThread = onMain;
                return &step;
            }
            if (step.mainThread == onMain && std::strcmp(step.name, name) == 0)
                return &step;
        }
        return nullptr;
    }

    std::mutex guard;
    std::atomic<pid_t> mainThread{0};
    std::atomic<bool> written{false};
    Step steps[96];
};

Clock &stepClock()
{
    static Clock instance;
    return instance;
}

// The function the program would have called. A library that only a plugin loads (libxcb,
// libX11 under the platform plugin) is not in the global scope that RTLD_NEXT searches; it is
// asked by name then, loaded as it is by the time its function is first called.
template <class Function> Function real(const char *symbol, const char *library = nullptr)
{
    if (void *found = dlsym(RTLD_NEXT, symbol))
        return reinterpret_cast<Function>(found);
    static const auto realOpen =
        reinterpret_cast<void *(*)(const char *, int)>(dlsym(RTLD_NEXT, "dlopen"));
    void *handle = library ? realOpen(library, RTLD_LAZY | RTLD_NOLOAD) : nullptr;
    return reinterpret_cast<Function>(handle ? dlsym(handle, symbol) : nullptr);
}

// Times one call to the real function of the same name.
template <class Function, class... Arguments>
auto timed(const char *name, Function function, Arguments... arguments)
{
    const std::int64_t enter = now();
    if constexpr (std::is_void_v<decltype(function(arguments...))>) {
        function(arguments...);
        stepClock().note(name, enter, now());
    } else {
        auto result = function(arguments...);
        stepClock().note(name, enter, now());
        return result;
    }
}

using MainFunction = int (*)(int, char **, char **);
MainFunction realMain = nullptr;

int timedMain(int argc, char **argv, char **envp)
{
    stepClock().setMainThread();
    const std::int64_t at = now();
    stepClock().note("main", at, at);
    return realMain(argc, argv, envp);
}

// X events as the toolkit's reader takes them off the connection.
struct GenericEvent
{
    std::uint8_t responseType;
};

void noteEvent(const void *event)
{
    if (!event)
        return;
    const std::int64_t at = now();
    switch (static_cast<const GenericEvent *>(event)->responseType & 0x7f) {
    case 12:
        stepClock().note("expose-received", at, at);
        break;
    case 19:
        stepClock().note("map-received", at, at);
        break;
    default:
        break;
    }
}

__attribute__((constructor)) void loaded()
{
    const std::int64_t at = now();
    stepClock().note("preload-initialised", at, at);
    // Only the program measured, not what it may start.
    unsetenv("LD_PRELOAD");
}

} // namespace

extern "C" {

int __libc_start_main(MainFunction main, int argc, char **argv, void (*init)(), void (*fini)(),
                      void (*rtldFini)(), void *stackEnd)
{
    const std::int64_t at = now();
    stepClock().note("libc-start", at, at);
    realMain = main;
    using Start = int (*)(MainFunction, int, char **, void (*)(), void (*)(), void (*)(), void *);
    static const auto function = real<Start>("__libc_start_main");
    return function(timedMain, argc, argv, init, fini, rtldFini, stackEnd);
}

void *dlopen(const char *file, int mode)
{
    static const auto function = real<void *(*)(const char *, int)>("dlopen");
    return timed("dlopen", function, file, mode);
}

void *xcb_connect(const char *display, int *screen)
{
    static const auto function = real<void *(*)(const char *, int *)>("xcb_connect", "libxcb.so.1");
    return timed("xcb_connect", function, display, screen);
}

void *XOpenDisplay(const char *display)
{
    static const auto function = real<void *(*)(const char *)>("XOpenDisplay", "libX11.so.6");
    return timed("XOpenDisplay", function, display);
}

unsigned xcb_map_window(void *connection, std::uint32_t window)
{
    static const auto function =
        real<unsigned (*)(void *, std::uint32_t)>("xcb_map_window", "libxcb.so.1");
    return timed("xcb_map_window", function, connection, window);
}

void *xcb_wait_for_event(void *connection)
{
    static const auto function = real<void *(*)(void *)>("xcb_wait_for_event", "libxcb.so.1");
    void *event = function(connection);
    noteEvent(event);
    return event;
}

void *xcb_poll_for_queued_event(void *connection)
{
    static const auto function =
        real<void *(*)(void *)>("xcb_poll_for_queued_event", "libxcb.so.1");
    void *event = function(connection);
    noteEvent(event);
    return event;
}

void *xcb_poll_for_event(void *connection)
{
    static const auto function = real<void *(*)(void *)>("xcb_poll_for_event", "libxcb.so.1");
    void *event = function(connection);
    noteEvent(event);
    return event;
}

// The first frame, whole, goes to the server as one image: through shared memory where the
// server offers it, else over the socket.
unsigned xcb_shm_put_image(void *connection, std::uint32_t drawable, std::uint32_t gc,
                           std::uint16_t totalWidth, std::uint16_t totalHeight, std::uint16_t srcX,
                           std::uint16_t srcY, std::uint16_t srcWidth, std::uint16_t srcHeight,
                           std::int16_t dstX, std::int16_t dstY, std::uint8_t depth,
                           std::uint8_t format, std::uint8_t sendEvent, std::uint32_t segment,
                           std::uint32_t offset)
{
    using Put = unsigned (*)(void *, std::uint32_t, std::uint32_t, std::uint16_t, std::uint16_t,
                             std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t,
                             std::int16_t, std::int16_t, std::uint8_t, std::uint8_t, std::uint8_t,
                             std::uint32_t, std::uint32_t);
    static const auto function = real<Put>("xcb_shm_put_image", "libxcb-shm.so.0");
    const unsigned cookie =
        timed("put-image", function, connection, drawable, gc, totalWidth, totalHeight, srcX, srcY,
              srcWidth, srcHeight, dstX, dstY, depth, format, sendEvent, segment, offset);
    stepClock().writeOut();
    return cookie;
}

unsigned xcb_put_image(void *connection, std::uint8_t format, std::uint32_t drawable,
                       std::uint32_t gc, std::uint16_t width, std::uint16_t height,
                       std::int16_t dstX, std::int16_t dstY, std::uint8_t leftPad,
                       std::uint8_t depth, std::uint32_t length, const std::uint8_t *data)
{
    using Put = unsigned (*)(void *, std::uint8_t, std::uint32_t, std::uint32_t, std::uint16_t,
                             std::uint16_t, std::int16_t, std::int16_t, std::uint8_t, std::uint8_t,
                             std::uint32_t, const std::uint8_t *);
    static const auto function = real<Put>("xcb_put_image", "libxcb.so.1");
    const unsigned cookie = timed("put-image", function, connection, format, drawable, gc, width,
                                  height, dstX, dstY, leftPad, depth, length, data);
    // A put of a few pixels is the icon's or a cursor's, not a frame.
    if (width > 64 && height > 64)
        stepClock().writeOut();
    return cookie;
}

// The font stack.
int FcInit()
{
    static const auto function = real<int (*)()>("FcInit");
    return timed("FcInit", function);
}

void *FcFontList(void *config, void *pattern, void *objects)
{
    static const auto function = real<void *(*)(void *, void *, void *)>("FcFontList");
    return timed("FcFontList", function, config, pattern, objects);
}

void *FcFontSort(void *config, void *pattern, int trim, void **charsets, int *result)
{
    static const auto function = real<void *(*)(void *, void *, int, void **, int *)>("FcFontSort");
    return timed("FcFontSort", function, config, pattern, trim, charsets, result);
}

void *FcFontMatch(void *config, void *pattern, int *result)
{
    static const auto function = real<void *(*)(void *, void *, int *)>("FcFontMatch");
    return timed("FcFontMatch", function, config, pattern, result);
}

int FT_New_Face(void *library, const char *path, long index, void **face)
{
    static const auto function = real<int (*)(void *, const char *, long, void **)>("FT_New_Face");
    return timed("FT_New_Face", function, library, path, index, face);
}

int FT_Load_Glyph(void *face, unsigned glyph, std::int32_t flags)
{
    static const auto function = real<int (*)(void *, unsigned, std::int32_t)>("FT_Load_Glyph");
    return timed("FT_Load_Glyph", function, face, glyph, flags);
}

int FT_Render_Glyph(void *slot, int mode)
{
    static const auto function = real<int (*)(void *, int)>("FT_Render_Glyph");
    return timed("FT_Render_Glyph", function, slot, mode);
}

int hb_shape_full(void *font, void *buffer, const void *features, unsigned count,
                  const char *const *shapers)
{
    using Shape = int (*)(void *, void *, const void *, unsigned, const char *const *);
    static const auto function = real<Shape>("hb_shape_full");
    return timed("hb_shape_full", function, font, buffer, features, count, shapers);
}

// The toolkit's steps, by their mangled names. The application object, as a complete object and
// as the base of the program's own.
using Construct = void (*)(void *, int &, char **, int);

void _ZN12QApplicationC1ERiPPci(void *self, int &argc, char **argv, int flags)
{
    static const auto function = real<Construct>("_ZN12QApplicationC1ERiPPci");
    timed("QApplication", function, self, std::ref(argc), argv, flags);
}

void _ZN12QApplicationC2ERiPPci(void *self, int &argc, char **argv, int flags)
{
    static const auto function = real<Construct>("_ZN12QApplicationC2ERiPPci");
    timed("QApplication", function, self, std::ref(argc), argv, flags);
}

bool _ZN11QTranslator4loadERK7QStringS2_S2_S2_(void *self, const void *a, const void *b,
                                               const void *c, const void *d)
{
    using Load = bool (*)(void *, const void *, const void *, const void *, const void *);
    static const auto function = real<Load>("_ZN11QTranslator4loadERK7QStringS2_S2_S2_");
    return timed("QTranslator::load", function, self, a, b, c, d);
}

bool _ZN16QCoreApplication17installTranslatorEP11QTranslator(void *translator)
{
    static const auto function =
        real<bool (*)(void *)>("_ZN16QCoreApplication17installTranslatorEP11QTranslator");
    return timed("installTranslator", function, translator);
}

void _ZN15QGuiApplication13setWindowIconERK5QIcon(const void *icon)
{
    static const auto function =
        real<void (*)(const void *)>("_ZN15QGuiApplication13setWindowIconERK5QIcon");
    timed("setWindowIcon", function, icon);
}

void _ZN11QAccessible14installFactoryEPFP20QAccessibleInterfaceRK7QStringP7QObjectE(void *factory)
{
    static const auto function = real<void (*)(void *)>(
        "_ZN11QAccessible14installFactoryEPFP20QAccessibleInterfaceRK7QStringP7QObjectE");
    timed("QAccessible::installFactory", function, factory);
}

// What Qt's accessibility bridge asks for first: the session bus.
void *_ZN15QDBusConnection10sessionBusEv(void *result)
{
    static const auto function = real<void *(*)(void *)>("_ZN15QDBusConnection10sessionBusEv");
    return timed("session-bus", function, result);
}

// The first window: a screen's dialog, or the bare window's widget.
void _ZN7QDialogC2EP7QWidget6QFlagsIN2Qt10WindowTypeEE(void *self, void *parent, int flags)
{
    static const auto function =
        real<void (*)(void *, void *, int)>("_ZN7QDialogC2EP7QWidget6QFlagsIN2Qt10WindowTypeEE");
    timed("window-made", function, self, parent, flags);
}

void _ZN7QWidgetC2EPS_6QFlagsIN2Qt10WindowTypeEE(void *self, void *parent, int flags)
{
    static const auto function =
        real<void (*)(void *, void *, int)>("_ZN7QWidgetC2EPS_6QFlagsIN2Qt10WindowTypeEE");
    timed("window-made", function, self, parent, flags);
}

void _ZN7QWidget4showEv(void *self)
{
    static const auto function = real<void (*)(void *)>("_ZN7QWidget4showEv");
    timed("show", function, self);
}

int _ZN12QApplication4execEv()
{
    static const auto function = real<int (*)()>("_ZN12QApplication4execEv");
    const std::int64_t at = now();
    stepClock().note("event-loop", at, at);
    return function();
}
}
