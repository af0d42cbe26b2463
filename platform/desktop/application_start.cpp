#include "platform/desktop/application_start.h"

#include "platform/desktop/process_start.h"
#include "platform/desktop/window_placement.h"
#include "platform/desktop/window_system_choice.h"
#include "platform/desktop/window_system_start.h"

#include <QByteArrayList>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace {

void reportNoWindow(const NoWindowReason &why)
{
    std::fprintf(stderr,
                 "orvel-test: не вдається відкрити вікно, бо %s / cannot open a window: %s\n",
                 why.ukrainian.constData(), why.english.constData());
}

void printMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    std::fputs(qPrintable(qFormatLogMessage(type, context, message) + u'\n'), stderr);
}

// What the toolkit says while it starts: shown once it has started, left out when it cannot,
// where the program's one line says why instead.
QStringList &startMessages()
{
    static QStringList kept;
    return kept;
}

// Why the start failed, should the toolkit give up: the window system chosen did not start.
NoWindowReason &failedStartReason()
{
    static NoWindowReason reason = WindowSystemStart().whyNotStarted();
    return reason;
}

// The toolkit ends a start it cannot make with a fatal message, an abort and so a core dump;
// here the start ends with the plain line and status 1 instead.
void endFailedStart(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        startMessages().append(qFormatLogMessage(type, context, message));
        return;
    }
    reportNoWindow(failedStartReason());
    std::_Exit(EXIT_FAILURE);
}

// The toolkit ends the program with its own words when the display goes away; the pupil gets
// the program's one line, and status 1, instead.
void watchConnection(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (const std::optional<QByteArray> display = lostDisplay(type, message)) {
        // More than one of the toolkit's threads may find the loss; one line is said, and
        // the others wait for the end it makes.
        static std::once_flag reported;
        std::call_once(reported, [&display] {
            std::fprintf(stderr,
                         "orvel-test: з’єднання з дисплеєм «%s» втрачено / the connection to "
                         "display \"%s\" was lost\n",
                         display->constData(), display->constData());
            std::_Exit(EXIT_FAILURE);
        });
    }
    printMessage(type, context, message);
}

bool userChoosesScale()
{
    for (const char *name :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
          "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI", "QT_FONT_DPI"}) {
        if (qEnvironmentVariableIsSet(name))
            return true;
    }
    return false;
}

// The desktop's scale, or, on a monitor too small for the window at that scale, the largest
// at which the whole frame stays on it. Qt takes the scale from the display as it connects, so
// it is told beforehand: by monitor where the display names them, else as a factor on the
// desktop's own (on Windows, on each monitor's, fitted to the primary monitor's work area).
void fitScale(const std::optional<WindowSystemStart::Desktop> &desktop, QSize windowSize)
{
    if (userChoosesScale() || !desktop || desktop->scale <= 1)
        return;
    const auto fitting = [&](QSize workArea) {
        return scaleThatFits(desktop->scale, windowSize, desktop->frame, workArea);
    };
    if (desktop->monitors.empty()) {
        if (const double fits = fitting(desktop->workArea); fits < desktop->scale)
            qputenv("QT_SCALE_FACTOR", QByteArray::number(fits / desktop->scale, 'g', 8));
        return;
    }
    // Qt takes a screen's factor of 1 for none and falls back on the desktop's scale; so the
    // factors are given doubled and halved as a whole.
    QByteArrayList factors;
    bool clamped = false;
    for (const WindowSystemStart::Monitor &monitor : desktop->monitors) {
        const double fits = fitting(monitor.workArea);
        clamped = clamped || fits < desktop->scale;
        factors.append(monitor.name + '=' + QByteArray::number(2 * fits, 'g', 8));
    }
    if (clamped) {
        qputenv("QT_SCREEN_SCALE_FACTORS", factors.join(';'));
        qputenv("QT_SCALE_FACTOR", "0.5");
    }
}

// Where no window can be opened, why; otherwise the toolkit is told which window system to
// use, where the user has not named one. The start of the one chosen is kept in start until
// the toolkit has connected.
std::optional<NoWindowReason> chooseAndReady(std::unique_ptr<WindowSystemStart> &start,
                                             QSize windowSize)
{
    const SessionVariables session = SessionVariables::current();
    WindowSystem system = chooseWindowSystem(session);
    start = windowSystemStart(system);
    if (!start) {
        fitScale(desktopBeforeToolkit(), windowSize);
        return std::nullopt;
    }
    if (system == WindowSystem::None)
        return NoWindowReason{"не задано ні дисплея X, ні Wayland (змінні DISPLAY і "
                              "WAYLAND_DISPLAY порожні)",
                              "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)"};
    if (system == WindowSystem::X11) {
        if (auto why = start->whyNoWindow()) {
            // An X display named but gone, in a Wayland session: Wayland alone, then.
            const bool wayland =
                !session.waylandDisplay.isEmpty() || session.sessionType == "wayland";
            if (!session.platform.isEmpty() || !wayland)
                return why;
            system = WindowSystem::Wayland;
            start = windowSystemStart(system);
        } else {
            fitScale(start->lookAtDesktop(), windowSize);
        }
    }
    if (system == WindowSystem::Wayland) {
        if (auto why = start->whyNoWindow())
            return why;
    }
    failedStartReason() = start->whyNotStarted();
    if (session.platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", toolkitPlatform(system));
    return std::nullopt;
}

} // namespace

Application::Application(char *programName)
    : ProgramNameOnly(programName), QApplication(count, values.data())
{
    // Built in rather than read from Debian's translations at run time: the program reads no
    // files, and the texts are those of the Qt it was built with.
    if (toolkitTexts.load(QStringLiteral(":/translations/qtbase_uk.qm")))
        installTranslator(&toolkitTexts);
    // Wayland's app id, which compositors match with the menu entry.
    setDesktopFileName(QStringLiteral("orvel-test"));
}

std::unique_ptr<Application> startApplication(char *programName, QSize windowSize)
{
    readyProcess();
    std::unique_ptr<WindowSystemStart> windowSystem;
    if (const std::optional<NoWindowReason> why = chooseAndReady(windowSystem, windowSize)) {
        reportNoWindow(*why);
        return nullptr;
    }
    qInstallMessageHandler(endFailedStart);
    auto application = std::make_unique<Application>(programName);
    qInstallMessageHandler(watchConnection);
    for (const QString &message : std::exchange(startMessages(), {}))
        std::fputs(qPrintable(message + u'\n'), stderr);
    // The toolkit holds its own connection now; what the look at the window system opened may
    // go.
    return application;
}
