// The text choice screen: drawn options on the boxes, the box saying none of them is right,
// the verdict over the shown options only, and long captions that wrap inside their boxes.
#include "choice_fixture.h"
#include "screen_test_support.h"

#include "engine/choice_rules.h"
#include "engine/module1.h"
#include "platform/widgets/wrapping_check_box.h"
#include "screens/Var_1.h"
#include "screens/screen_set.h"

#include <QAccessible>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace choice_test;
using namespace screen_test;

namespace {

// Box n gets option n with these picks. Tests that show fewer options take a prefix, so first(3)
// feeds 1, 2, 3 and leaves no value queued.
const QList<int> inOrder{1, 2, 3, 4, 5};

// A pool of texts "option 1".."option n"; correct holds one '0' or '1' per option.
void loadNumberedPool(RunUnderTest &run, const QString &correct, qint16 shownCount)
{
    // The pool's size comes from the length of correct, not from shownCount. With "01000" and 4
    // there are five options, of which option 2 is correct, and one stays out of the draw. Slots
    // count from 1, so the number in a text is also the number used in a pick.
    QStringList options;
    for (qsizetype slot = 1; slot <= correct.size(); ++slot)
        options << QStringLiteral("option %1").arg(slot);
    loadPool(run, TextChoice, options, correct, shownCount);
}

} // namespace

// Each test puts a question in the run's state, queues the picks and only then shows the screen,
// because showing it is what draws the options. A draw beyond the queued values throws, and a
// check that none are left catches a draw too few.
class TextChoiceScreen : public ChoiceTest
{
    Q_OBJECT

private:
    ChoiceControls<QCheckBox> choices() const { return {screens->var1()}; }
    QString optionText(int pick) const
    {
        // Picks count from 1, as the script's slots do, so the pick is the index as it stands. The
        // text is read from the current state, so after "Далі" it belongs to the new question.
        return run->state().optionTexts[static_cast<std::size_t>(pick)];
    }
    QList<int> visibleBoxes() const
    {
        // Goes through the boxes in ascending order, so the result compares directly with a sorted
        // list. A gap shows up as well as a wrong count.
        QList<int> visible;
        for (int number = 1; number <= 6; ++number) {
            if (choices().shows(number))
                visible << number;
        }
        return visible;
    }

private slots:
    // Entry 55: five of five, in the order drawn; a repeated pick is drawn again.
    void fullPoolShowsEveryOptionOnce()
    {
        loadEntry(*run, 55);
        // The second 3, the second 5 and the second 1 are rejected, so eight values give five
        // options: 3, 5, 1, 2, 4.
        feedPicks({3, 3, 5, 1, 5, 2, 1, 4}, 5);
        run->showCurrentScreen();

        Var_1 &screen = screens->var1();
        QVERIFY(screen.isVisible());
        QCOMPARE(control<QPlainTextEdit>(screen, "Text1")->toPlainText(), state().questionText);
        QVERIFY(control<QPlainTextEdit>(screen, "Text1")->isReadOnly());
        const auto choice = choices();
        const QList<int> shownPicks{3, 5, 1, 2, 4};
        for (int box = 1; box <= 5; ++box)
            QCOMPARE(choice.check(box)->text(), optionText(shownPicks[box - 1]));
        QCOMPARE(choice.check(6)->text(), noneOptionText);
        QCOMPARE(visibleBoxes(), QList<int>({1, 2, 3, 4, 5, 6}));
        // All eight values are used up. A repeat that was accepted would end the draw early and
        // leave some queued.
        QCOMPARE(random->left(), std::size_t{0});
        // The clock is mixed as many times as a value is drawn, the rejected repeats included.
        QCOMPARE(random->mixes, random->draws);
        // Going on is possible only after an answer. Until then Command1, which gives the answer,
        // is the default button.
        QVERIFY(!choice.command(2)->isEnabled());
        QVERIFY(choice.command(1)->isDefault());
    }

