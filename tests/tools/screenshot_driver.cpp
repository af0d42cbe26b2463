// Writes a screenshot of each kind of screen as the window system shows it, for the README.
// Usage: screenshot_driver FOLDER [LINGER_MS], on an X display (docs/make-screenshots runs it
// under Xvfb). LINGER_MS keeps each screen up that long after its shot, for a look from outside
// such as a screen reader's.
#include "prepared_screens.h"

#include "engine/module1.h"
#include "screens/screen_set.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Shot
{
    const char *file;
    std::function<ScreenFrame &(ScreenSet &)> bringUp;
};

// A screen with one attempt of five lost, from the entry at position; the entries of before
// are loaded first, as a run passes them.
std::function<ScreenFrame &(ScreenSet &)> fromEntry(qint16 position, std::vector<double> draws,
                                                    std::vector<qint16> before = {})
{
    return [position, draws, before](ScreenSet &) -> ScreenFrame & {
        prepared::setAttempts(*run, 4);
        for (const qint16 earlier : before)
            prepared::loadEntry(*run, earlier, 0.5);
        prepared::loadEntry(*run, position, 0.5);
        return prepared::showLoaded(*run, draws);
    };
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList arguments = QApplication::arguments();
    bool lingerRead = true;
    const int lingerMs = arguments.size() == 3 ? arguments[2].toInt(&lingerRead) : 0;
    if (arguments.size() < 2 || arguments.size() > 3 || !lingerRead) {
        std::fprintf(stderr, "usage: screenshot_driver FOLDER [LINGER_MS]\n");
        return 2;
    }
    const QDir folder(arguments[1]);
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "%s: cannot make the folder\n", qPrintable(folder.path()));
        return 1;
    }

    // The options of a choice screen in an order that is not the script's own.
    const std::vector<double> fiveOfFive{0.5, 0.1, 0.9, 0.3, 0.7};
    const std::vector<Shot> shots{
        {"start.png",
         [](ScreenSet &screens) -> ScreenFrame & {
             screens.start().show();
             return screens.start();
         }},
        {"block_intro.png", fromEntry(200, {})},
        {"text_choice.png", fromEntry(55, fiveOfFive)},
        {"picture_grid_letters.png", fromEntry(130, {0.6, 0.1, 0.9, 0.4})},
        {"picture_grid_formulas.png", fromEntry(290, {0.5, 0.1, 0.9})},
        {"numeric_answer.png", fromEntry(310, {})},
        {"graph_answer.png", fromEntry(360, {0.2, 0.5}, {350})},
        {"final_passed.png", fromEntry(1001, {})},
    };

    int failures = 0;
    for (const Shot &shot : shots) {
        state() = RunState{};
        ScreenSet screens;
        ScreenFrame &screen = shot.bringUp(screens);
        const QString path = folder.filePath(QString::fromLatin1(shot.file));
        // Exposed, then a moment for the first paint to reach the display.
        const bool exposed = QTest::qWaitForWindowExposed(&screen);
        QTest::qWait(300);
        const QPixmap image = exposed ? screen.screen()->grabWindow(screen.winId()) : QPixmap();
        if (image.isNull() || !image.save(path)) {
            std::fprintf(stderr, "%s: no screenshot\n", qPrintable(path));
            ++failures;
            continue;
        }
        std::printf("%s %dx%d\n", qPrintable(path), image.width(), image.height());
        std::fflush(stdout);
        QTest::qWait(lingerMs);
    }
    return failures == 0 ? 0 : 1;
}
