// What a screen reader and a keyboard user find on every screen: a Ukrainian name on every
// control it can reach, circles that tell the attempts left, pictures named by what they show,
// a chart described as a sighted pupil reads it, Tab in each screen's focus order, rectangles that
// take the click, and a plain focus frame that leaves the boxes' colours alone.
#include "prepared_screens.h"
#include "screen_test_support.h"

#include "engine/module1.h"
#include "pictures/picture_loading.h"
#include "platform/widgets/circle_shape.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/picture_check_box.h"
#include "screens/Var_2gr.h"
#include "screens/screen_set.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QFocusFrame>
#include <QLabel>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

QString accessibleText(QWidget *widget, QAccessible::Text kind)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(kind) : QString();
}

// The controls a screen reader reaches: every visible widget the screen places on itself.
// The viewport and scroll bars of a text box are the box's own parts and read with it.
QList<QWidget *> visibleControls(QWidget &screen)
{
    QList<QWidget *> controls;
    for (QWidget *child : screen.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // The focus frame is no control; assistive technology does not list it.
        if (child->isVisibleTo(&screen) && !qobject_cast<QFocusFrame *>(child))
            controls << child;
    }
    return controls;
}

// The id of the picture a box shows, or nothing.
QString pictureIdOf(const PictureCheckBox &box)
{
    const QImage shown = box.picture().toImage();
    for (int id = 101; id <= 119; ++id) {
        if (loadPicture(QString::number(id)).toImage() == shown)
            return QString::number(id);
    }
    return {};
}

QString attemptsLeftName(int left)
{
    return QStringLiteral("Залишилось спроб: ") + QString::number(left);
}

int greenCircles(const QWidget &screen)
{
    int count = 0;
    for (const CircleShape *circle : screen.findChildren<CircleShape *>()) {
        if (circle->color() == QColor(0, 255, 0))
            ++count;
    }
    return count;
}

// What the control's name must be, when the screen fixes it; an empty string when any
// non-empty name will do.
QString expectedName(QWidget &screen, QWidget *control)
{
    if (qobject_cast<CircleShape *>(control))
        return attemptsLeftName(greenCircles(screen));
    if (auto *box = qobject_cast<PictureCheckBox *>(control); box && !box->picture().isNull())
        return pictureDescription(pictureIdOf(*box));
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    const QString name = control->objectName();
    if (name == QLatin1String("Text1"))
        return QStringLiteral("Питання");
    if (name == QLatin1String("Text2"))
        return QStringLiteral("Відповідь");
    return {};
}

// The visible controls that Tab can reach.
QList<QWidget *> focusableControls(QWidget &screen)
{
    QList<QWidget *> controls;
    for (QWidget *control : visibleControls(screen)) {
        if (control->isEnabled() && (control->focusPolicy() & Qt::TabFocus))
            controls << control;
    }
    return controls;
}

// A question of entry as its kind of screen shows it, with the pool's options in slot order;
// answered (wrongly, with nothing ticked or typed) when asked.
ScreenFrame &question(RunUnderTest &run, qint16 entry, ScreenKind kind, bool answer = false)
{
    prepared::setAttempts(run, 3);
    if (kind == GraphAnswer)
        prepared::loadEntry(run, 350, 0);
    prepared::loadEntry(run, entry, 0);
    const std::vector<double> draws = kind == NumericAnswer || kind == GraphAnswer
                                          ? std::vector{0.5, 0.5}
                                          : prepared::optionDraws(run, 0);
    ScreenFrame &screen = prepared::showLoaded(run, draws, kind);
    return answer ? prepared::answered(screen) : screen;
}

struct TabCase
{
    const char *name;
    std::function<ScreenFrame &(RunUnderTest &, ScreenSet &)> bringUp;
    QStringList order;
};

const QStringList fiveOptions{"Text1", "Check1", "Check2", "Check3", "Check4", "Check5", "Check6"};
const QStringList fourOptions = fiveOptions.mid(0, 6);
const QStringList threeOptions = fiveOptions.mid(0, 5);

