// The question cycle the five question screens share: attempt circles, the answer outcome, the
// "Далі" handler and the keys. A test screen stands in for the real ones; the test sets its
// verdict.
#include "screen_test_support.h"

#include "engine/module1.h"
#include "platform/widgets/circle_shape.h"
#include "screens/Stp.h"
#include "screens/first_use.h"
#include "screens/question_screen.h"
#include "screens/screen_set.h"
#include "support/run_under_test.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <array>

using namespace screen_test;

namespace {

// Where the test screen's own layout puts the circles; preparation must move them.
constexpr std::array<int, 5> designedLefts{600, 1080, 1560, 2040, 2520};

// Stands in for a real question screen: it overrides the three hooks the base calls for preparing,
// reading and clearing answer controls, and each hook records when it ran, so the tests can check
// the order of steps and not just the end state.
class ScriptedQuestion final : public QuestionScreen
{
public:
    ScriptedQuestion(RunUnderTest &run, bool command1IsDefault)
        : QuestionScreen(run, designedLefts,
                         command1IsDefault ? DefaultButton::Command1 : DefaultButton::None,
                         QuestionLines::Wrapped)
    {
        // The tests expect this name in the lists from visibleScreens(), beside St and Stp.
        setObjectName(QStringLiteral("Question"));
    }

    // The verdict the run is to reach on the answer this screen gives.
    bool verdict = false;
    // Counts the requests for an answer, which shows whether a press of Command1 got through. It
    // is mutable because givenAnswer() is const.
    mutable int judged = 0;
    int resets = 0;
    int preparations = 0;
    // Stays -1 until a first preparation, so that 0 can mean "prepared with no reset before it".
    int resetsBeforePreparation = -1;
    // A sample taken inside the hook: the button is enabled again once the cycle step is over, so
    // its state during preparation can't be read afterwards.
    bool command1EnabledWhilePreparing = false;
    QString labelWhileResetting;
    qint16 scriptPosWhileResetting = -1;

protected:
    // Each call overwrites the samples, so they describe the latest preparation, while the counter
    // keeps the total.
    void prepareAnswerControls() override
    {
        ++preparations;
        resetsBeforePreparation = resets;
        command1EnabledWhilePreparing = Command1->isEnabled();
    }
    // An answer to the question on show that is right or wrong as verdict says: the boxes
    // ticked exactly as the drawn options are correct, or the expected number typed, and for a
    // wrong one the first box turned over or the number missed by one.
    Module1::Answer givenAnswer() const override
    {
        ++judged;
        const RunState &state = run.state();
        if (state.screenKind == NumericAnswer || state.screenKind == GraphAnswer) {
            // With an expected answer of 2.5, a right verdict types "2.5" and a wrong one "3.5".
            const float typed = state.expectedAnswer + (verdict ? 0 : 1);
            return QString::number(typed);
        }
        // All boxes start unticked. The loop begins at 1 because the boxes are numbered from 1,
        // and element 0 stays false.
        BoxChecks checked{};
        for (std::size_t box = 1; box < checked.size(); ++box)
            checked[box] = run.question().shownCorrect[box] == 1;
        // One box turned over is enough to spoil the answer: if options 1 and 3 are correct, the
        // screen gives only 3.
        if (!verdict)
            checked[1] = !checked[1];
        return checked;
    }
    // Copies the label and the script position as they are at the moment of the reset;
    // nextButton() uses them to prove that the label is blanked before this call and the script
    // moves on after it.
    void resetAnswerControls() override
    {
        ++resets;
        labelWhileResetting = Label1->text();
        scriptPosWhileResetting = run.state().scriptPos;
    }
};

// The screens layer's port, to a test screen made beforehand.
class QuestionPort final : public ScreenOnFirstUse
{
public:
    // Sets the base's pointer straight away, so the port starts out with its screen already made.
    explicit QuestionPort(QuestionScreen &question) : question(question) { madeScreen = &question; }
    ScreenFrame &screen() override { return question; }
    void showVerdict(bool correct) override { question.showVerdict(correct); }

private:
    // Not owned. Rig declares the question before the port, so the reference holds for the port's
    // whole life.
    QuestionScreen &question;
};

// A run with the real St and Stp around a test screen that the run knows under a question's
// name.
struct Rig
{
    // Only name and question are set here; run, screens and port come from their own initialisers,
    // in the order of declaration. Registration waits for the body, when the port is complete.
    Rig(ScreenName name, bool command1IsDefault) : name(name), question(run, command1IsDefault)
    {
        run.registerScreen(name, &port);
    }
    // Runs before any member is destroyed, so the run never keeps a pointer to a port that is
    // gone.
    ~Rig() { run.registerScreen(name, nullptr); }