    // One preparation after a five-box one, on the same screen.
    void boxTable_data()
    {
        QTest::addColumn<qint16>("shownCount");
        QTest::addColumn<QStringList>("captions"); // Check1..Check5
        QTest::addColumn<QList<int>>("visible");

        // With n options shown, the none caption goes on box n + 1, and that box is the last one
        // visible. For five it is box 6, which the captions column leaves out.
        const QString none = noneOptionText;
        QTest::newRow("5") << qint16(5)
                           << QStringList{"option 1", "option 2", "option 3", "option 4",
                                          "option 5"}
                           << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::newRow("4 after 5")
            << qint16(4) << QStringList{"option 1", "option 2", "option 3", "option 4", none}
            << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("3 after 5")
            << qint16(3) << QStringList{"option 1", "option 2", "option 3", none, ""}
            << QList<int>{1, 2, 3, 4};
        QTest::newRow("2 after 5") << qint16(2) << QStringList{"option 1", "option 2", none, "", ""}
                                   << QList<int>{1, 2, 3};
    }
    void boxTable()
    {
        QFETCH(qint16, shownCount);
        QFETCH(QStringList, captions);
        QFETCH(QList<int>, visible);

        // The first draw is reversed, so box 1 holds option 5 and boxes 4 and 5 hold options 2 and
        // 1. Captions left over from it differ from the wanted ones on those boxes.
        loadNumberedPool(*run, QStringLiteral("10000"), 5);
        feedPicks({5, 4, 3, 2, 1}, 5);
        run->showCurrentScreen();

        // Only the count changes. The pool keeps its five options, which is why the picks are
        // still fed for 5.
        state().shownCount = shownCount;
        feedPicks(inOrder.first(shownCount), 5);
        run->showCurrentScreen();

        // Captions of hidden boxes are checked too: with two options shown, boxes 4 and 5 must be
        // empty and not merely out of sight.
        for (int box = 1; box <= 5; ++box)
            QCOMPARE(choices().check(box)->text(), captions[box - 1]);
        QCOMPARE(visibleBoxes(), visible);
        QCOMPARE(random->left(), std::size_t{0});
    }

    // "Далі" brings back Check3..Check5 that a shorter question hid, before the next entry
    // is prepared; the preparation itself only ever shows Check6.
    void nextQuestionAfterDali_data()
    {
        QTest::addColumn<qint16>("firstCount");
        QTest::addColumn<qint16>("nextEntry");
        QTest::addColumn<int>("noneBox");
        QTest::addColumn<QList<int>>("visible");

        // The none box is one past the options the next entry shows: 5 after four options, 6 after
        // five.
        QTest::newRow("2, then 4 of 5")
            << qint16(2) << qint16(60) << 5 << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("3, then 5 of 5")
            << qint16(3) << qint16(80) << 6 << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::newRow("5, then 4 of 5")
            << qint16(5) << qint16(60) << 5 << QList<int>{1, 2, 3, 4, 5};
    }
    void nextQuestionAfterDali()
    {
        QFETCH(qint16, firstCount);
        QFETCH(qint16, nextEntry);
        QFETCH(int, noneBox);
        QFETCH(QList<int>, visible);

        loadNumberedPool(*run, QStringLiteral("10000"), firstCount);
        feedPicks(inOrder.first(firstCount), 5);
        run->showCurrentScreen();
        const auto choice = choices();
        // Option 1 is the correct one and sits on box 1. The answer has to be right, since after a
        // wrong one "Далі" asks the same question again.
        choice.answer({1});
        QCOMPARE(choice.verdict(), right);

        // Set between the verdict and the click, so that "Далі" prepares this entry.
        state().scriptPos = nextEntry;
        // The click itself draws the options, so the picks must be queued before it. A none box of
        // 5 means four picks, 1 to 4.
        feedPicks(inOrder.first(noneBox - 1), 5);
        choice.command(2)->click();

        QCOMPARE(choice.check(noneBox)->text(), noneOptionText);
        // The box before the none box holds the last option drawn. In order, that is the option
        // with the box's own number.
        QCOMPARE(choice.check(noneBox - 1)->text(), optionText(noneBox - 1));
        QCOMPARE(visibleBoxes(), visible);
        QCOMPARE(random->left(), std::size_t{0});
    }