std::vector<TabCase> tabCases()
{
    const auto on = [](qint16 entry, ScreenKind kind, bool answer = false) {
        return [=](RunUnderTest &run, ScreenSet &) -> ScreenFrame & {
            return question(run, entry, kind, answer);
        };
    };
    return {
        {"Start",
         [](RunUnderTest &, ScreenSet &screens) -> ScreenFrame & {
             screens.start().show();
             return screens.start();
         },
         {"Command1"}},
        {"St",
         [](RunUnderTest &run, ScreenSet &) -> ScreenFrame & {
             prepared::loadEntry(run, 200, 0);
             return prepared::showLoaded(run, {});
         },
         {"Command1"}},
        {"Var_1, five options", on(50, TextChoice), fiveOptions + QStringList{"Command1"}},
        {"Var_1, four options, Check6 hidden", on(60, TextChoice),
         fourOptions + QStringList{"Command1"}},
        {"Var_1, answered", on(50, TextChoice, true), fiveOptions + QStringList{"Command2"}},
        {"Var_1gr1, four letters, Check6 hidden", on(130, PictureGrid),
         fourOptions + QStringList{"Command1"}},
        {"Var_1gr1, three formulas, third row hidden", on(270, PictureGrid),
         threeOptions + QStringList{"Command1"}},
        {"Var_1gr1, answered", on(270, PictureGrid, true), threeOptions + QStringList{"Command2"}},
        {"Var_1gr, four letters", on(130, PictureList), fourOptions + QStringList{"Command1"}},
        // The answer box first, so that the pupil types at once, then the question.
        {"Var_2", on(310, NumericAnswer), {"Text2", "Text1", "Command1"}},
        {"Var_2, answered", on(310, NumericAnswer, true), {"Text2", "Text1", "Command2"}},
        {"Var_2gr", on(360, GraphAnswer), {"Text2", "Text1", "Command1", "Picture1"}},
        {"Var_2gr, answered",
         on(360, GraphAnswer, true),
         {"Text2", "Text1", "Command2", "Picture1"}},
        {"Stp",
         [](RunUnderTest &run, ScreenSet &) -> ScreenFrame & {
             prepared::loadEntry(run, 1001, 0);
             return prepared::showLoaded(run, {});
         },
         {"Command1"}},
    };
}

void addTabCaseRows()
{
    QTest::addColumn<int>("row");
    const std::vector<TabCase> cases = tabCases();
    for (std::size_t i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << int(i);
}

bool activated(ScreenFrame &screen)
{
    screen.activateWindow();
    return QTest::qWaitForWindowActive(&screen);
}

// The focus frame's pixels: the ring one pixel outside the control, all round it.
QList<QColor> ringOutside(const QImage &shot, const QRect &control)
{
    const QRect ring = control.adjusted(-1, -1, 1, 1);
    QList<QColor> pixels;
    for (int x = ring.left(); x <= ring.right(); ++x)
        pixels << shot.pixelColor(x, ring.top()) << shot.pixelColor(x, ring.bottom());
    for (int y = ring.top(); y <= ring.bottom(); ++y)
        pixels << shot.pixelColor(ring.left(), y) << shot.pixelColor(ring.right(), y);
    return pixels;
}

bool allDark(const QList<QColor> &pixels)
{
    return std::all_of(pixels.begin(), pixels.end(),
                       [](const QColor &pixel) { return qGray(pixel.rgb()) < 64; });
}

bool noneDark(const QList<QColor> &pixels)
{
    return std::none_of(pixels.begin(), pixels.end(),
                        [](const QColor &pixel) { return qGray(pixel.rgb()) < 64; });
}

// A patch inside a picture box's bevel, clear of the picture and its caption.
QSet<QRgb> insideCorner(const QImage &shot, const QRect &box)
{
    QSet<QRgb> colours;
    for (int y = box.top() + 4; y < box.top() + 9; ++y) {
        for (int x = box.left() + 4; x < box.left() + 9; ++x)
            colours << shot.pixel(x, y);
    }
    return colours;
}

} // namespace