    RunState &state() { return run.writableState(); }

    // Puts the run at a script entry and lets it bring up its screen.
    void dispatchEntry(qint16 position, quint8 attemptsLeft)
    {
        // The run is begun first and the attempts and position are written afterwards, so that
        // advanceScript() starts from the values the test chose.
        run.beginRun();
        state().attemptsLeft = attemptsLeft;
        state().scriptPos = position;
        run.advanceScript();
        run.showCurrentScreen();
    }

    QLabel *label() const { return control<QLabel>(question, "Label1"); }
    QPushButton *command1() const { return control<QPushButton>(question, "Command1"); }
    QPushButton *command2() const { return control<QPushButton>(question, "Command2"); }
    CircleShape *shape(int number) const
    {
        return control<CircleShape>(question, qPrintable(QStringLiteral("Shape%1").arg(number)));
    }
    // The circles as letters, Shape1 first: G green, R red, F button face.
    QString circles() const
    {
        // The face colour is read from the screen's own palette, since it depends on the style in
        // use and can't be written as a constant.
        const QColor face = question.palette().color(QPalette::Button);
        QString letters;
        for (int number = 1; number <= 5; ++number) {
            const QColor color = shape(number)->color();
            // A colour that is none of the three becomes a question mark, so a wrong colour shows
            // up in the compared string instead of passing for another state.
            letters += color == QColor(0, 255, 0)   ? u'G'
                       : color == QColor(255, 0, 0) ? u'R'
                       : color == face              ? u'F'
                                                    : u'?';
        }
        return letters;
    }

    ScreenName name;
    // The order of these members matters: screens and question are built on run, and port on
    // question. Destruction goes the other way round, so whatever is referred to outlives its
    // user.
    RunUnderTest run;
    ScreenSet screens{run};
    ScriptedQuestion question;
    QuestionPort port{question};
};

} // namespace

// Each test function builds a Rig of its own for every data row, so no attempts, positions or
// counters carry over from one row to the next.
class QuestionCycle : public QObject
{
    Q_OBJECT

private slots:
    void controls()
    {
        Rig rig(ScreenName::Var_1, true);
        // The screen has not been prepared yet, so the circles are still at the designed places,
        // given in fifteenths of a pixel: 600 / 15 = 40, 1080 / 15 = 72.
        for (int number = 1; number <= 5; ++number)
            QCOMPARE(rig.shape(number)->geometry(),
                     QRect(designedLefts[std::size_t(number - 1)] / 15, 8, 25, 25));
        QCOMPARE(rig.label()->geometry(), QRect(664, 48, 153, 25));
        QVERIFY(rig.label()->text().isEmpty());
        QCOMPARE(rig.command1()->geometry(), QRect(40, 448, 273, 49));
        QCOMPARE(rig.command2()->geometry(), QRect(496, 448, 273, 49));
        QCOMPARE(rig.command1()->text().toUtf8(), QByteArray("Відповісти"));
        QCOMPARE(rig.command2()->text().toUtf8(), QByteArray("Далі"));
        QVERIFY(rig.command1()->isEnabled());
        // Enabled here only because nothing has been prepared; attemptIndicator() checks that
        // preparation disables it.
        QVERIFY(rig.command2()->isEnabled());

        // The casts give the braced list one element type, without which the loop would not
        // compile.
        for (QWidget *widget :
             {static_cast<QWidget *>(rig.label()), static_cast<QWidget *>(rig.command1()),
              static_cast<QWidget *>(rig.command2())}) {
            QCOMPARE(widget->font().family(), QStringLiteral("Arial"));
            QCOMPARE(widget->font().pointSizeF(), 12.0);
            // One comparison covers both cases: bold for the label, not bold for the two buttons.
            QCOMPARE(widget->font().bold(), widget == rig.label());
            // family() returns the name that was asked for, even when another font is substituted,
            // so the Cyrillic glyph is checked separately.
            QVERIFY(QFontMetrics(widget->font()).inFontUcs4(U'Ж'));
        }
        // Measured in the label's own bold font, as a regular one would give a different width.
        const int verdictWidth = QFontMetrics(rig.label()->font()).horizontalAdvance("Правильно");
        QVERIFY(verdictWidth <= rig.label()->width());
    }

