// Whole runs of the test, from the start screen to the end of the program, through the real
// screens and the real dispatch, answered by a pupil who reads each screen: passed with up to
// four mistakes, failed on every kind of question screen, and closed in the middle; and runs
// taken with the keyboard alone.
#include "robot_pupil.h"
#include "screen_test_support.h"

#include "engine/module1.h"
#include "pictures/picture_loading.h"
#include "platform/widgets/picture_check_box.h"
#include "screens/Start.h"
#include "screens/Stp.h"
#include "screens/screen_set.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

using namespace screen_test;

namespace {

enum class Outcome { Passed, Failed, Closed };

const QString rightVerdict = QStringLiteral("Правильно");
const QString wrongVerdict = QStringLiteral("Помилка");
const QString passedTitle = QStringLiteral("Поздоровляємо, Ви пройти тест..");
const QString failedTitle = QStringLiteral("Ви не змогли пройти тест. Спробуйте ще раз");
const QString closingLine = QStringLiteral(" Повідомте результат учителю.");

// The entries in the order of a run without mistakes.
const QList<int> scriptOrder{10,  50,  55,  60,  61,  80,  82,  90,  130, 140, 200, 210, 220, 230,
                             240, 250, 260, 270, 280, 290, 300, 302, 310, 320, 330, 340, 350, 360};

QString screenOf(int entry)
{
    switch (entry) {
    case 10:
    case 200:
    case 300:
        return QStringLiteral("St");
    case 130:
    case 140:
    case 270:
    case 280:
    case 290:
        return QStringLiteral("Var_1gr1");
    case 360:
        return QStringLiteral("Var_2gr");
    default:
        return entry >= 310 ? QStringLiteral("Var_2") : QStringLiteral("Var_1");
    }
}

QString visit(int entry, const QString &screen)
{
    return QStringLiteral("%1@%2").arg(entry).arg(screen);
}

struct Plan
{
    QList<int> wrongs; // one entry per wrong answer, in any order
    int detourAt = 0;  // first visit shown on the one-column picture screen
    int closeAt = 0;   // first visit on which the pupil closes the window
    bool closeAnswered = false;
};

// The screens the pupil should meet, one per answer given (or block screen passed).
QStringList expectedVisits(const Plan &plan)
{
    QStringList visits;
    QList<int> wrongsLeft = plan.wrongs;
    int lost = 0;
    for (const int entry : scriptOrder) {
        bool firstVisit = true;
        for (;;) {
            const bool detour = firstVisit && entry == plan.detourAt;
            visits << visit(entry, detour ? QStringLiteral("Var_1gr") : screenOf(entry));
            if (firstVisit && entry == plan.closeAt)
                return visits;
            firstVisit = false;
            if (!wrongsLeft.removeOne(entry))
                break;
            if (++lost == 5)
                return visits;
        }
    }
    return visits;
}

QString attemptsLeftText(int left)
{
    const QString word = left == 5   ? QStringLiteral("спроб")
                         : left == 1 ? QStringLiteral("спроба")
                                     : QStringLiteral("спроби");
    return QStringLiteral("У Вас залишилось  %1 %2").arg(left).arg(word);
}

QList<QColor> indicatorFor(int left)
{
    QList<QColor> colours;
    for (int circle = 0; circle < 5; ++circle)
        colours << (circle < left ? QColor(0, 255, 0) : QColor(255, 0, 0));
    return colours;
}

QString labelText(const QWidget &screen, const char *name)
{
    return control<QLabel>(screen, name)->text();
}

// The answer key of the run state: whether the option a box shows is a correct one. The none
// box and empty boxes show none.
bool showsCorrectOption(const RunState &runState, const QCheckBox &box)
{
    const auto *pictureBox = qobject_cast<const PictureCheckBox *>(&box);
    for (int slot = 1; slot <= runState.poolSize; ++slot) {
        const QString &option = runState.optionTexts[std::size_t(slot)];
        const bool shows =
            pictureBox ? !pictureBox->picture().isNull() &&
                             pictureBox->picture().toImage() == loadPicture(option).toImage()
                       : box.text() == option;
        if (shows)
            return runState.optionCorrect[std::size_t(slot)] == 1;
    }
    return false;
}

// Presses Tab until target has the focus; false when a whole round does not reach it.
bool tabTo(QWidget &screen, const QWidget &target)
{
    for (int presses = 0; presses < 20 && !target.hasFocus(); ++presses)
        pressKey(screen, Qt::Key_Tab);
    return target.hasFocus();
}

} // namespace

class EndToEnd : public screen_test::ScreenTest
{
    Q_OBJECT

    RobotPupil pupil;

private slots:
    void wholeRun_data();
    void wholeRun();
    void keyboardAlone_data();
    void keyboardAlone();
};