class Accessibility : public screen_test::ScreenTest
{
    Q_OBJECT

private slots:
    // Every screen in every state: each visible control has a name, and the one the screen
    // fixes for it.
    void everyControlIsNamed_data() { prepared::addStateRows(); }
    void everyControlIsNamed()
    {
        QFETCH(int, state);
        QWidget &screen = prepared::bringUpState(state, *run, *screens);
        QVERIFY(screen.isVisible());

        const QList<QWidget *> controls = visibleControls(screen);
        QVERIFY(controls.size() >= 2);
        for (QWidget *control : controls) {
            const QString name = accessibleText(control, QAccessible::Name);
            const QString where = screen.objectName() + QLatin1Char('.') + control->objectName();
            // A label with a blank text (the verdict before an answer, a blinking line in its
            // dark phase) shows nothing and has nothing to be read.
            if (auto *label = qobject_cast<QLabel *>(control);
                label && label->text().trimmed().isEmpty())
                continue;
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(where + QStringLiteral(" has no name")));
            if (const QString expected = expectedName(screen, control); !expected.isEmpty())
                QVERIFY2(name == expected, qPrintable(where + QStringLiteral(" is named \"") +
                                                      name + QStringLiteral("\", not \"") +
                                                      expected + QStringLiteral("\"")));
        }
    }

    // The question box reads the question after its name.
    void questionIsReadWithItsBox_data() { prepared::addStateRows(u"Var_"); }
    void questionIsReadWithItsBox()
    {
        QFETCH(int, state);
        QWidget &screen = prepared::bringUpState(state, *run, *screens);
        auto *question = screen_test::control<QWidget>(screen, "Text1");
        const QString asked = run->state().questionText;
        QVERIFY(!asked.trimmed().isEmpty());
        QCOMPARE(accessibleText(question, QAccessible::Name), QStringLiteral("Питання"));
        QCOMPARE(accessibleText(question, QAccessible::Value), asked);
    }

    // Tab runs round the visible, enabled controls in the screen's focus order; hidden boxes
    // and the disabled button are not in the round.
    void tabRunsInFocusOrder_data() { addTabCaseRows(); }
    void tabRunsInFocusOrder()
    {
        QFETCH(int, row);
        const TabCase tabCase = tabCases()[std::size_t(row)];
        ScreenFrame &screen = tabCase.bringUp(*run, *screens);
        QVERIFY(activated(screen));
        screen_test::control<QWidget>(screen, tabCase.order.back())->setFocus(Qt::TabFocusReason);
        QStringList reached;
        for (qsizetype i = 0; i < tabCase.order.size(); ++i) {
            screen_test::pressKey(screen, Qt::Key_Tab);
            reached << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(reached, tabCase.order);
        // Every focusable control is in the round.
        QCOMPARE(focusableControls(screen).size(), tabCase.order.size());
    }

    // Each control a pupil can reach reports the rectangle a click acts on: the whole control;
    // a click at its centre ticks a box. A box reports its check state, and its toggle action
    // ticks it as a click does.
    void controlsReportWhereAClickActs_data() { prepared::addStateRows(u"Var_"); }
    void controlsReportWhereAClickActs()
    {
        QFETCH(int, state);
        QWidget &screen = prepared::bringUpState(state, *run, *screens);
        for (QWidget *control : focusableControls(screen)) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY(accessible);
            const QRect reported = accessible->rect();
            QCOMPARE(reported, QRect(control->mapToGlobal(QPoint(0, 0)), control->size()));
            QVERIFY(accessible->state().focusable);

            auto *box = qobject_cast<QCheckBox *>(control);
            if (!box)
                continue;
            const QString where = control->objectName();
            QCOMPARE(accessible->role(), QAccessible::CheckBox);
            QVERIFY(accessible->state().checkable);
            QVERIFY2(!accessible->state().checked, qPrintable(where));
            QTest::mouseClick(box, Qt::LeftButton, {}, box->mapFromGlobal(reported.center()));
            QVERIFY2(box->isChecked() && accessible->state().checked, qPrintable(where));
            QAccessibleActionInterface *actions = accessible->actionInterface();
            QVERIFY(actions &&
                    actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
            actions->doAction(QAccessibleActionInterface::toggleAction());
            QVERIFY2(!box->isChecked() && !accessible->state().checked, qPrintable(where));
        }
    }

    // The chart presents itself as a chart and tells, in words, its scale and where the red
    // line ends, anew on every preparation; so a pupil who hears it can answer.
    void chartIsDescribed_data()
    {
        QTest::addColumn<double>("r1");
        QTest::addColumn<double>("r2");
        QTest::addColumn<QString>("scale");
        QTest::addColumn<QString>("end");
        QTest::newRow("small scale, 2 m/s") << 0.0 << 0.0 << "1 секунда, осі шляху — 10 метрів"
                                            << "час 5 секунд, шлях 10 метрів";
        QTest::newRow("small scale, 8 m/s") << 0.49 << 0.7 << "1 секунда, осі шляху — 10 метрів"
                                            << "час 5 секунд, шлях 40 метрів";
        QTest::newRow("large scale, 6 m/s") << 0.5 << 0.5 << "10 секунд, осі шляху — 100 метрів"
                                            << "час 50 секунд, шлях 300 метрів";
        QTest::newRow("large scale, 10 m/s") << 0.99 << 0.99 << "10 секунд, осі шляху — 100 метрів"
                                             << "час 50 секунд, шлях 500 метрів";
    }
    void chartIsDescribed()
    {
        QFETCH(double, r1);
        QFETCH(double, r2);
        QFETCH(QString, scale);
        QFETCH(QString, end);
        // A first chart on the other scale and speed, then the one of the row.
        auto &screen = static_cast<Var_2gr &>(prepared::showChart(*run, r1 < 0.5 ? 0.9 : 0.0));
        {
            ScriptedRandom random;
            random.feed({r1, r2});
            run->drawGraphProblem();
            screen.variant_2gr();
        }
        auto *chart = screen_test::control<PictureBox>(screen, "Picture1");
        QCOMPARE(accessibleText(chart, QAccessible::Name), QStringLiteral("графік руху"));
        QCOMPARE(QAccessible::queryAccessibleInterface(chart)->role(), QAccessible::Chart);
        QCOMPARE(accessibleText(chart, QAccessible::Description),
                 QStringLiteral("По горизонталі час у секундах, по вертикалі шлях у метрах. Одна "
                                "поділка осі часу — ") +
                     scale +
                     QStringLiteral(". Червона лінія починається в початку координат і "
                                    "закінчується в точці: ") +
                     end + QStringLiteral("."));
        QCOMPARE(state().expectedAnswer, float(((int(5 * r2) + 1) * 2)));
    }

    // Focus shows as a dark frame round the whole focused control, and only there; a picture
    // box keeps its own white, or on the grid the blue of a tick, under the focus.
    void focusFrameRingsTheFocusedControl_data() { addTabCaseRows(); }
    void focusFrameRingsTheFocusedControl()
    {
        QFETCH(int, row);
        const TabCase tabCase = tabCases()[std::size_t(row)];
        ScreenFrame &screen = tabCase.bringUp(*run, *screens);
        QVERIFY(activated(screen));
        const QList<QWidget *> controls = focusableControls(screen);
        for (QWidget *focused : controls) {
            // Reached by Tab, as the keyboard pupil reaches it.
            for (int presses = 0; !focused->hasFocus() && presses < 20; ++presses)
                screen_test::pressKey(screen, Qt::Key_Tab);
            QVERIFY(focused->hasFocus());
            const QImage shot = screen.grab().toImage();
            const QString where = focused->objectName();
            QVERIFY2(allDark(ringOutside(shot, focused->geometry())), qPrintable(where));
            for (QWidget *other : controls) {
                if (other != focused)
                    QVERIFY2(noneDark(ringOutside(shot, other->geometry())),
                             qPrintable(where + QStringLiteral(" and ") + other->objectName()));
            }
            auto *box = qobject_cast<PictureCheckBox *>(focused);
            if (!box)
                continue;
            QCOMPARE(insideCorner(shot, box->geometry()), QSet<QRgb>{qRgb(255, 255, 255)});
            if (screen.objectName() != QLatin1String("Var_1gr1"))
                continue;
            screen_test::pressKey(screen, Qt::Key_Space);
            QVERIFY(box->isChecked());
            QCOMPARE(insideCorner(screen.grab().toImage(), box->geometry()),
                     QSet<QRgb>{qRgb(0, 0, 255)});
            screen_test::pressKey(screen, Qt::Key_Space);
        }
    }

    // The circles say how many attempts are left, whatever was granted.
    void circlesTellAttemptsLeft_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("total");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("5 of 5") << 5 << 5 << QByteArray("Залишилось спроб: 5");
        QTest::newRow("3 of 5") << 3 << 5 << QByteArray("Залишилось спроб: 3");
        QTest::newRow("1 of 5") << 1 << 5 << QByteArray("Залишилось спроб: 1");
        QTest::newRow("2 of 3") << 2 << 3 << QByteArray("Залишилось спроб: 2");
    }
    void circlesTellAttemptsLeft()
    {
        QFETCH(int, left);
        QFETCH(int, total);
        QFETCH(QByteArray, name);
        prepared::setAttempts(*run, quint8(left), quint8(total));
        prepared::loadEntry(*run, 310, 0);
        QWidget &screen = prepared::showLoaded(*run, {});
        const QList<CircleShape *> circles = screen.findChildren<CircleShape *>();
        QCOMPARE(circles.size(), 5);
        for (CircleShape *circle : circles)
            QCOMPARE(accessibleText(circle, QAccessible::Name).toUtf8(), name);
    }
};

QTEST_MAIN(Accessibility)
#include "test_accessibility.moc"