    void defaultButton_data()
    {
        QTest::addColumn<bool>("command1IsDefault");
        QTest::newRow("Command1 default") << true;
        QTest::newRow("no default button") << false;
    }

    void defaultButton()
    {
        QFETCH(bool, command1IsDefault);
        Rig rig(ScreenName::Var_1, command1IsDefault);
        rig.dispatchEntry(55, 5);
        QVERIFY(bringUp(rig.question));
        QVERIFY(!rig.command2()->isDefault());

        // Asking: Escape does nothing; Enter presses Command1 only where it is the default,
        // also when Command1 itself has the focus.
        pressKey(rig.question, Qt::Key_Escape);
        QCOMPARE(visibleScreens(), QStringList{"Question"});
        // With the focus here, a press that Enter should not cause would show as judged being 1 in
        // the row without a default button.
        rig.command1()->setFocus();
        pressKey(rig.question, Qt::Key_Return);
        QCOMPARE(rig.question.judged, command1IsDefault ? 1 : 0);
        // Without a default button no answer has been given, so the answered half below has
        // nothing to check.
        if (!command1IsDefault)
            return;

        // Answered: Enter presses nothing, neither the disabled Command1 nor a focused Command2.
        pressKey(rig.question, Qt::Key_Return);
        rig.command2()->setFocus();
        // Without the focus actually on Command2, the Enter presses below would prove nothing
        // about a focused button.
        QVERIFY(rig.command2()->hasFocus());
        pressKey(rig.question, Qt::Key_Return);
        pressKey(rig.question, Qt::Key_Enter);
        pressKey(rig.question, Qt::Key_Escape);
        QCOMPARE(rig.question.judged, 1);
        // Still the one preparation from dispatchEntry(): had any key pressed Command2, the
        // question would have been prepared again.
        QCOMPARE(rig.question.preparations, 1);
        QVERIFY(rig.command2()->isEnabled());
        QCOMPARE(visibleScreens(), QStringList{"Question"});
    }

    // The circles up to the total are green for attempts left and red for those used, and the rest
    // take the button face: 1 of 3 gives one green, two red, two face.
    void attemptIndicator_data()
    {
        QTest::addColumn<int>("attemptsTotal");
        QTest::addColumn<int>("attemptsLeft");
        QTest::addColumn<QString>("circles");

        QTest::newRow("5 of 5") << 5 << 5 << "GGGGG";
        QTest::newRow("4 of 5") << 5 << 4 << "GGGGR";
        QTest::newRow("3 of 5") << 5 << 3 << "GGGRR";
        QTest::newRow("2 of 5") << 5 << 2 << "GGRRR";
        QTest::newRow("1 of 5") << 5 << 1 << "GRRRR";
        // Counts outside the usual range have fixed results too: none left, or more left than the
        // total, draws all five green.
        QTest::newRow("0 of 5") << 5 << 0 << "GGGGG";
        QTest::newRow("6 of 5") << 5 << 6 << "GGGGG";
        QTest::newRow("4 of 4") << 4 << 4 << "GGGGF";
        QTest::newRow("1 of 3") << 3 << 1 << "GRRFF";
        QTest::newRow("2 of 2") << 2 << 2 << "GGFFF";
        QTest::newRow("1 of 1") << 1 << 1 << "GFFFF";
        // A total of 0 is drawn like a total of 5: three green, two red.
        QTest::newRow("3 of 0") << 0 << 3 << "GGGRR";
    }