void EndToEnd::wholeRun_data()
{
    QTest::addColumn<QList<int>>("wrongs");
    QTest::addColumn<int>("detourAt");
    QTest::addColumn<int>("closeAt");
    QTest::addColumn<bool>("closeAnswered");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("endsOn");
    QTest::addColumn<QString>("usedText");

    const auto passed = [](const char *name, QList<int> wrongs, int detourAt, const char *used) {
        QTest::newRow(name) << wrongs << detourAt << 0 << false << Outcome::Passed
                            << QStringLiteral("Var_2gr") << QString::fromUtf8(used);
    };
    passed("passed, no mistake", {}, 0, "Ви використали  1 спробу");
    passed("passed, 1 wrong on Var_1", {82}, 0, "Ви використали  2 спроби");
    passed("passed, 1 wrong on Var_1gr", {130}, 130, "Ви використали  2 спроби");
    passed("passed, 2 wrong on Var_1gr1 and Var_2, right on Var_1gr", {140, 330}, 130,
           "Ви використали  3 спроби");
    passed("passed, 2 wrong on Var_2gr", {360, 360}, 0, "Ви використали  3 спроби");
    passed("passed, 3 wrong on Var_1, Var_1gr1, Var_2gr", {50, 290, 360}, 0,
           "Ви використали  4 спроби");
    passed("passed, 3 wrong on one problem", {310, 310, 310}, 0, "Ви використали  4 спроби");
    passed("passed, 4 wrong on Var_1, Var_1gr1, Var_2, Var_2gr", {55, 270, 350, 360}, 0,
           "Ви використали  5 спроб");
    passed("passed, 4 wrong on Var_1gr, Var_1, Var_2, Var_2gr", {130, 230, 320, 360}, 130,
           "Ви використали  5 спроб");

    const auto failed = [](const char *name, QList<int> wrongs, int detourAt, const char *on) {
        QTest::newRow(name) << wrongs << detourAt << 0 << false << Outcome::Failed
                            << QString::fromUtf8(on) << QStringLiteral(" ");
    };
    failed("failed on Var_1", {60, 130, 210, 260, 302}, 0, "Var_1");
    failed("failed on Var_1gr1", {55, 61, 250, 280, 290}, 0, "Var_1gr1");
    failed("failed on Var_1gr", {50, 55, 60, 61, 130}, 130, "Var_1gr");
    failed("failed on Var_2", {340, 340, 340, 340, 340}, 0, "Var_2");
    failed("failed on Var_2gr", {82, 140, 240, 330, 360}, 0, "Var_2gr");

    const auto closed = [](const char *name, QList<int> wrongs, int detourAt, int closeAt,
                           bool answered, const char *on) {
        QTest::newRow(name) << wrongs << detourAt << closeAt << answered << Outcome::Closed
                            << QString::fromUtf8(on) << QString();
    };
    closed("closed in block 1 on Var_1", {}, 0, 80, false, "Var_1");
    closed("closed in block 1 on Var_1gr after a wrong answer", {130}, 130, 130, true, "Var_1gr");
    closed("closed on the block 2 screen", {61}, 0, 200, false, "St");
    closed("closed in block 2 on Var_1gr1 after a wrong answer", {280}, 0, 280, true, "Var_1gr1");
    closed("closed in block 3 on Var_2 after a right answer", {50}, 0, 330, true, "Var_2");
    closed("closed in block 3 on Var_2gr", {}, 0, 360, false, "Var_2gr");
}

