#include "platform/desktop/application_start.h"

#include "platform/desktop/window_system_start.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

void reportNoWindow(const NoWindowReason &why)
{
    std::fprintf(stderr,
                 "orvel-test: не вдається відкрити вікно, бо %s / cannot open a window: %s\n",
                 why.ukrainian.constData(), why.english.constData());
}

// The toolkit ends a start it cannot make with a fatal message, an abort and so a core dump;
// here the start ends with the plain line and status 1 instead.
void endFailedStart(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        std::fputs(qPrintable(qFormatLogMessage(type, context, message) + u'\n'), stderr);
        return;
    }
    reportNoWindow({"графічна система не запустилася", "the windowing system did not start"});
    std::_Exit(EXIT_FAILURE);
}

} // namespace

Application::Application(char *programName)
    : ProgramNameOnly(programName), QApplication(count, values.data())
{
    // Built in rather than read from Debian's translations at run time: the program reads no
    // files, and the texts are those of the Qt it was built with.
    if (toolkitTexts.load(QStringLiteral(":/translations/qtbase_uk.qm")))
        installTranslator(&toolkitTexts);
}

std::unique_ptr<Application> startApplication(char *programName)
{
    WindowSystemStart windowSystem;
    if (const std::optional<NoWindowReason> why = windowSystem.whyNoWindow()) {
        reportNoWindow(*why);
        return nullptr;
    }
    qInstallMessageHandler(endFailedStart);
    auto application = std::make_unique<Application>(programName);
    qInstallMessageHandler(nullptr);
    // The toolkit holds its own connection now; what the look at the window system opened may
    // go.
    return application;
}