    void attemptIndicator()
    {
        QFETCH(int, attemptsTotal);
        QFETCH(int, attemptsLeft);
        QFETCH(QString, circles);

        Rig rig(ScreenName::Var_1, true);
        // A first preparation with other counts, so that every circle has to be redrawn.
        rig.state().attemptsTotal = 2;
        rig.state().attemptsLeft = 1;
        rig.question.prepare();
        rig.state().attemptsTotal = quint8(attemptsTotal);
        rig.state().attemptsLeft = quint8(attemptsLeft);
        rig.question.prepare();

        QCOMPARE(rig.circles(), circles);
        // Circles 25 wide at steps of 32. The last ends at 792 + 25 = 817, level with the right
        // edge of the label, 664 + 153.
        const std::array lefts{664, 696, 728, 760, 792};
        for (int number = 1; number <= 5; ++number)
            QCOMPARE(rig.shape(number)->geometry(),
                     QRect(lefts[std::size_t(number - 1)], 8, 25, 25));
        QVERIFY(!rig.command2()->isEnabled());
    }

    // A right answer moves the script on by one, 55 to 56, and costs nothing. A wrong one leaves
    // the position and takes an attempt; taking the last one brings up Stp at once, without a
    // press of Command2.
    void answerOutcome_data()
    {
        QTest::addColumn<bool>("verdict");
        QTest::addColumn<int>("leftBefore");
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("scriptPos");
        QTest::addColumn<int>("leftAfter");
        QTest::addColumn<QStringList>("visible");

        QTest::newRow("correct") << true << 3 << QByteArray("Правильно") << QColor(0, 0, 255) << 56
                                 << 3 << QStringList{"Question"};
        QTest::newRow("wrong") << false << 3 << QByteArray("Помилка") << QColor(255, 0, 0) << 55
                               << 2 << QStringList{"Question"};
        QTest::newRow("last wrong") << false << 1 << QByteArray("Помилка") << QColor(255, 0, 0)
                                    << 55 << 0 << QStringList{"Stp"};
    }

    void answerOutcome()
    {
        QFETCH(bool, verdict);
        QFETCH(int, leftBefore);
        QFETCH(QByteArray, label);
        QFETCH(QColor, color);
        QFETCH(int, scriptPos);
        QFETCH(int, leftAfter);
        QFETCH(QStringList, visible);

        Rig rig(ScreenName::Var_1, true);
        rig.dispatchEntry(55, quint8(leftBefore));
        QCOMPARE(visibleScreens(), QStringList{"Question"});
        // Kept for comparison after the click: the verdict leaves the circles alone even when an
        // attempt is lost. They change at the next preparation.
        const QString circlesBefore = rig.circles();

        // Must be set before the click, because givenAnswer() reads it while the click is being
        // handled.
        rig.question.verdict = verdict;
        QTest::mouseClick(rig.command1(), Qt::LeftButton);

        QCOMPARE(rig.question.judged, 1);
        QCOMPARE(rig.label()->text().toUtf8(), label);
        QCOMPARE(rig.label()->palette().color(QPalette::WindowText), color);
        QCOMPARE(int(rig.state().scriptPos), scriptPos);
        QCOMPARE(int(rig.state().attemptsLeft), leftAfter);
        QCOMPARE(rig.circles(), circlesBefore);
        QVERIFY(!rig.command1()->isEnabled());
        QVERIFY(rig.command2()->isEnabled());
        QCOMPARE(visibleScreens(), visible);
        if (leftAfter == 0) {
            const Stp &stp = rig.screens.stp();
            QCOMPARE(control<QLabel>(stp, "Label1")->text().toUtf8(),
                     QByteArray("Ви не змогли пройти тест. Спробуйте ще раз"));
            QCOMPARE(control<QLabel>(stp, "Label2")->text(), QStringLiteral(" "));
            QCOMPARE(control<QLabel>(stp, "Label3")->text(), QStringLiteral(" "));
            QVERIFY(!control<QTimer>(stp, "Timer1")->isActive());
            // The screen is gone from view; a further press cannot cost another attempt.
            rig.question.show();
            // The answer has disabled the button, and a disabled button ignores clicks, so it is
            // enabled by force to let the press reach the handler.
            rig.command1()->setEnabled(true);
            QTest::mouseClick(rig.command1(), Qt::LeftButton);
            QCOMPARE(int(rig.state().attemptsLeft), 0);
        }
    }

