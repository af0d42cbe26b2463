// The start, block and final screens: their texts from the run state, their layout, the
// blink of the closing line, their buttons and keys; and where every screen's captions stand
// in their boxes.
#include "prepared_screens.h"
#include "screen_test_support.h"

#include "engine/module1.h"
#include "screens/St.h"
#include "screens/Start.h"
#include "screens/Stp.h"
#include "screens/screen_set.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <array>
#include <cstdlib>

using namespace screen_test;

namespace {

// Expected texts are held as UTF-8 bytes and compared whole, so blanks count: the two before the 5
// here must be matched exactly, as must those at the ends of other texts.
const QByteArray startText =
    "Тест з теми 'Механічний рух. Швидкість руху'. Вам потрібно дати правильні відповіді на всі "
    "питання тесту. У випадку неправильної відповіді питання повторюється і Вам пропонується "
    "наступна спроба. Всього на проходження тесту у Вас  5 спроб.";

// Indexed by block number less one, so block 3 is blockTitles[2]. The second and third titles end
// in a blank that is part of the expected text.
const std::array<QByteArray, 3> blockTitles{
    "Блок 1. Основні поняття і визначення. Позначення фізичних величин.",
    "Блок 2. Формули. Одиниці вимірювання. ",
    "Блок 3. Розв'язування задач. ",
};

const QByteArray passedVerdict = "Поздоровляємо, Ви пройти тест..";
const QByteArray failedVerdict = "Ви не змогли пройти тест. Спробуйте ще раз";
// The leading blank belongs to the text. It is centred with the line, which the caption test
// allows for when it compares the room on both sides.
const QByteArray closingLine = " Повідомте результат учителю.";

// Looks the label up by object name and returns its text as UTF-8, so that it compares byte for
// byte with the constants above.
QByteArray textOf(const QWidget &screen, const char *label)
{
    return control<QLabel>(screen, label)->text().toUtf8();
}

// The label's text, wrapped as the label wraps it, needs no more room than the label has.
void verifyFits(const QWidget &screen, const char *name)
{
    const QLabel *label = control<QLabel>(screen, name);
    const QRect box = label->contentsRect();
    // boundingRect wraps at the width of the box but does not clip to it: text that needs one line
    // too many comes back taller than the box, and the contains check then fails. The label's own
    // alignment is passed so that the rectangle lies where the label draws it.
    const QRect needed =
        QFontMetrics(label->font())
            .boundingRect(box, int(label->alignment()) | Qt::TextWordWrap, label->text());
    QVERIFY2(box.contains(needed), qPrintable(QStringLiteral("%1.%2 needs %3x%4, has %5x%6")
                                                  .arg(screen.objectName(), name)
                                                  .arg(needed.width())
                                                  .arg(needed.height())
                                                  .arg(box.width())
                                                  .arg(box.height())));
}

// Delivers one timeout at once, without waiting for the interval. The event carries the timer's
// own id, because QTimer acts only on its own; the timer must therefore be running when this is
// called.
void tick(QTimer &timer)
{
    QTimerEvent event(timer.timerId());
    QCoreApplication::sendEvent(&timer, &event);
}

// Stands in for a question screen: records what the engine asks of it.
class RecordingPort final : public ScreenPort
{
public:
    ScreenState state() const override
    {
        return visible ? ScreenState::Shown : ScreenState::Hidden;
    }
    // Counted rather than flagged, so that a second preparation of the same question shows up as 2
    // and fails the test.
    void prepare() override { ++preparations; }
    void show() override { visible = true; }
    void hide() override { visible = false; }
    void close() override {}
    void showVerdict(bool) override {}

    int preparations = 0;
    bool visible = false;
};

} // namespace