    void verdict_data()
    {
        // The picks are option numbers listed by box, while ticked holds box numbers. With picks
        // 3, 1, 2, 5, 4, ticking box 3 chooses option 2.
        QTest::addColumn<QList<int>>("earlierPicks"); // a five-box draw before, or none
        QTest::addColumn<QString>("correct");
        QTest::addColumn<qint16>("shownCount");
        QTest::addColumn<QList<int>>("picks");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<bool>("expected");

        const QList<int> none;
        QTest::newRow("the one correct ticked")
            << none << QStringLiteral("01000") << qint16(5) << inOrder << QList<int>{2} << true;
        QTest::newRow("and a wrong one")
            << none << QStringLiteral("01000") << qint16(5) << inOrder << QList<int>{2, 3} << false;
        // Option 2 is shown and correct, so leaving it unticked is wrong.
        QTest::newRow("nothing ticked")
            << none << QStringLiteral("01000") << qint16(5) << inOrder << none << false;
        // Options 2 and 3 land on boxes 3 and 1.
        const QList<int> shuffled{3, 1, 2, 5, 4};
        QTest::newRow("two correct, both ticked")
            << none << QStringLiteral("01100") << qint16(5) << shuffled << QList<int>{1, 3} << true;
        QTest::newRow("two correct, one ticked")
            << none << QStringLiteral("01100") << qint16(5) << shuffled << QList<int>{3} << false;
        // Ticking the none box as well does not spoil an answer that has both correct options
        // ticked.
        QTest::newRow("two correct, both and the none box")
            << none << QStringLiteral("01100") << qint16(5) << shuffled << QList<int>{1, 3, 6}
            << true;
        // Option 2 is left out of the draw.
        const QList<int> withoutTwo{4, 1, 5, 3};
        // None of options 4, 1, 5 and 3 is correct, so there is nothing to tick. The next row
        // gives the same verdict with the none box, here box 5, ticked.
        QTest::newRow("correct not shown, nothing ticked")
            << none << QStringLiteral("01000") << qint16(4) << withoutTwo << none << true;
        QTest::newRow("correct not shown, the none box")
            << none << QStringLiteral("01000") << qint16(4) << withoutTwo << QList<int>{5} << true;
        QTest::newRow("correct not shown, an option")
            << none << QStringLiteral("01000") << qint16(4) << withoutTwo << QList<int>{1} << false;
        // Boxes 4 and 5 held correct options before; they are not read for three options.
        QTest::newRow("stale flags above the shown count")
            << inOrder << QStringLiteral("00011") << qint16(3) << QList<int>{1, 2, 3} << none
            << true;
        // Box 4 held the correct option 4 in the earlier draw and is the none box now. Reading the
        // old flags of boxes 4 and 5 would demand a tick on box 5 too and make this wrong.
        QTest::newRow("stale flags, the none box ticked")
            << inOrder << QStringLiteral("00011") << qint16(3) << QList<int>{2, 3, 1}
            << QList<int>{4} << true;
    }
    void verdict()
    {
        QFETCH(QList<int>, earlierPicks);
        QFETCH(QString, correct);
        QFETCH(qint16, shownCount);
        QFETCH(QList<int>, picks);
        QFETCH(QList<int>, ticked);
        QFETCH(bool, expected);

        // The earlier question is only shown, never answered. It uses the same pool with all five
        // options, to leave correct flags behind on the upper boxes.
        if (!earlierPicks.isEmpty()) {
            loadNumberedPool(*run, correct, 5);
            feedPicks(earlierPicks, 5);
            run->showCurrentScreen();
        }
        loadNumberedPool(*run, correct, shownCount);
        feedPicks(picks, 5);
        run->showCurrentScreen();
        const auto choice = choices();
        choice.answer(ticked);

        QCOMPARE(choice.verdict(), expected ? right : wrong);
    }

