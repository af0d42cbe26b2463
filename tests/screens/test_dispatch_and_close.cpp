// The common frame of all eight screens, the dispatch between them, and the end of the program
// when any of them is closed.
#include "screen_test_support.h"

#include "engine/module1.h"
#include "screens/St.h"
#include "screens/Start.h"
#include "screens/Stp.h"
#include "screens/Var_1.h"
#include "screens/Var_1gr.h"
#include "screens/Var_1gr1.h"
#include "screens/Var_2.h"
#include "screens/Var_2gr.h"
#include "screens/screen_set.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyleHints>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <array>
#include <utility>

using namespace screen_test;

namespace {

// The screens made so far, by objectName.
QHash<QString, const ScreenFrame *> madeScreens(ScreenSet &screens)
{
    QHash<QString, const ScreenFrame *> made;
    for (const ScreenName name : allScreens) {
        if (const ScreenFrame *screen = screens.made(name))
            made.insert(screen->objectName(), screen);
    }
    return made;
}

QString names(const QHash<QString, const ScreenFrame *> &screens)
{
    QStringList sorted = screens.keys();
    sorted.sort();
    return sorted.join(u',');
}

void pressButton(ScreenFrame &screen)
{
    QTest::mouseClick(control<QPushButton>(screen, "Command1"), Qt::LeftButton);
}

} // namespace

class DispatchAndClose : public screen_test::ScreenTest
{
    Q_OBJECT

private slots:
    void frame_data()
    {
        QTest::addColumn<ScreenName>("name");
        QTest::addColumn<QString>("objectName");
        const std::pair<ScreenName, const char *> rows[] = {
            {ScreenName::Start, "Start"},       {ScreenName::St, "St"},
            {ScreenName::Var_1, "Var_1"},       {ScreenName::Var_2, "Var_2"},
            {ScreenName::Var_2gr, "Var_2gr"},   {ScreenName::Var_1gr, "Var_1gr"},
            {ScreenName::Var_1gr1, "Var_1gr1"}, {ScreenName::Stp, "Stp"},
        };
        for (const auto &[name, objectName] : rows)
            QTest::newRow(objectName) << name << QString::fromLatin1(objectName);
    }