namespace {

// The box of the pixels that differ from the label's background.
QRect inkOf(const QImage &image, QRgb background, int firstRow = 0, int rows = -1)
{
    // Starts as a null rectangle, which the union replaces with the first ink pixel. An image
    // without ink gives back the null rectangle, whose top is 0, so callers skip blank texts
    // beforehand.
    QRect ink;
    // A negative row count means down to the bottom; otherwise the band is cut at the image's
    // edge. With 20 rows, firstRow 15 and rows 11, the scan stops before row 20 and not 26.
    const int lastRow = rows < 0 ? image.height() : std::min(image.height(), firstRow + rows);
    for (int y = firstRow; y < lastRow; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Any difference from the background counts, so the pale edge pixels of smoothed
            // letters are ink too. The tolerances of the callers take this into account.
            if (image.pixel(x, y) != background)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// Counts plain spaces only, at the start of the text; a text of nothing but spaces gives its full
// length.
qsizetype leadingBlanks(const QString &text)
{
    qsizetype blanks = 0;
    while (blanks < text.size() && text.at(blanks) == u' ')
        ++blanks;
    return blanks;
}

} // namespace

// Drives the real screens through the run: a test sets the run state, has the engine show the
// matching screen or fills it directly, then reads the child controls by name. Functions ending in
// _data supply the rows for the test of the same name.
class InfoScreens : public screen_test::ScreenTest
{
    Q_OBJECT

    ScreenFrame &screenNamed(const QString &name)
    {
        // Only Start and St are matched by name; every other name gives the final screen, so a new
        // screen in the layout rows needs its own branch here.
        if (name == QLatin1String("Start"))
            return screens->start();
        if (name == QLatin1String("St"))
            return screens->st();
        return screens->stp();
    }

    void showFinalScreenPassed(quint8 attemptsLeft)
    {
        // The run is begun first and the state set after it, so that the values given here are the
        // ones showCurrentScreen works from. Callers pass at least 1 attempt; the failed ending is
        // set up separately in finalScreen.
        run->beginRun();
        state().attemptsLeft = attemptsLeft;
        state().screenKind = FinalResult;
        run->showCurrentScreen();
    }

private slots:
    // Every caption on every screen starts at the top of its box: its first line's ink begins
    // where a line set at the top of the box begins, a capital's height (or for a lower-case
    // unit an x-height) above the baseline. The captions of the start, block and final screens
    // are centred across their boxes, the others start at the left.
    void captionsStartAtTheTopOfTheirBoxes_data() { prepared::addStateRows(); }
    void captionsStartAtTheTopOfTheirBoxes()
    {
        QFETCH(int, state);
        QWidget &screen = prepared::bringUpState(state, *run, *screens);
        const bool centred = QStringList{"Start", "St", "Stp"}.contains(screen.objectName());
        for (QLabel *label : screen.findChildren<QLabel *>()) {
            const QString text = label->text();
            // A hidden label or one holding only blanks has no ink to measure, such as the
            // attempts label of block 1, whose text is a single space.
            if (!label->isVisible() || text.trimmed().isEmpty())
                continue;
            const QString where = screen.objectName() + QLatin1Char('.') + label->objectName();
            const QImage image = label->grab().toImage();
            const QRgb background = label->palette().color(QPalette::Window).rgb();
            const QFontMetrics metrics(label->font());
            const QString shown = text.trimmed();
            // The height of the first visible letter tells how far below the top of the line its
            // ink starts. Leading blanks are trimmed first, as they would otherwise be taken for
            // that letter.
            const int letterHeight =
                shown.front().isUpper() ? metrics.capHeight() : int(metrics.xHeight());
            const int inkTop = inkOf(image, background).top();
            // The baseline lies one ascent below the top of the line. With an ascent of 15 and a
            // capital of 11 rows, ink should begin near row 4, and row 5 still passes; a caption
            // centred vertically in a tall box would begin far lower.
            QVERIFY2(inkTop <= metrics.ascent() - letterHeight + 1,
                     qPrintable(where + QStringLiteral(": ink from row %1").arg(inkTop)));

            // Only a capital's height of rows is scanned from the first ink, so that the second
            // line of a wrapped caption, which may be wider or narrower, does not affect the
            // sides.
            const QRect firstLine = inkOf(image, background, inkTop, metrics.capHeight());
            const int leftRoom = firstLine.left();
            // QRect::right() is the last column inside the rectangle, hence the 1 taken off. In an
            // image 100 wide with ink in columns 10 to 89, both sides have 10 free.
            const int rightRoom = image.width() - 1 - firstLine.right();
            if (centred) {
                // Blanks at the ends of a line are centred with it, though they show no ink;
                // a wrapped caption's last blanks are not on its first line.
                const qsizetype lead = leadingBlanks(text);
                // What is left once the leading blanks and the trimmed text are taken away. For
                // the closing line this gives one leading blank and no trailing one; for the title
                // of block 3 it is the other way round.
                const qsizetype trail = text.size() - lead - shown.size();
                const bool oneLine = metrics.horizontalAdvance(text) <= label->width();
                const int blanksLeft = metrics.horizontalAdvance(text.left(lead));
                const int blanksRight = oneLine ? metrics.horizontalAdvance(text.right(trail)) : 0;
                // Each side is reduced by the width of its own blanks before comparing. If a
                // leading blank is 4 px wide, 104 px left and 100 px right count as even. A
                // difference of 3 px means the ink is at most 1.5 px off centre.
                QVERIFY2(
                    std::abs((leftRoom - blanksLeft) - (rightRoom - blanksRight)) <= 3,
                    qPrintable(
                        where +
                        QStringLiteral(": %1 px left, %2 px right").arg(leftRoom).arg(rightRoom)));
            } else {
                // Not zero, since a letter may keep a little room of its own before its first
                // stroke.
                QVERIFY2(leftRoom <= 2,
                         qPrintable(where + QStringLiteral(": %1 px left").arg(leftRoom)));
            }
        }
    }

    void layout_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<double>("points");
        QTest::addColumn<QString>("caption");

        // Geometry is in logical pixels at 15 twips each: the 1080, 720 and 10575 x 2655 twips of
        // this label become 72, 48 and 705 x 177. Rows for labels leave the caption empty because
        // layout() compares captions of buttons only.
        QTest::newRow("Start.Label1") << "Start"
                                      << "Label1" << QRect(72, 48, 705, 177) << 15.75 << QString();
        QTest::newRow("Start.Command1")
            << "Start"
            << "Command1" << QRect(192, 344, 417, 49) << 12.0 << "Розпочати тест";
        QTest::newRow("St.Label1") << "St"
                                   << "Label1" << QRect(64, 56, 729, 65) << 18.0 << QString();
        QTest::newRow("St.Label2") << "St"
                                   << "Label2" << QRect(56, 160, 737, 81) << 14.25 << QString();
        // The two blanks inside this caption, and inside that of Stp.Command1, are part of the
        // text and are compared as such.
        QTest::newRow("St.Command1")
            << "St"
            << "Command1" << QRect(224, 352, 417, 49) << 12.0 << "Продовжити  тест";
        QTest::newRow("Stp.Label1") << "Stp"
                                    << "Label1" << QRect(80, 56, 729, 65) << 18.0 << QString();
        QTest::newRow("Stp.Label2") << "Stp"
                                    << "Label2" << QRect(72, 160, 745, 81) << 14.25 << QString();
        QTest::newRow("Stp.Label3") << "Stp"
                                    << "Label3" << QRect(192, 264, 417, 57) << 14.25 << QString();
        QTest::newRow("Stp.Command1")
            << "Stp"
            << "Command1" << QRect(192, 344, 417, 49) << 12.0 << "Закінчити  тест";
    }

    void layout()
    {
        QFETCH(QString, screen);
        QFETCH(QString, control);
        QFETCH(QRect, geometry);
        QFETCH(double, points);
        QFETCH(QString, caption);

        // Only direct children are searched: geometry() is relative to the parent, so the figures
        // in the rows hold only for controls placed on the screen itself.
        const QWidget *widget =
            screen_test::control<QWidget>(screenNamed(screen), control, Qt::FindDirectChildrenOnly);
        QCOMPARE(widget->geometry(), geometry);
        QCOMPARE(widget->font().family(), QStringLiteral("Arial"));
        QCOMPARE(widget->font().pointSizeF(), points);
        QVERIFY(!widget->font().bold());
        // The font that Arial resolves to must draw Cyrillic itself, not by fallback.
        QVERIFY(QFontMetrics(widget->font()).inFontUcs4(U'Ж'));
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignTop);
            QVERIFY(label->wordWrap());
        } else {
            // Whatever is not a label is taken to be a push button, and the cast is used without a
            // check. A row for another kind of control needs a branch of its own.
            QCOMPARE(qobject_cast<const QPushButton *>(widget)->text().toUtf8(), caption.toUtf8());
        }
    }

    void startOpening()
    {
        const Start &start = screens->start();
        // Nothing is set beforehand: these are the values the start screen is found with. Position
        // 10 is also the entry of block 1 in the script, as the rows of the continue test show.
        QCOMPARE(state().attemptsTotal, 5);
        QCOMPARE(state().attemptsLeft, 5);
        QCOMPARE(state().scriptPos, 10);
        QCOMPARE(textOf(start, "Label1"), startText);
        verifyFits(start, "Label1");
        QVERIFY(control<QPushButton>(start, "Command1")->isDefault());
    }

    void startButtonOpensTheFirstBlock()
    {
        Start &start = screens->start();
        QVERIFY(bringUp(start));
        QTest::mouseClick(control<QPushButton>(start, "Command1"), Qt::LeftButton);
        QCOMPARE(visibleScreens(), QStringList{"St"});
        // Opening the block's title screen leaves the script position alone; it moves on only when
        // the button on St is pressed.
        QCOMPARE(state().scriptPos, 10);
        QCOMPARE(textOf(screens->st(), "Label1"), blockTitles[0]);
        QCOMPARE(textOf(screens->st(), "Label2"), QByteArray(" "));
    }

    void blockScreen_data()
    {
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("attemptsLeft");
        QTest::addColumn<QByteArray>("attemptsText");

        // In block 1 the attempts label stays a single blank however many are left, so all three
        // counts expect the same text.
        for (const int left : {5, 3, 1})
            QTest::addRow("block 1, %d left", left) << 1 << left << QByteArray(" ");
        // The noun changes with the number, so 5, 3 and 1 are tried to cover its three forms in
        // Ukrainian.
        QTest::newRow("block 2, 5 left") << 2 << 5 << QByteArray("У Вас залишилось  5 спроб");
        QTest::newRow("block 2, 3 left") << 2 << 3 << QByteArray("У Вас залишилось  3 спроби");
        QTest::newRow("block 2, 1 left") << 2 << 1 << QByteArray("У Вас залишилось  1 спроба");
        QTest::newRow("block 3, 5 left") << 3 << 5 << QByteArray("У Вас залишилось  5 спроб");
        QTest::newRow("block 3, 3 left") << 3 << 3 << QByteArray("У Вас залишилось  3 спроби");
        QTest::newRow("block 3, 1 left") << 3 << 1 << QByteArray("У Вас залишилось  1 спроба");
    }

    void blockScreen()
    {
        QFETCH(int, block);
        QFETCH(int, attemptsLeft);
        QFETCH(QByteArray, attemptsText);

        run->beginRun();
        // All three fields are set after beginRun and before the screen is shown, because both
        // labels are filled from them.
        state().attemptsLeft = quint8(attemptsLeft);
        state().blockNumber = qint16(block);
        state().screenKind = BlockIntro;
        run->showCurrentScreen();

        const St &st = screens->st();
        QCOMPARE(visibleScreens(), QStringList{"St"});
        QCOMPARE(textOf(st, "Label1"), blockTitles[std::size_t(block - 1)]);
        QCOMPARE(textOf(st, "Label2"), attemptsText);
        verifyFits(st, "Label1");
        verifyFits(st, "Label2");
    }

    void blockNumberOutsideTheScriptKeepsTheTitle()
    {
        St &st = screens->st();
        state().attemptsLeft = 4;
        state().blockNumber = 2;
        // St_1 fills the labels from the current state, so calling it twice shows what the second
        // call leaves untouched.
        st.St_1();
        // No title exists for block 7: Label1 must keep the title of block 2, while the attempts
        // text is still the one for 4 left.
        state().blockNumber = 7;
        st.St_1();
        QCOMPARE(textOf(st, "Label1"), blockTitles[1]);
        QCOMPARE(textOf(st, "Label2"), QByteArray("У Вас залишилось  4 спроби"));
    }

    void continueLeadsToTheBlocksFirstQuestion_data()
    {
        QTest::addColumn<int>("blockEntry");
        QTest::newRow("block 1") << 10;
        QTest::newRow("block 2") << 200;
        QTest::newRow("block 3") << 300;
    }

    void continueLeadsToTheBlocksFirstQuestion()
    {
        QFETCH(int, blockEntry);
        run->beginRun();
        // Putting the script at a block's entry and advancing it selects that block's title
        // screen, so each block can be reached without answering the questions before it.
        state().scriptPos = qint16(blockEntry);
        run->advanceScript();
        run->showCurrentScreen();
        QCOMPARE(visibleScreens(), QStringList{"St"});

        std::array<RecordingPort, 5> questions;
        const std::array names{ScreenName::Var_1, ScreenName::Var_2, ScreenName::Var_2gr,
                               ScreenName::Var_1gr, ScreenName::Var_1gr1};
        for (std::size_t i = 0; i < names.size(); ++i)
            run->registerScreen(names[i], &questions[i]);

        St &st = screens->st();
        QVERIFY(bringUp(st));
        QTest::mouseClick(control<QPushButton>(st, "Command1"), Qt::LeftButton);

        QVERIFY(state().scriptPos > blockEntry);
        QVERIFY(state().screenKind != BlockIntro);
        QVERIFY(visibleScreens().isEmpty());
        int shown = 0;
        for (const RecordingPort &question : questions) {
            // The question shown must have been prepared exactly once, and the others not at all.
            // Together with the count below, this proves that one question was chosen, whichever
            // kind the script picked.
            QCOMPARE(question.preparations, question.visible ? 1 : 0);
            shown += question.visible ? 1 : 0;
        }
        QCOMPARE(shown, 1);
        for (const ScreenName name : names)
            run->registerScreen(name, nullptr);
    }

    void finalScreen_data()
    {
        QTest::addColumn<int>("attemptsLeft");
        QTest::addColumn<QByteArray>("verdict");
        QTest::addColumn<QByteArray>("usedText");
        QTest::addColumn<QByteArray>("closing");

        // The attempt that passed counts as used, so the number is 5 - left + 1: with 5 left it is
        // 1, with 3 left it is 3, and with 1 left it is 5.
        QTest::newRow("passed, 5 left")
            << 5 << passedVerdict << QByteArray("Ви використали  1 спробу") << closingLine;
        QTest::newRow("passed, 4 left")
            << 4 << passedVerdict << QByteArray("Ви використали  2 спроби") << closingLine;
        QTest::newRow("passed, 3 left")
            << 3 << passedVerdict << QByteArray("Ви використали  3 спроби") << closingLine;
        QTest::newRow("passed, 1 left")
            << 1 << passedVerdict << QByteArray("Ви використали  5 спроб") << closingLine;
        // Without attempts left, the other two labels hold a single blank instead of a count and
        // the closing line.
        QTest::newRow("failed") << 0 << failedVerdict << QByteArray(" ") << QByteArray(" ");
    }

    void finalScreen()
    {
        QFETCH(int, attemptsLeft);
        QFETCH(QByteArray, verdict);
        QFETCH(QByteArray, usedText);
        QFETCH(QByteArray, closing);

        Stp &stp = screens->stp();
        if (attemptsLeft > 0) {
            showFinalScreenPassed(quint8(attemptsLeft));
        } else {
            // The failed path shows the screen first and fills it after.
            run->beginRun();
            state().attemptsLeft = 0;
            stp.show();
            stp.Stp_1();
        }

        QCOMPARE(visibleScreens(), QStringList{"Stp"});
        QCOMPARE(textOf(stp, "Label1"), verdict);
        QCOMPARE(textOf(stp, "Label2"), usedText);
        QCOMPARE(textOf(stp, "Label3"), closing);
        for (const char *label : {"Label1", "Label2", "Label3"})
            verifyFits(stp, label);
        const QTimer *timer = control<QTimer>(stp, "Timer1");
        // The blink runs only after a pass; a failed run has no closing line to blink.
        QCOMPARE(timer->isActive(), attemptsLeft > 0);
        // This is the delay before the first tick. The test runs no event loop after filling the
        // screen, so that tick has not yet changed the interval to 900.
        QCOMPARE(timer->interval(), 200);
        QVERIFY(control<QPushButton>(stp, "Command1")->isDefault());
    }

    void closingLineBlinks()
    {
        Stp &stp = screens->stp();
        QTimer *timer = control<QTimer>(stp, "Timer1");
        QVERIFY(!timer->isActive());
        showFinalScreenPassed(5);

        // The first tick comes by itself, 200 ms after the screen is filled, and keeps the line.
        QTRY_COMPARE_WITH_TIMEOUT(timer->interval(), 900, 2000);
        QCOMPARE(textOf(stp, "Label3"), closingLine);

        // Further ticks are sent by hand, which spares the real waits and fixes their order. Each
        // round hides the line for 220 ms and shows it for 900 ms, and the interval set by a tick
        // is how long the text it has just set will stay.
        for (int round = 0; round < 3; ++round) {
            tick(*timer);
            QVERIFY(timer->isActive());
            QCOMPARE(timer->interval(), 220);
            // While hidden, the line is two blanks, unlike the single blank of a failed run.
            QCOMPARE(textOf(stp, "Label3"), QByteArray("  "));
            tick(*timer);
            QVERIFY(timer->isActive());
            QCOMPARE(timer->interval(), 900);
            QCOMPARE(textOf(stp, "Label3"), closingLine);
        }
    }

    void escapeTabAndEnterKeepTheScreen()
    {
        Start &start = screens->start();
        QVERIFY(bringUp(start));
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Escape})
            pressKey(start, key);
        QCOMPARE(visibleScreens(), QStringList{"Start"});
        // Enter presses the default button of Start.
        pressKey(start, Qt::Key_Return);
        QCOMPARE(visibleScreens(), QStringList{"St"});

        // St has no default button: Enter does nothing, even on its focused button.
        St &st = screens->st();
        QVERIFY(bringUp(st));
        // Focus is put on the button on purpose: Enter reaching it must still not press it, or the
        // script would leave position 10.
        control<QPushButton>(st, "Command1")->setFocus();
        for (const Qt::Key key :
             {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Return})
            pressKey(st, key);
        QCOMPARE(visibleScreens(), QStringList{"St"});
        QCOMPARE(state().scriptPos, 10);

        // Hides St first, so that the screens visible afterwards come from showing the final
        // screen alone.
        run->hideAllScreens();
        showFinalScreenPassed(5);
        Stp &stp = screens->stp();
        QVERIFY(bringUp(stp));
        // Enter is left out here, since Command1 is the default button of Stp and would be
        // pressed.
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Escape})
            pressKey(stp, key);
        QCOMPARE(visibleScreens(), QStringList{"Stp"});
        // Escape must neither hide the final screen nor leave the run believing that all its
        // screens are closed.
        QVERIFY(!run->allScreensClosed());
    }
};

// The test class is declared in this source file, so the moc output has to be included after it
// for its slots to be found.
QTEST_MAIN(InfoScreens)
#include "test_info_screens.moc"