void EndToEnd::wholeRun()
{
    QFETCH(QList<int>, wrongs);
    QFETCH(int, detourAt);
    QFETCH(int, closeAt);
    QFETCH(bool, closeAnswered);
    QFETCH(Outcome, outcome);
    QFETCH(QString, endsOn);
    QFETCH(QString, usedText);
    const Plan plan{wrongs, detourAt, closeAt, closeAnswered};

    QVERIFY(bringUp(screens->start()));
    ScreenWatch watch;
    QStringList visits;
    QString lastScreen;
    int lost = 0;
    bool detoured = false;
    bool closedByPupil = false;
    QList<int> seen;

    // The pupil closes the window the way its close box does; the program must end at once.
    const auto closeWindow = [&](QWidget &screen) {
        watch.shown.clear();
        closedByPupil = true;
        return runUntilExit([&screen] { screen.windowHandle()->close(); });
    };

    for (int step = 0; step < 100; ++step) {
        QWidget *screen = RobotPupil::visibleWindow();
        QVERIFY2(screen, qPrintable(visibleScreens().join(u',')));
        const QString name = screen->objectName();
        if (name == u"Start") {
            RobotPupil::click(*screen, "Command1");
            continue;
        }
        if (name == u"Stp")
            break;

        const std::optional<int> entry = pupil.recognise(*screen);
        QVERIFY2(entry,
                 qPrintable(name + QStringLiteral(": ") + RobotPupil::questionText(*screen)));
        if (*entry == detourAt && !detoured) {
            // No script entry names the one-column picture screen; dispatch it by hand.
            QCOMPARE(name, QStringLiteral("Var_1gr1"));
            detoured = true;
            state().screenKind = PictureList;
            run->showCurrentScreen();
            continue;
        }
        const bool firstVisit = !seen.contains(*entry);
        seen << *entry;
        visits << visit(*entry, name);
        lastScreen = name;

        if (name == u"St") {
            QCOMPARE(labelText(*screen, "Label2"),
                     *entry == 10 ? QStringLiteral(" ") : attemptsLeftText(5 - lost));
            if (*entry == closeAt) {
                QCOMPARE(closeWindow(*screen), 0);
                break;
            }
            RobotPupil::click(*screen, "Command1");
            continue;
        }

        // A question screen, just prepared.
        QCOMPARE(RobotPupil::circleColours(*screen), indicatorFor(5 - lost));
        QCOMPARE(labelText(*screen, "Label1").trimmed(), QString());
        const bool wrong = wrongs.removeOne(*entry);
        const bool closesHere = firstVisit && *entry == closeAt;
        if (closesHere && !closeAnswered) {
            QCOMPARE(closeWindow(*screen), 0);
            break;
        }
        const QString trouble =
            pupil.putAnswer(*screen, wrong ? RobotPupil::Intent::Wrong : RobotPupil::Intent::Right);
        QVERIFY2(trouble.isEmpty(), qPrintable(visits.last() + QStringLiteral(": ") + trouble));
        RobotPupil::click(*screen, "Command1");
        QVERIFY2(
            labelText(*screen, "Label1") == (wrong ? wrongVerdict : rightVerdict),
            qPrintable(visits.last() + QStringLiteral(": ") + RobotPupil::questionText(*screen)));
        lost += wrong ? 1 : 0;
        if (closesHere) {
            QCOMPARE(closeWindow(*screen), 0);
            break;
        }
        if (lost == 5)
            continue; // the final screen is up already
        RobotPupil::click(*screen, "Command2");
    }

    QCOMPARE(visits, expectedVisits(plan));
    QCOMPARE(lastScreen, endsOn);
    QVERIFY(wrongs.isEmpty());
    if (outcome == Outcome::Closed) {
        QVERIFY(closedByPupil);
        QVERIFY(run->allScreensClosed());
        QVERIFY(visibleScreens().isEmpty());
        QVERIFY2(watch.shown.isEmpty(), qPrintable(watch.shown.join(u',')));
        return;
    }

    QCOMPARE(visibleScreens(), QStringList{"Stp"});
    ScreenFrame &stp = screens->stp();
    const bool pass = outcome == Outcome::Passed;
    QCOMPARE(labelText(stp, "Label1"), pass ? passedTitle : failedTitle);
    QCOMPARE(labelText(stp, "Label2"), usedText);
    QCOMPARE(labelText(stp, "Label3"), pass ? closingLine : QStringLiteral(" "));
    QCOMPARE(control<QTimer>(stp, "Timer1")->isActive(), pass);

    // "Закінчити  тест" ends the program.
    watch.shown.clear();
    const int status = runUntilExit([&stp] { RobotPupil::click(stp, "Command1"); });
    QCOMPARE(status, 0);
    QVERIFY(run->allScreensClosed());
    QVERIFY(visibleScreens().isEmpty());
    QVERIFY(watch.shown.isEmpty());
}

void EndToEnd::keyboardAlone_data()
{
    QTest::addColumn<QList<int>>("wrongs");
    QTest::addColumn<int>("detourAt");
    QTest::addColumn<bool>("passes");

    QTest::newRow("passed, a wrong answer on each kind of question")
        << QList<int>{55, 140, 320, 360} << 0 << true;
    QTest::newRow("passed, through the one-column picture screen") << QList<int>{} << 130 << true;
    QTest::newRow("failed, one question asked five times")
        << QList<int>{50, 50, 50, 50, 50} << 0 << false;
    QTest::newRow("failed on the chart") << QList<int>{82, 270, 310, 360, 360} << 0 << false;
}

