#pragma once

// Helpers the screen tests share: a fresh run and screen set for every test function,
// finding controls, scripting the engine's picks, seeing which screens are up, pressing keys
// the way the window system delivers them, and watching closes and shows.

#include "engine/module1.h"
#include "screens/screen_frame.h"
#include "screens/screen_set.h"
#include "support/run_under_test.h"
#include "support/scripted_random.h"

#include <QAnyStringView>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace screen_test {

// The state of run, for a test to put the run where it needs it.
inline RunState &stateOf(RunUnderTest &run)
{
    return run.writableState();
}

// Base of a screen test: Qt Test finds these slots through the meta-object and runs them
// around every test function of the derived class, so each starts from a run of its own and
// screens no earlier test has touched. A test needing more redeclares init() and calls this.
class ScreenTest : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<RunUnderTest> run;
    std::unique_ptr<ScreenSet> screens;

    RunState &state() { return stateOf(*run); }

protected slots:
    void init()
    {
        run = std::make_unique<RunUnderTest>();
        screens = std::make_unique<ScreenSet>(*run);
    }
    void cleanup()
    {
        screens.reset();
        run.reset();
    }
};

// A control by objectName; a missing one ends the test program, since nothing after it
// could mean anything.
template <class Control>
Control *control(const QWidget &screen, QAnyStringView name,
                 Qt::FindChildOptions options = Qt::FindChildrenRecursively)
{
    auto *found = screen.findChild<Control *>(name.toString(), options);
    if (!found) {
        qFatal("%s has no control %s", qPrintable(screen.objectName()),
               qPrintable(name.toString()));
    }
    return found;
}

// Feeds random the draws by which the engine picks the pool slots picks (counted from 1) of a
// pool of poolSize, in turn.
inline void feedPicks(ScriptedRandom &random, const QList<int> &picks, int poolSize)
{
    for (const int pick : picks)
        random.feed((pick - 0.5) / poolSize);
}

// objectNames of the visible top-level windows, sorted.
inline QStringList visibleScreens()
{
    QStringList names;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            names << window->objectName();
    }
    names.sort();
    return names;
}

// Shows a screen as the pupil gets it: visible, active, with keyboard focus inside.
inline bool bringUp(QWidget &screen)
{
    screen.show();
    screen.activateWindow();
    return QTest::qWaitForWindowActive(&screen);
}

// A key through the window system, so it reaches the focused control as a real one does.
inline void pressKey(QWidget &screen, Qt::Key key)
{
    QTest::keyClick(screen.windowHandle(), key);
}

// The objectNames keyboard focus moves to on presses of Tab from where it is, in turn.
inline QStringList tabOrder(qsizetype presses)
{
    QStringList names;
    for (qsizetype i = 0; i < presses; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        names << QApplication::focusWidget()->objectName();
    }
    return names;
}

// Counts Close events and records Show events of every screen frame in the application.
class ScreenWatch final : public QObject
{
public:
    ScreenWatch() { qApp->installEventFilter(this); }
    ~ScreenWatch() override { qApp->removeEventFilter(this); }

    int closes(const QObject *screen) const { return closeCounts.value(screen); }
    QStringList shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (qobject_cast<ScreenFrame *>(watched)) {
            if (event->type() == QEvent::Close)
                ++closeCounts[watched];
            else if (event->type() == QEvent::Show)
                shown << watched->objectName();
        }
        return false;
    }

private:
    QHash<const QObject *, int> closeCounts;
};

// Runs the event loop until the program ends, with action posted as its first event.
// Returns the exit code, or -1 when the program did not end within a few seconds.
template <class Action> int runUntilExit(Action action)
{
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(-1); });
    guard.start(5000);
    QTimer::singleShot(0, qApp, [action] {
        action();
        // Under Windows' event dispatcher an exit asked for within a key click, which runs
        // events itself, left the loop waiting for the next event.
        QTimer::singleShot(0, qApp, [] {});
    });
    const int status = QApplication::exec();
    guard.stop();
    return status;
}

} // namespace screen_test
