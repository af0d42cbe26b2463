// What a screen reader finds on every screen: a Ukrainian name on every control it can reach,
// circles that tell the attempts left, pictures named by what they show, and a chart whose
// name gives nothing away.
#include "prepared_screens.h"
#include "screen_test_support.h"

#include "engine/module1.h"
#include "platform/circle_shape.h"
#include "platform/picture_box.h"
#include "platform/picture_check_box.h"
#include "platform/picture_loading.h"
#include "screens/screen_set.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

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
        if (child->isVisibleTo(&screen))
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
        QWidget &screen = prepared::bringUpState(state, *screens);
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
        QWidget &screen = prepared::bringUpState(state, *screens);
        auto *question = screen.findChild<QWidget *>(QStringLiteral("Text1"));
        QVERIFY(question);
        const QString asked = Module1::runState.questionText;
        QVERIFY(!asked.trimmed().isEmpty());
        QCOMPARE(accessibleText(question, QAccessible::Name), QStringLiteral("Питання"));
        QCOMPARE(accessibleText(question, QAccessible::Value), asked);
    }

    // The chart is named as a chart, with no number in its name or description that would
    // tell the scale or the speed.
    void chartGivesNothingAway_data() { prepared::addChartDrawRows(); }
    void chartGivesNothingAway()
    {
        QFETCH(double, chartDraw);
        QWidget &screen = prepared::showChart(chartDraw);
        auto *chart = screen.findChild<PictureBox *>(QStringLiteral("Picture1"));
        QVERIFY(chart && chart->isVisible());
        const QString name = accessibleText(chart, QAccessible::Name);
        const QString description = accessibleText(chart, QAccessible::Description);
        QVERIFY2(name.startsWith(QStringLiteral("графік")), qPrintable(name));
        const QRegularExpression digit(QStringLiteral("\\d"));
        QVERIFY2(!name.contains(digit), qPrintable(name));
        QVERIFY2(!description.contains(digit), qPrintable(description));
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
        prepared::setAttempts(quint8(left), quint8(total));
        prepared::loadEntry(310, 0);
        QWidget &screen = prepared::showLoaded({});
        const QList<CircleShape *> circles = screen.findChildren<CircleShape *>();
        QCOMPARE(circles.size(), 5);
        for (CircleShape *circle : circles)
            QCOMPARE(accessibleText(circle, QAccessible::Name).toUtf8(), name);
    }
};

QTEST_MAIN(Accessibility)
#include "test_accessibility.moc"