// A pupil who only has the keyboard: Enter starts the test and answers where "Відповісти" is
// the default, Space presses the block screen's button and ticks a box, Tab reaches every box,
// the answer box, "Відповісти" where Enter does not press it, and "Далі". Every key goes
// through the window system.
void EndToEnd::keyboardAlone()
{
    QFETCH(QList<int>, wrongs);
    QFETCH(int, detourAt);
    QFETCH(bool, passes);
    RunState &runState = state();

    // A pupil's desktop with a short double-click interval; the pupil waits it out on every
    // new screen, since a key pressed sooner is taken as meant for the screen before.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(100);
    const int pause = 120;

    QVERIFY(bringUp(screens->start()));
    bool detoured = false;
    int lost = 0;
    QStringList arrivalsWithoutFocus;
    for (int step = 0; step < 100; ++step) {
        QTest::qWait(pause);
        QWidget *screen = RobotPupil::visibleWindow();
        QVERIFY2(screen, qPrintable(visibleScreens().join(u',')));
        QVERIFY(QTest::qWaitForWindowActive(screen));
        const QString name = screen->objectName();
        if (QApplication::activeWindow() != screen) {
            // A screen hidden and shown again in one go stays the window system's focus
            // window but is no longer the application's active one, so no control has the
            // focus. Noted, and made active by hand so that the rest of the walk runs.
            arrivalsWithoutFocus << QStringLiteral("%1 on %2").arg(runState.scriptPos).arg(name);
            QApplication::setActiveWindow(screen);
        }
        if (name == u"Stp")
            break;
        if (name == u"Start") {
            pressKey(*screen, Qt::Key_Return);
            continue;
        }
        auto *command1 = control<QPushButton>(*screen, "Command1");
        if (name == u"St") {
            QVERIFY(command1->hasFocus());
            pressKey(*screen, Qt::Key_Space);
            continue;
        }
        const int entry = runState.scriptPos;
        if (entry == detourAt && !detoured) {
            detoured = true;
            runState.screenKind = PictureList;
            run->showCurrentScreen();
            continue;
        }

        const QString where = QStringLiteral("%1 on %2").arg(entry).arg(name);
        const bool wrong = wrongs.removeOne(entry);
        // The number screens have an answer box; the choice screens have boxes to tick.
        if (auto *answerBox = screen->findChild<QLineEdit *>(QStringLiteral("Text2"))) {
            QVERIFY2(tabTo(*screen, *answerBox), qPrintable(where));
            const int answer = int(runState.expectedAnswer) + (wrong ? 1 : 0);
            for (const QChar digit : QString::number(answer))
                QTest::keyClick(screen->windowHandle(), char(digit.unicode()));
            QCOMPARE(answerBox->text(), QString::number(answer));
        } else {
            const QList<QCheckBox *> boxes = screen->findChildren<QCheckBox *>();
            for (QCheckBox *box : boxes) {
                // A wrong answer: the first box the other way round.
                const bool tick =
                    showsCorrectOption(runState, *box) != (wrong && box == boxes.front());
                if (!tick)
                    continue;
                QVERIFY2(tabTo(*screen, *box), qPrintable(where + u' ' + box->objectName()));
                pressKey(*screen, Qt::Key_Space);
                QVERIFY2(box->isChecked(), qPrintable(where + u' ' + box->objectName()));
            }
        }

        if (command1->isDefault()) {
            pressKey(*screen, Qt::Key_Return);
        } else {
            // Without a default button Enter answers nothing; Space on "Відповісти" does.
            pressKey(*screen, Qt::Key_Return);
            QCOMPARE(labelText(*screen, "Label1").trimmed(), QString());
            QVERIFY2(tabTo(*screen, *command1), qPrintable(where));
            pressKey(*screen, Qt::Key_Space);
        }
        QVERIFY2(labelText(*screen, "Label1") == (wrong ? wrongVerdict : rightVerdict),
                 qPrintable(where));
        lost += wrong ? 1 : 0;
        if (lost == 5)
            continue; // the final screen is up already
        QVERIFY2(tabTo(*screen, *control<QPushButton>(*screen, "Command2")), qPrintable(where));
        pressKey(*screen, Qt::Key_Space);
    }

    QVERIFY(wrongs.isEmpty());
    QCOMPARE(detoured, detourAt != 0);
    QVERIFY2(arrivalsWithoutFocus.isEmpty(), qPrintable(arrivalsWithoutFocus.join(u", ")));
    QCOMPARE(visibleScreens(), QStringList{"Stp"});
    ScreenFrame &stp = screens->stp();
    QCOMPARE(labelText(stp, "Label1"), passes ? passedTitle : failedTitle);
    QVERIFY(QTest::qWaitForWindowActive(&stp));
    // Enter presses "Закінчити  тест", which ends the program.
    QCOMPARE(runUntilExit([&stp] { pressKey(stp, Qt::Key_Return); }), 0);
    QVERIFY(run->allScreensClosed());
}

QTEST_MAIN(EndToEnd)
#include "test_end_to_end.moc"