    // After a wrong answer, "Далі" asks entry 55 again: drawn anew, every box unticked.
    void reaskedQuestionComesUpUnticked()
    {
        loadEntry(*run, 55);
        feedPicks(inOrder, 5);
        run->showCurrentScreen();
        const auto choice = choices();
        choice.answer({4, 5, 6});
        QCOMPARE(choice.verdict(), wrong);
        // The ticks outlast the verdict, so it is asking again that has to clear them.
        QVERIFY(choice.check(4)->isChecked());

        // Reversed, so that a new draw can be told from the old captions: box 1 now holds option
        // 5, box 2 option 4, hence 6 - box below.
        feedPicks({5, 4, 3, 2, 1}, 5);
        choice.command(2)->click();

        // A wrong answer does not move the script on.
        QCOMPARE(state().scriptPos, qint16(55));
        for (int box = 1; box <= 5; ++box)
            QCOMPARE(choice.check(box)->text(), optionText(6 - box));
        // Runs to 6 to include the none box, which was ticked as well.
        for (int box = 1; box <= 6; ++box)
            QVERIFY2(!choice.check(box)->isChecked(),
                     qPrintable(QStringLiteral("Check%1").arg(box)));
        QCOMPARE(visibleBoxes(), QList<int>({1, 2, 3, 4, 5, 6}));
        QVERIFY(choice.command(1)->isEnabled());
        QVERIFY(!choice.command(2)->isEnabled());
    }

    // The longest option of the script (entry 82, slot 6) on a real window: wrapped onto
    // lines that all stay inside the box, named for screen readers, clickable anywhere.
    void longCaptionWrapsInsideItsBox()
    {
        loadEntry(*run, 82);
        // Slot 6 is picked first so that the long option lands on box 1.
        feedPicks({6, 1, 2, 3, 4}, 7);
        run->showCurrentScreen();
        QVERIFY(bringUp(screens->var1()));

        auto *box = qobject_cast<WrappingCheckBox *>(choices().check(1));
        QVERIFY(box);
        // Pins the caption the expected two lines depend on. If the script's text changes, this
        // fails before the line count does.
        QCOMPARE(box->text().size(), 104);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), box->text());
        QCOMPARE(accessible->role(), QAccessible::CheckBox);

        // Rows of the caption area that carry dark ink, grouped into text lines.
        const QImage image = box->grab().toImage();
        const QRect caption = box->captionRect();
        int lines = 0;
        bool inLine = false;
        int lastInkColumn = -1;
        for (int y = 0; y < image.height(); ++y) {
            bool inked = false;
            // Starting at the caption's left edge keeps the box's own tick square from counting as
            // ink.
            for (int x = caption.left(); x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 100) {
                    inked = true;
                    lastInkColumn = std::max(lastInkColumn, x);
                    // Ink in the first or last row would mean that a line is cut off, so one blank
                    // row is required above and below.
                    QVERIFY2(y > 0 && y < image.height() - 1, "the caption touches the box edge");
                }
            }
            // A line is counted where an inked row follows a blank one. Rows blank, inked, inked,
            // blank, inked make two lines.
            lines += inked && !inLine ? 1 : 0;
            inLine = inked;
        }
        QCOMPARE(lines, 2);
        QVERIFY2(lastInkColumn < image.width() - 1, "the caption runs past the box");

        // The top of the box, above the first text line, toggles it too.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() * 3 / 4, 1));
        QVERIFY(box->isChecked());
    }
};

QTEST_MAIN(TextChoiceScreen)
#include "test_text_choice.moc"