    // The expected position is the one after both clicks. In the second row the verdict moves 55
    // to 56 and Command2 then runs the script on to 60.
    void nextButton_data()
    {
        QTest::addColumn<ScreenName>("name");
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("verdict");
        QTest::addColumn<int>("scriptPos");
        QTest::addColumn<QString>("visible");

        QTest::newRow("wrong: same entry again")
            << ScreenName::Var_1 << 55 << false << 55 << "Question";
        QTest::newRow("correct: next entry, same screen")
            << ScreenName::Var_1 << 55 << true << 60 << "Question";
        QTest::newRow("correct: next block") << ScreenName::Var_1gr1 << 290 << true << 300 << "St";
        QTest::newRow("correct on the last question")
            << ScreenName::Var_2gr << 360 << true << 1001 << "Stp";
    }

    void nextButton()
    {
        QFETCH(ScreenName, name);
        QFETCH(int, entry);
        QFETCH(bool, verdict);
        QFETCH(int, scriptPos);
        QFETCH(QString, visible);

        Rig rig(name, true);
        rig.dispatchEntry(qint16(entry), 5);
        QCOMPARE(visibleScreens(), QStringList{"Question"});
        rig.question.verdict = verdict;
        QTest::mouseClick(rig.command1(), Qt::LeftButton);
        // Taken between the two clicks, as the reset must still see this position and not the one
        // Command2 moves on to.
        const qint16 positionAfterVerdict = rig.state().scriptPos;
        QTest::mouseClick(rig.command2(), Qt::LeftButton);

        QCOMPARE(visibleScreens(), QStringList{visible});
        QCOMPARE(int(rig.state().scriptPos), scriptPos);
        // A single blank, not an empty string as before the first use.
        QCOMPARE(rig.label()->text(), QStringLiteral(" "));
        QCOMPARE(rig.question.resets, 1);
        QCOMPARE(rig.question.labelWhileResetting, QStringLiteral(" "));
        QCOMPARE(rig.question.scriptPosWhileResetting, positionAfterVerdict);
        QVERIFY(rig.command1()->isEnabled());
        if (visible == QLatin1String("Question")) {
            // One preparation from dispatchEntry() and one from Command2, with the reset falling
            // between them.
            QCOMPARE(rig.question.preparations, 2);
            QCOMPARE(rig.question.resetsBeforePreparation, 1);
            // Command1 is off while the new question is prepared and, as checked above, on again
            // afterwards.
            QVERIFY(!rig.question.command1EnabledWhilePreparing);
            QVERIFY(!rig.command2()->isEnabled());
            // Here the lost attempt shows: 4 of 5 left gives GGGGR, while a right answer keeps all
            // five green.
            QCOMPARE(rig.circles(), verdict ? QStringLiteral("GGGGG") : QStringLiteral("GGGGR"));
        } else if (visible == QLatin1String("Stp")) {
            QCOMPARE(control<QLabel>(rig.screens.stp(), "Label1")->text().toUtf8(),
                     QByteArray("Поздоровляємо, Ви пройти тест.."));
            QCOMPARE(control<QLabel>(rig.screens.stp(), "Label2")->text().toUtf8(),
                     QByteArray("Ви використали  1 спробу"));
        }
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(QuestionCycle)
#include "test_question_cycle.moc"
