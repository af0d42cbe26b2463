// Times every screen transition of a whole test answered without a mistake, in process, on
// the platform that QT_QPA_PLATFORM names (offscreen, or a real X server with or without a
// window manager): from the press of the button that leads on until the next screen is
// prepared, shown and painted; a screen's first visit makes the screen. The yardstick is an
// empty window of the same size, shown and painted the same way: new (its native window made
// on the way, like a screen on its first visit) and shown again after a hide (like a screen
// that comes back).
//
//   transition_bench [RUNS]
//
// A repaint() straight after show() paints nothing here: the platform window is not exposed
// until the event loop delivers its expose. So each timing runs the event loop until the
// window has had its paint event.
#include "engine/module1.h"
#include "pictures/picture_loading.h"
#include "platform/widgets/picture_check_box.h"
#include "screens/Start.h"
#include "screens/screen_frame.h"
#include "screens/screen_set.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

constexpr QSize windowSize{861, 508};
constexpr double frameBudgetUs = 1e6 / 60;
constexpr double ratioBudget = 3;
constexpr int baselineSamples = 50;

// Notes which windows have had any of their widgets painted since the last reset.
class PaintWatch final : public QObject
{
public:
    PaintWatch() { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    void reset() { painted.clear(); }
    bool hasPainted(const QWidget *window) const { return painted.contains(window); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            painted.insert(static_cast<QWidget *>(watched)->window());
        return false;
    }

private:
    QSet<const QObject *> painted;
};

// Runs the event loop until window has been painted; the loop never waits for new events. A
// window manager may take longer to map a window than any fixed number of rounds lasts.
void untilPainted(const PaintWatch &watch, const QWidget *window)
{
    QElapsedTimer waited;
    waited.start();
    while (!watch.hasPainted(window)) {
        if (waited.hasExpired(10000))
            qFatal("%s was not painted within 10 s", qPrintable(window->objectName()));
        QCoreApplication::processEvents();
    }
}

double microseconds(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1000.0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

template <class Control> Control &control(const QWidget &screen, const QString &name)
{
    auto *found = screen.findChild<Control *>(name);
    if (!found)
        qFatal("%s has no control %s", qPrintable(screen.objectName()), qPrintable(name));
    return *found;
}

ScreenFrame *shownScreen(ScreenSet &screens)
{
    ScreenFrame *shown = nullptr;
    for (const ScreenName name : allScreens) {
        if (ScreenFrame *screen = screens.made(name); screen && screen->isVisible()) {
            if (shown)
                qFatal("%s and %s are both shown", qPrintable(shown->objectName()),
                       qPrintable(screen->objectName()));
            shown = screen;
        }
    }
    if (!shown)
        qFatal("no screen is shown");
    return shown;
}

// The pool position of the option that box shows: its caption, or its picture.
int shownOption(const RunState &run, const QCheckBox &box)
{
    const auto *pictureBox = qobject_cast<const PictureCheckBox *>(&box);
    const QImage picture = pictureBox ? pictureBox->picture().toImage() : QImage();
    for (int option = 1; option <= run.poolSize; ++option) {
        const QString &text = run.optionTexts[static_cast<std::size_t>(option)];
        if (pictureBox ? loadPicture(text).toImage() == picture : box.text() == text)
            return option;
    }
    qFatal("%s shows no option of the pool", qPrintable(box.objectName()));
}

// Gives the right answer on a question screen and presses "Відповісти".
void answerRight(const RunState &run, const ScreenFrame &screen)
{
    if (screen.objectName().startsWith(QStringLiteral("Var_1"))) {
        for (int box = 1; box <= run.shownCount; ++box) {
            auto &check = control<QCheckBox>(screen, QStringLiteral("Check%1").arg(box));
            const auto option = static_cast<std::size_t>(shownOption(run, check));
            check.setChecked(run.optionCorrect[option] != 0);
        }
    } else {
        control<QLineEdit>(screen, QStringLiteral("Text2"))
            .setText(QString::number(static_cast<double>(run.expectedAnswer), 'g', 9));
    }
    QTest::mouseClick(&control<QPushButton>(screen, QStringLiteral("Command1")), Qt::LeftButton);
    const QString verdict = control<QLabel>(screen, QStringLiteral("Label1")).text();
    if (verdict != QStringLiteral("Правильно"))
        qFatal("%s judged the right answer at entry %d as \"%s\"", qPrintable(screen.objectName()),
               run.scriptPos, qPrintable(verdict));
}

struct Transition
{
    QString from;
    QString to;
    bool firstVisit = false;
    double us = 0;
    double paintUs = 0; // the part after the press handler returned
};

// One whole run on a fresh set of screens, as main() starts it.
std::vector<Transition> wholeRun(PaintWatch &watch)
{
    Module1::Run run;
    ScreenSet screens(run);
    watch.reset();
    screens.start().show();
    untilPainted(watch, &screens.start());

    std::vector<Transition> steps;
    // A screen's first visit makes the screen and its window.
    QSet<const ScreenFrame *> visited{&screens.start()};
    for (ScreenFrame *screen = &screens.start(); screen->objectName() != QStringLiteral("Stp");) {
        if (steps.size() == 100)
            qFatal("the run does not end");
        const bool asks = screen->objectName().startsWith(QStringLiteral("Var_"));
        if (asks) {
            answerRight(run.state(), *screen);
            // The verdict is on screen before the pupil can press "Далі".
            QCoreApplication::processEvents();
        }
        auto &leadOn = control<QPushButton>(*screen, asks ? QStringLiteral("Command2")
                                                          : QStringLiteral("Command1"));

        QElapsedTimer timer;
        double handled = 0;
        // Connected after the screen's own handler, so it runs when that has returned; the
        // button's own repaint on release comes before and does not count as the new frame.
        const QMetaObject::Connection afterHandler =
            QObject::connect(&leadOn, &QAbstractButton::clicked, [&] {
                handled = microseconds(timer);
                watch.reset();
            });
        timer.start();
        QTest::mouseClick(&leadOn, Qt::LeftButton);
        QObject::disconnect(afterHandler);
        ScreenFrame *next = shownScreen(screens);
        untilPainted(watch, next);
        const double painted = microseconds(timer);
        steps.push_back({screen->objectName(), next->objectName(), !visited.contains(next), painted,
                         painted - handled});
        visited.insert(next);

        QCoreApplication::processEvents();
        screen = next;
    }
    if (run.state().attemptsLeft != run.state().attemptsTotal)
        qFatal("the run lost an attempt");
    return steps;
}

struct Baseline
{
    double firstShow = 0; // a new window
    double showAgain = 0; // the same window after a hide
};

Baseline emptyWindow(PaintWatch &watch)
{
    std::vector<double> first;
    std::vector<double> again;
    for (int sample = 0; sample < baselineSamples; ++sample) {
        QWidget window;
        window.setFixedSize(windowSize);
        for (std::vector<double> *series : {&first, &again}) {
            watch.reset();
            QElapsedTimer timer;
            timer.start();
            window.show();
            untilPainted(watch, &window);
            series->push_back(microseconds(timer));
            window.hide();
            QCoreApplication::processEvents();
        }
    }
    return {median(first), median(again)};
}

} // namespace

int main(int argc, char *argv[])
{
    // The offscreen platform cannot raise a window and says so at every show.
    static const QtMessageHandler report = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (message != QStringLiteral("This plugin does not support raise()"))
                report(type, context, message);
        });
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(2, QString::fromLocal8Bit(argv[1]).toInt()) : 20;

    PaintWatch watch;
    // Run 1 is what a pupil gets: the first use of fonts, pictures and styles is in it.
    const std::vector<Transition> firstRun = wholeRun(watch);
    std::vector<std::vector<double>> totals(firstRun.size());
    std::vector<std::vector<double>> paints(firstRun.size());
    for (int run = 1; run < runs; ++run) {
        const std::vector<Transition> steps = wholeRun(watch);
        if (steps.size() != firstRun.size())
            qFatal("run %d took %zu transitions, run 1 took %zu", run + 1, steps.size(),
                   firstRun.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            totals[i].push_back(steps[i].us);
            paints[i].push_back(steps[i].paintUs);
        }
    }
    const Baseline baseline = emptyWindow(watch);

    std::printf("Screen transitions of a whole run without mistakes, in microseconds (%s;\n"
                "run 1 in a fresh process, then median and maximum of %d more runs)\n",
                qPrintable(QGuiApplication::platformName()), runs - 1);
    std::printf("  %2s  %-8s    %-8s  %5s  %7s  %7s  %7s  %8s  %s\n", "#", "from", "to", "visit",
                "run 1", "median", "max", "painting",
                "median : empty window (new or again, as visit)");
    std::vector<double> medians;
    std::vector<double> firstRunTimes;
    double worst = 0;
    double worstRatio = 0;
    for (std::size_t i = 0; i < firstRun.size(); ++i) {
        const Transition &step = firstRun[i];
        const double typical = median(totals[i]);
        const double highest = *std::max_element(totals[i].begin(), totals[i].end());
        const double yardstick = step.firstVisit ? baseline.firstShow : baseline.showAgain;
        medians.push_back(typical);
        firstRunTimes.push_back(step.us);
        worst = std::max({worst, highest, step.us});
        worstRatio = std::max(worstRatio, typical / yardstick);
        std::printf("  %2zu  %-8s -> %-8s  %5s  %7.0f  %7.0f  %7.0f  %8.0f  %.1f\n", i + 1,
                    qPrintable(step.from), qPrintable(step.to), step.firstVisit ? "first" : "again",
                    step.us, typical, highest, median(paints[i]), typical / yardstick);
    }
    const double slowest = *std::max_element(medians.begin(), medians.end());
    std::printf("Empty %dx%d window shown and painted, median of %d: new %.0f us, shown again "
                "%.0f us\n",
                windowSize.width(), windowSize.height(), baselineSamples, baseline.firstShow,
                baseline.showAgain);
    std::printf("All %zu transitions: median %.0f us, slowest %.0f us (medians of runs 2 on)\n",
                medians.size(), median(medians), slowest);
    std::printf("  run 1: median %.0f us, slowest %.0f us; worst single transition %.0f us\n",
                median(firstRunTimes),
                *std::max_element(firstRunTimes.begin(), firstRunTimes.end()), worst);
    std::printf("  one 60 Hz frame: %.0f us\n", frameBudgetUs);
    std::printf("  median transition : empty window shown again %.1f; highest transition : its "
                "empty window %.1f (target %.0f)\n",
                median(medians) / baseline.showAgain, worstRatio, ratioBudget);
    return 0;
}
