// The two picture choice screens: drawn pictures on the boxes, the none box after them, the
// verdict, the blue highlight of the grid screen, and pictures fitted into small boxes.
#include "choice_fixture.h"
#include "screen_test_support.h"

#include "engine/choice_rules.h"
#include "engine/module1.h"
#include "pictures/picture_loading.h"
#include "platform/widgets/picture_check_box.h"
#include "screens/Var_1gr.h"
#include "screens/Var_1gr1.h"
#include "screens/screen_set.h"

#include <QAccessible>
#include <QPushButton>
#include <QTest>

using namespace choice_test;
using namespace screen_test;

namespace {

const QColor white{255, 255, 255};
const QColor blue{0, 0, 255};

// Loads a script entry and lets the engine bring up the screen of kind.
void dispatchEntry(RunUnderTest &run, qint16 position, qint16 kind)
{
    loadEntry(run, position);
    screen_test::stateOf(run).screenKind = static_cast<ScreenKind>(kind);
    run.showCurrentScreen();
}

QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// The bounding box of the dark pixels of image inside area.
QRect inkBox(const QImage &image, const QRect &area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

class PictureChoice : public ChoiceTest
{
    Q_OBJECT

private:
    ChoiceControls<PictureCheckBox> choices(qint16 kind) const
    {
        if (kind == PictureList)
            return {screens->var1gr()};
        return {screens->var1gr1()};
    }
    // Box number holds the picture of id, named for screen readers by what it shows.
    void verifyPicture(qint16 kind, int number, const QString &id) const
    {
        const auto choice = choices(kind);
        PictureCheckBox *box = choice.check(number);
        const QString where = QStringLiteral("Check%1, picture %2").arg(number).arg(id);
        QVERIFY2(box->picture().toImage() == loadPicture(id).toImage(), qPrintable(where));
        QVERIFY2(box->text().isEmpty(), qPrintable(where));
        QCOMPARE(accessibleName(box), pictureDescription(id));
        QVERIFY2(choice.shows(number), qPrintable(where));
    }
    void verifyNoneBox(qint16 kind, int number) const
    {
        const auto choice = choices(kind);
        PictureCheckBox *box = choice.check(number);
        QVERIFY(box->picture().isNull());
        QCOMPARE(box->text(), noneOptionText);
        QCOMPARE(accessibleName(box), noneOptionText);
        QVERIFY(choice.shows(number));
    }

private slots:
    // Entry 130 through the engine: kind 5 as the script names it, and kind 4, which no
    // entry names, on the list screen; the same draw shows the same and is judged the same.
    void lettersOnEitherScreen_data()
    {
        QTest::addColumn<qint16>("kind");
        QTest::addColumn<QString>("screenName");
        QTest::addColumn<bool>("enterAnswers");

        QTest::newRow("grid, kind 5") << qint16(PictureGrid) << "Var_1gr1" << true;
        QTest::newRow("list, kind 4") << qint16(PictureList) << "Var_1gr" << false;
    }
    void lettersOnEitherScreen()
    {
        QFETCH(qint16, kind);
        QFETCH(QString, screenName);
        QFETCH(bool, enterAnswers);

        feedPicks({3, 3, 1, 4, 1, 2}, 4);
        dispatchEntry(*run, 130, kind);

        QCOMPARE(visibleScreens(), QStringList{screenName});
        const QStringList shownIds{"103", "101", "104", "102"};
        for (int box = 1; box <= 4; ++box)
            verifyPicture(kind, box, shownIds[box - 1]);
        verifyNoneBox(kind, 5);
        const auto choice = choices(kind);
        QVERIFY(!choice.shows(6));
        QCOMPARE(random->left(), std::size_t{0});
        QVERIFY(!choice.command(2)->isEnabled());

        // The rounded v and the none box: correct. Enter answers only where Command1 is
        // the default button.
        choice.tick({2, 5});
        QVERIFY(bringUp(choice.screen));
        pressKey(choice.screen, Qt::Key_Return);
        QCOMPARE(choice.verdict() == right, enterAnswers);
        if (!enterAnswers)
            choice.command(1)->click();
        QCOMPARE(choice.verdict(), right);
        QCOMPARE(state().scriptPos, qint16(131));
    }

    // Entry 140 with the t (105) left out of the draw.
    void lettersWithoutTheCorrectOne_data()
    {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<bool>("expected");

        QTest::newRow("nothing") << QList<int>{} << true;
        QTest::newRow("the none box") << QList<int>{5} << true;
        QTest::newRow("a picture") << QList<int>{1} << false;
        QTest::newRow("a picture and the none box") << QList<int>{2, 5} << false;
    }
    void lettersWithoutTheCorrectOne()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(bool, expected);

        feedPicks({4, 2, 1, 3}, 5);
        dispatchEntry(*run, 140, PictureGrid);
        verifyNoneBox(PictureGrid, 5);

        const auto choice = choices(PictureGrid);
        choice.answer(ticked);
        QCOMPARE(choice.verdict(), expected ? right : wrong);
    }

    // Entry 270 after 140 through "Далі": the fourth box drops its letter for the none text
    // and the third row goes.
    void formulasAfterLetters()
    {
        feedPicks({5, 1, 2, 3}, 5);
        dispatchEntry(*run, 140, PictureGrid);
        verifyPicture(PictureGrid, 4, "103");
        const auto choice = choices(PictureGrid);
        choice.answer({1});
        QCOMPARE(choice.verdict(), right);

        state().scriptPos = 270;
        feedPicks({3, 1, 2}, 3);
        choice.command(2)->click();

        QCOMPARE(state().scriptPos, qint16(270));
        const QStringList shownIds{"113", "110", "111"};
        for (int box = 1; box <= 3; ++box)
            verifyPicture(PictureGrid, box, shownIds[box - 1]);
        verifyNoneBox(PictureGrid, 4);
        QVERIFY(!choice.shows(5));
        QVERIFY(!choice.shows(6));
        for (int box = 1; box <= 6; ++box)
            QVERIFY(!choice.check(box)->isChecked());
    }

    // Clicks on a real window: blue only on the grid screen, and only while ticked.
    void highlight_data()
    {
        QTest::addColumn<qint16>("kind");
        QTest::addColumn<QColor>("checkedColor");

        QTest::newRow("grid") << qint16(PictureGrid) << blue;
        QTest::newRow("list") << qint16(PictureList) << white;
    }
    void highlight()
    {
        QFETCH(qint16, kind);
        QFETCH(QColor, checkedColor);

        feedPicks({2, 3, 1, 4}, 4);
        dispatchEntry(*run, 130, kind);
        const auto choice = choices(kind);
        QVERIFY(bringUp(choice.screen));
        PictureCheckBox *first = choice.check(1);
        QCOMPARE(first->backgroundColor(), white);
        const QImage raised = first->grab().toImage();

        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(first->isChecked());
        QCOMPARE(first->backgroundColor(), checkedColor);
        QVERIFY2(first->grab().toImage() != raised, "a ticked box looks the same as before");
        QTest::mouseClick(first, Qt::LeftButton);
        QVERIFY(!first->isChecked());
        QCOMPARE(first->backgroundColor(), white);
        QVERIFY(first->grab().toImage() == raised);
    }

    // After a wrong answer "Далі" asks entry 130 again, drawn anew, unticked and all white:
    // the preparation's own unticking takes the highlight away.
    void reaskedQuestionComesUpUntickedAndWhite()
    {
        feedPicks({2, 3, 1, 4}, 4);
        dispatchEntry(*run, 130, PictureGrid);
        // Boxes 1 and 3 hold l and v: a wrong answer.
        const auto choice = choices(PictureGrid);
        choice.tick({1, 3, 5});
        QCOMPARE(choice.check(3)->backgroundColor(), blue);
        choice.command(1)->click();
        QCOMPARE(choice.verdict(), wrong);

        feedPicks({4, 1, 3, 2}, 4);
        choice.command(2)->click();

        verifyPicture(PictureGrid, 1, "104");
        verifyPicture(PictureGrid, 2, "101");
        for (int box = 1; box <= 6; ++box) {
            QVERIFY(!choice.check(box)->isChecked());
            QCOMPARE(choice.check(box)->backgroundColor(), white);
        }
    }

    // The pictures are larger than the list screen's boxes: their ink must show whole, in
    // its proportions, and no smaller than the box requires.
    void picturesFitTheirBoxes_data()
    {
        QTest::addColumn<qint16>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("shrunk");

        QTest::newRow("list, letter v") << qint16(PictureList) << "101" << false;
        QTest::newRow("list, fraction") << qint16(PictureList) << "114" << true;
        QTest::newRow("list, one line") << qint16(PictureList) << "113" << false;
        QTest::newRow("grid, letter l") << qint16(PictureGrid) << "102" << false;
        QTest::newRow("grid, fraction") << qint16(PictureGrid) << "110" << false;
    }
    void picturesFitTheirBoxes()
    {
        QFETCH(qint16, kind);
        QFETCH(QString, id);
        QFETCH(bool, shrunk);

        loadPool(*run, kind, {id, QStringLiteral("105")}, u"00", 2);
        feedPicks({1, 2}, 2);
        run->showCurrentScreen();

        PictureCheckBox *box = choices(kind).check(1);
        const QImage image = box->grab().toImage();
        const QRect inside = image.rect().adjusted(2, 2, -2, -2); // within the bevel
        const QRect shown = inkBox(image, inside);
        const QImage source = loadPicture(id).toImage();
        const QRect ink = inkBox(source, source.rect());

        QVERIFY(!shown.isEmpty());
        QVERIFY2(inside.adjusted(1, 1, -1, -1).contains(shown), "the ink is cut at the box edge");
        const double sourceRatio = double(ink.width()) / ink.height();
        const double shownRatio = double(shown.width()) / shown.height();
        QVERIFY2(qAbs(shownRatio - sourceRatio) / sourceRatio < 0.08,
                 qPrintable(QStringLiteral("ink %1x%2 shown as %3x%4")
                                .arg(ink.width())
                                .arg(ink.height())
                                .arg(shown.width())
                                .arg(shown.height())));
        if (shrunk) {
            QVERIFY(shown.height() < ink.height());
            QVERIFY2(shown.height() >= inside.height() - 10, "shrunk more than the box needs");
        } else {
            QVERIFY(qAbs(shown.width() - ink.width()) <= 1);
            QVERIFY(qAbs(shown.height() - ink.height()) <= 1);
        }
    }
};

QTEST_MAIN(PictureChoice)
#include "test_picture_choice.moc"