    void frame()
    {
        QFETCH(ScreenName, name);
        QFETCH(QString, objectName);
        // The set hands out, and the engine knows, the screen of that name.
        ScreenFrame &screen = screens->screen(name);
        QCOMPARE(screen.objectName(), objectName);
        const auto *port = dynamic_cast<const ScreenOnFirstUse *>(run->screen(name));
        QVERIFY(port);
        QCOMPARE(port->made(), &screen);
        QCOMPARE(screen.windowTitle(), QStringLiteral("ORVEL TEST"));
        // A dialog of the program, which window managers give the focus back to.
        QCOMPARE(screen.windowType(), Qt::Dialog);
        const Qt::WindowFlags flags = screen.windowFlags();
        QVERIFY(flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowCloseButtonHint));
        for (const Qt::WindowType absent :
             {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
              Qt::WindowContextHelpButtonHint, Qt::WindowShadeButtonHint, Qt::FramelessWindowHint})
            QVERIFY2(!flags.testFlag(absent), qPrintable(QString::number(absent, 16)));
        QCOMPARE(screen.minimumSize(), QSize(861, 508));
        QCOMPARE(screen.maximumSize(), QSize(861, 508));
        QVERIFY(!screen.isModal());

        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QCOMPARE(screen.size(), QSize(861, 508));
        // The background is the button face, also where no control covers it.
        const QImage picture = screen.grab().toImage();
        const QColor face = QApplication::palette().color(QPalette::Button);
        for (const QPoint corner : {QPoint(1, 1), QPoint(859, 506)})
            QCOMPARE(picture.pixelColor(corner * picture.devicePixelRatio()), face);
    }

    void centredOnFirstShowOnly()
    {
        Start &start = screens->start();
        start.show();
        QVERIFY(QTest::qWaitForWindowExposed(&start));
        const QPoint offset =
            start.frameGeometry().center() - start.screen()->availableGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 1,
                 qPrintable(QStringLiteral("off by %1,%2").arg(offset.x()).arg(offset.y())));
        const QPoint moved = start.pos() + QPoint(40, 30);
        start.move(moved);
        start.hide();
        start.show();
        QCOMPARE(start.pos(), moved);
    }

    // Start-up makes Start alone; the engine still has a port to every screen.
    void onlyStartIsMadeAtStart()
    {
        screens->start().show();
        QCOMPARE(names(madeScreens(*screens)), QStringLiteral("Start"));
        for (const ScreenName name : allScreens) {
            const ScreenPort *port = run->screen(name);
            QVERIFY(port);
            QCOMPARE(port->state(),
                     name == ScreenName::Start ? ScreenState::Shown : ScreenState::Hidden);
        }
    }

    // Each screen is made on its first dispatch and is the same one after; hiding the
    // screens not yet made makes none of them.
    void oneScreenVisibleAfterEveryDispatch()
    {
        screens->start().show();
        QCOMPARE(visibleScreens(), QStringList{"Start"});
        QHash<QString, const ScreenFrame *> known{{QStringLiteral("Start"), &screens->start()}};
        struct Step
        {
            qint16 entry;
            qint16 kindOverride;
            const char *visible;
        };
        // Entries of the script, each screen twice in a row; kind 4 has no entry of its own
        // and takes the picture options of 130.
        const std::array steps{
            Step{10, -1, "St"},
            Step{10, -1, "St"},
            Step{55, -1, "Var_1"},
            Step{60, -1, "Var_1"},
            Step{130, -1, "Var_1gr1"},
            Step{140, -1, "Var_1gr1"},
            Step{130, PictureList, "Var_1gr"},
            Step{130, PictureList, "Var_1gr"},
            Step{310, -1, "Var_2"},
            Step{320, -1, "Var_2"},
            Step{360, -1, "Var_2gr"},
            Step{360, -1, "Var_2gr"},
            Step{200, -1, "St"},
            Step{1001, -1, "Stp"},
            Step{1001, -1, "Stp"},
        };
        run->beginRun();
        for (const Step &step : steps) {
            state().scriptPos = step.entry;
            run->advanceScript();
            if (step.kindOverride >= 0)
                state().screenKind = static_cast<ScreenKind>(step.kindOverride);
            run->showCurrentScreen();
            QVERIFY2(visibleScreens() == QStringList{step.visible},
                     qPrintable(QStringLiteral("entry %1: %2 visible")
                                    .arg(step.entry)
                                    .arg(visibleScreens().join(u','))));
            const QHash<QString, const ScreenFrame *> made = madeScreens(*screens);
            if (!known.contains(step.visible))
                known.insert(step.visible, made.value(step.visible));
            QVERIFY2(
                made == known,
                qPrintable(QStringLiteral("entry %1: %2 made").arg(step.entry).arg(names(made))));
        }
        // A kind outside the list leaves the screen on display, and hideAllScreens keeps Stp.
        state().screenKind = static_cast<ScreenKind>(6);
        run->showCurrentScreen();
        run->hideAllScreens();
        QCOMPARE(visibleScreens(), QStringList{"Stp"});
    }

    // Every choice screen arrives with the keyboard focus on its question, so that Space, or a
    // key pressed twice, can never answer at once; Enter still presses "Відповісти" where it
    // is the default.
    void choiceScreensArriveOnTheQuestion_data()
    {
        QTest::addColumn<qint16>("entry");
        QTest::addColumn<qint16>("kindOverride");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("enterAnswers");

        QTest::newRow("text choice") << qint16(55) << qint16(-1) << "Var_1" << true;
        QTest::newRow("picture grid") << qint16(130) << qint16(-1) << "Var_1gr1" << true;
        QTest::newRow("picture list") << qint16(130) << qint16(PictureList) << "Var_1gr" << false;
    }
    void choiceScreensArriveOnTheQuestion()
    {
        QFETCH(qint16, entry);
        QFETCH(qint16, kindOverride);
        QFETCH(QString, screen);
        QFETCH(bool, enterAnswers);

        run->beginRun();
        for (int arrival = 0; arrival < 2; ++arrival) {
            // The second time round, the question is asked again after a wrong answer.
            if (arrival > 0)
                run->applyAnswerOutcome(false);
            state().scriptPos = entry;
            run->advanceScript();
            if (kindOverride >= 0)
                state().screenKind = static_cast<ScreenKind>(kindOverride);
            run->showCurrentScreen();
            ScreenFrame &shown = screens->screen(kindOverride == PictureList ? ScreenName::Var_1gr
                                                 : entry == 55               ? ScreenName::Var_1
                                                               : ScreenName::Var_1gr1);
            QCOMPARE(shown.objectName(), screen);
            shown.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&shown));
            QCOMPARE(QApplication::focusWidget(), control<QWidget>(shown, "Text1"));

            auto *verdict = control<QLabel>(shown, "Label1");
            // As a pupil, not faster than a double press after the last key.
            QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval());
            pressKey(shown, Qt::Key_Space);
            QCOMPARE(verdict->text().trimmed(), QString());
            pressKey(shown, Qt::Key_Return);
            QCOMPARE(!verdict->text().trimmed().isEmpty(), enterAnswers);
            verdict->setText(QStringLiteral(" "));
            control<QPushButton>(shown, "Command1")->setEnabled(true);
        }
    }

    void closing_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("how");

        QTest::newRow("Start before the test, close box") << "start"
                                                          << "close box";
        QTest::newRow("question screen mid-test, close box") << "question"
                                                             << "close box";
        QTest::newRow("final screen, close box") << "final"
                                                 << "close box";
        QTest::newRow("final screen, its button") << "final"
                                                  << "button";
        QTest::newRow("final screen, Enter") << "final"
                                             << "Enter";
    }

    void closing()
    {
        QFETCH(QString, stage);
        QFETCH(QString, how);

        ScreenFrame *visible = &screens->start();
        QVERIFY(bringUp(*visible));
        if (stage != QLatin1String("start")) {
            // Through the block screen to the first question; Stp and Var_2 are made unseen.
            pressButton(*visible);
            pressButton(screens->st());
            visible = &screens->var1();
            screens->stp();
            screens->var2();
        }
        if (stage == QLatin1String("final")) {
            state().scriptPos = 1001;
            run->advanceScript();
            run->showCurrentScreen();
            visible = &screens->stp();
            QVERIFY(control<QTimer>(*visible, "Timer1")->isActive());
        }
        QCOMPARE(visibleScreens(), QStringList{visible->objectName()});
        QVERIFY(bringUp(*visible));
        const QHash<QString, const ScreenFrame *> madeBefore = madeScreens(*screens);
        if (stage == QLatin1String("start"))
            QCOMPARE(names(madeBefore), QStringLiteral("Start"));

        ScreenWatch watch;
        const int status = runUntilExit([visible, how] {
            if (how == QLatin1String("button"))
                pressButton(*visible);
            else if (how == QLatin1String("Enter"))
                pressKey(*visible, Qt::Key_Return);
            else
                visible->windowHandle()->close();
        });

        QCOMPARE(status, 0);
        QVERIFY(run->allScreensClosed());
        QVERIFY(visibleScreens().isEmpty());
        QVERIFY2(watch.shown.isEmpty(), qPrintable(watch.shown.join(u',')));
        // A screen never made is closed through its port and stays unmade.
        QCOMPARE(names(madeScreens(*screens)), names(madeBefore));
        for (const ScreenName name : allScreens)
            QCOMPARE(run->screen(name)->state(), ScreenState::Closed);
        for (const ScreenFrame *screen : madeBefore)
            QVERIFY2(watch.closes(screen) == 1, qPrintable(screen->objectName()));
        if (const ScreenFrame *stp = screens->made(ScreenName::Stp))
            QVERIFY(!control<QTimer>(*stp, "Timer1")->isActive());
    }
};

int main(int argc, char *argv[])
{
    // The offscreen display is 800 pixels wide by default, narrower than a screen, and a window
    // wider than its display is not centred; give it the size of a school computer's display.
    // Named relative to the working folder: Qt splits the plugin's arguments at colons, a
    // Windows drive's too.
    QTemporaryFile display(QStringLiteral("offscreen-display-XXXXXX.json"));
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && display.open()) {
        display.write(R"({"screens": [{"name": "display", "x": 0, "y": 0, "width": 1280,
                          "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        display.flush();
        const QString name = QDir::current().relativeFilePath(display.fileName());
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(name));
    }
    QApplication app(argc, argv);
    DispatchAndClose test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_dispatch_and_close.moc"
