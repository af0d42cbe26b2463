// The graph screen: the chart as it lands in the drawing area for both scales and every
// speed, the re-asked question, the chart kept over a repaint, and the screen around it.
#include "screen_test_support.h"

#include "engine/module1.h"
#include "engine/text_rules.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/twips.h"
#include "screens/Var_2gr.h"
#include "screens/screen_set.h"
#include "support/scripted_random.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

using screen_test::control;

namespace {

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

bool isInk(QRgb pixel)
{
    return qGray(pixel) < 128;
}

QRect redBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isRed(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QPoint pixelOf(int xTwips, int yTwips)
{
    return twipsPoint(xTwips, yTwips);
}

// A drawing area like the chart's with one text on it, to hold the chart against.
class TextAlone
{
public:
    explicit TextAlone(const PictureBox &chart)
    {
        box.setPalette(chart.palette());
        box.setFont(chart.font());
        box.setGeometry(chart.geometry());
    }

    const QImage &draw(QPoint twips, qreal points, const QString &text)
    {
        box.clear();
        box.setFontSize(points);
        box.setTextPosition(twips);
        box.drawText(text);
        return box.surface();
    }

private:
    PictureBox box;
};

// Every ink pixel of the text drawn alone is ink on the chart as well. For texts that lines
// cross, where the chart has more ink than the text.
bool inkContained(const QImage &textAlone, const QImage &chart)
{
    for (int y = 0; y < textAlone.height(); ++y) {
        for (int x = 0; x < textAlone.width(); ++x) {
            if (isInk(textAlone.pixel(x, y)) && !isInk(chart.pixel(x, y)))
                return false;
        }
    }
    return true;
}

QImage rendered(const QFont &font, const QString &text)
{
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.drawText(10, 30, text);
    return image;
}

// An installed face in which the two texts look different, or nothing.
QString faceTellingApart(const QString &one, const QString &other)
{
    for (const QString &family : QFontDatabase::families()) {
        QFont font(family);
        font.setPointSizeF(13);
        if (rendered(font, one) != rendered(font, other))
            return family;
    }
    return {};
}

} // namespace

class GraphTest : public screen_test::ScreenTest
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void answerBoxAndFocusOrder();
    void chart_data();
    void chart();
    void pictureBoxTextStandsAtItsTopLeft();
    void captionLettersAsWritten();
    void askedAgainWithANewChart();
    void repaintShowsTheSameChart();

private:
    // The graph entry of the script, dispatched as after the question before it.
    Var_2gr &askGraphQuestion()
    {
        RunState &runState = state();
        if (runState.attemptsTotal == 0)
            run->beginRun();
        runState.scriptPos = 360;
        runState.unitText = QStringLiteral("м/с");
        run->advanceScript();
        run->showCurrentScreen();
        return screens->var2gr();
    }
    PictureBox *picture1() { return control<PictureBox>(screens->var2gr(), "Picture1"); }
    QString labelMismatch(bool large);
    void verifySpeedLine(int speed);
};

void GraphTest::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twipsGeometry");
    QTest::addColumn<qreal>("points");

    QTest::newRow("Text1") << "Text1" << QRect(480, 240, 9135, 1215) << 12.0;
    QTest::newRow("Text2") << "Text2" << QRect(480, 1700, 2400, 480) << 14.25;
    QTest::newRow("Label2") << "Label2" << QRect(2950, 1750, 870, 330) << 14.25;
    QTest::newRow("Picture1") << "Picture1" << QRect(6720, 2040, 5000, 4000) << 0.0;
    QTest::newRow("Label1") << "Label1" << QRect(9960, 720, 2295, 375) << 12.0;
    QTest::newRow("Command1") << "Command1" << QRect(600, 6720, 4095, 735) << 12.0;
    QTest::newRow("Command2") << "Command2" << QRect(7440, 6720, 4095, 735) << 12.0;
    QTest::newRow("Shape1") << "Shape1" << QRect(10080, 120, 375, 375) << 0.0;
    QTest::newRow("Shape5") << "Shape5" << QRect(12000, 120, 375, 375) << 0.0;
}

void GraphTest::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, twipsGeometry);
    QFETCH(qreal, points);

    const auto *widget = control<QWidget>(screens->var2gr(), name);
    QCOMPARE(widget->geometry(), twipsRect(twipsGeometry.x(), twipsGeometry.y(),
                                           twipsGeometry.width(), twipsGeometry.height()));
    if (points > 0)
        QCOMPARE(widget->font().pointSizeF(), points);
}

void GraphTest::answerBoxAndFocusOrder()
{
    Var_2gr &screen = screens->var2gr();
    const auto *text1 = control<QLineEdit>(screen, "Text1");
    auto *text2 = control<QLineEdit>(screen, "Text2");
    QVERIFY(text1->isReadOnly());
    QCOMPARE(text2->text(), QString());
    QCOMPARE(text2->maxLength(), 10);
    QVERIFY(text2->alignment() & Qt::AlignRight);
    QVERIFY(control<QPushButton>(screen, "Command1")->isDefault());

    screen.show();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    text2->setFocus();
    const QStringList expectedOrder{"Text1", "Command1", "Command2", "Picture1", "Text2"};
    QCOMPARE(screen_test::tabOrder(expectedOrder.size()), expectedOrder);
}

// Draws r1 and r2; c = floor(10 r1) picks the scale, d = (floor(5 r2) + 1) * 2 the speed.
void GraphTest::chart_data()
{
    QTest::addColumn<double>("r1");
    QTest::addColumn<double>("r2");
    QTest::addColumn<bool>("large");
    QTest::addColumn<int>("speed");

    QTest::newRow("small, 2 m/s") << 0.0 << 0.0 << false << 2;
    QTest::newRow("small, 4 m/s") << 0.2 << 0.2 << false << 4;
    QTest::newRow("small, 6 m/s") << 0.3 << 0.5 << false << 6;
    QTest::newRow("small, 8 m/s") << 0.45 << 0.799 << false << 8;
    QTest::newRow("c = 4, 10 m/s") << 0.4999 << 0.9999 << false << 10;
    QTest::newRow("c = 5, 2 m/s") << 0.5 << 0.1999 << true << 2;
    QTest::newRow("large, 4 m/s") << 0.6 << 0.3 << true << 4;
    QTest::newRow("large, 6 m/s") << 0.7 << 0.4 << true << 6;
    QTest::newRow("large, 8 m/s") << 0.8 << 0.6 << true << 8;
    QTest::newRow("large, 10 m/s") << 0.9999 << 0.8 << true << 10;
}

void GraphTest::chart()
{
    QFETCH(double, r1);
    QFETCH(double, r2);
    QFETCH(bool, large);
    QFETCH(int, speed);

    ScriptedRandom random;
    random.feed({r1, r2});
    Var_2gr &screen = askGraphQuestion();
    QVERIFY(screen.isVisible());
    QCOMPARE(random.mixes, 2);
    QCOMPARE(random.draws, 2);
    QCOMPARE(state().expectedAnswer, float(speed));

    verifySpeedLine(speed);
    QCOMPARE(labelMismatch(large), QString());
    // The face must have the Cyrillic letter itself, not borrow it or show a stand-in box.
    QVERIFY(QFontMetrics(picture1()->font()).inFont(QChar(u'м')));

    QCOMPARE(control<QLabel>(screen, "Label2")->text(), QStringLiteral("м/с"));
    QCOMPARE(control<QLabel>(screen, "Label2")->size(), twipsSize(870, 330));
    QCOMPARE(control<QLineEdit>(screen, "Text1")->text(),
             QStringLiteral("За графіком визначити швидкість."));
    QVERIFY(!control<QPushButton>(screen, "Command2")->isEnabled());
}

// The red line runs from the origin to (3000, e) and nowhere else.
void GraphTest::verifySpeedLine(int speed)
{
    const QImage image = picture1()->surface();
    const QPoint origin = pixelOf(500, 3500);
    const QPoint end = pixelOf(3000, 3500 - 250 * speed);
    QVERIFY(isRed(image.pixel(end)));
    // Unbroken: every column between the ends has red next to the ideal line.
    for (int x = origin.x(); x <= end.x(); ++x) {
        const int y =
            origin.y() + (end.y() - origin.y()) * (x - origin.x()) / (end.x() - origin.x());
        const bool near = isRed(image.pixel(x, y)) || isRed(image.pixel(x, y - 1)) ||
                          isRed(image.pixel(x, y + 1));
        QVERIFY2(near, qPrintable(QStringLiteral("no red at column %1").arg(x)));
    }
    const QRect expected(QPoint(origin.x(), end.y()), QPoint(end.x(), origin.y()));
    const QRect found = redBox(image);
    QVERIFY2(std::abs(found.left() - expected.left()) <= 1 &&
                 std::abs(found.right() - expected.right()) <= 1 &&
                 std::abs(found.top() - expected.top()) <= 1 &&
                 std::abs(found.bottom() - expected.bottom()) <= 1,
             qPrintable(QStringLiteral("red line in %1,%2 %3x%4")
                            .arg(found.x())
                            .arg(found.y())
                            .arg(found.width())
                            .arg(found.height())));
}

// Compares every number and caption of the chart with the same text drawn alone at its
// place; gives the first that differs, or nothing.
QString GraphTest::labelMismatch(bool large)
{
    PictureBox *chartBox = picture1();
    const QImage chart = chartBox->surface();
    TextAlone alone(*chartBox);
    QFont small = chartBox->font();
    small.setPointSizeF(8);
    const int lineHeight = QFontMetrics(small, &chart).height();

    // Numbers stand clear of the lines: each must match within its cell exactly, which a
    // wrong value, size or place would not.
    const auto cellDiffers = [&](QPoint at, int widthTwips, const QString &text) {
        const QImage &expected = alone.draw(at, 8, text);
        const QRect cell(pixelOf(at.x(), at.y()), QSize(twips(widthTwips), lineHeight));
        return expected.copy(cell) != chart.copy(cell);
    };
    for (int division = 0; division <= 5; ++division) {
        const QPoint at(150, 3400 - 500 * division);
        const QString text = formatNumber(division * (large ? 100 : 10));
        if (cellDiffers(at, 330, text))
            return QStringLiteral("distance label") + text;
    }
    for (int division = 1; division <= 7; ++division) {
        const QPoint at(350 + 500 * division, 3600);
        const QString text = formatNumber(division * (large ? 10 : 1));
        if (cellDiffers(at, 450, text))
            return QStringLiteral("time label") + text;
    }
    if (cellDiffers({350, 3600}, 450, QString()))
        return QStringLiteral("a label at the time origin");

    // The captions touch the arrowheads, so only their own ink is looked for.
    if (!inkContained(alone.draw({4350, 3600}, 13, QStringLiteral("t,c")), chart))
        return QStringLiteral("caption t,c");
    if (!inkContained(alone.draw({150, 350}, 13, QStringLiteral("l,м")), chart))
        return QStringLiteral("caption l,м");
    if (inkContained(alone.draw({150, 350}, 13, QStringLiteral("l,m")), chart))
        return QStringLiteral("caption with a Latin m");
    return {};
}

void GraphTest::pictureBoxTextStandsAtItsTopLeft()
{
    PictureBox box;
    box.setGeometry(twipsRect(0, 0, 5000, 4000));
    box.clear();
    box.setFontSize(13);
    box.setTextPosition({1500, 1500});
    box.drawText(QStringLiteral("l,м"));

    QRect ink;
    const QImage &image = box.surface();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isInk(image.pixel(x, y)))
                ink |= QRect(x, y, 1, 1);
        }
    }
    const QPoint corner = pixelOf(1500, 1500);
    QFont font = box.font();
    font.setPointSizeF(13);
    const QFontMetrics metrics(font, &image);
    QVERIFY(ink.left() >= corner.x() && ink.left() <= corner.x() + 3);
    QVERIFY(ink.top() >= corner.y() && ink.top() <= corner.y() + metrics.height() / 3);
    QVERIFY(ink.bottom() < corner.y() + metrics.height());
}

// The usual faces draw the Latin c and the Cyrillic с alike; one that does not tells which
// the caption has.
void GraphTest::captionLettersAsWritten()
{
    const QString latin = QStringLiteral("t,c");
    const QString cyrillic = QStringLiteral("t,с");
    const QString face = faceTellingApart(latin, cyrillic);
    if (face.isEmpty())
        QSKIP("no installed face draws the Latin c unlike the Cyrillic one");
    PictureBox *box = picture1();
    QFont font = box->font();
    font.setFamily(face);
    box->setFont(font);

    ScriptedRandom random;
    random.feed({0.0, 0.0});
    askGraphQuestion();
    TextAlone alone(*box);
    const QImage chart = box->surface();
    QVERIFY(inkContained(alone.draw({4350, 3600}, 13, latin), chart));
    QVERIFY(!inkContained(alone.draw({4350, 3600}, 13, cyrillic), chart));
}

void GraphTest::askedAgainWithANewChart()
{
    ScriptedRandom random;
    random.feed({0.1, 0.9, 0.9, 0.0});
    Var_2gr &screen = askGraphQuestion();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    verifySpeedLine(10);
    auto *text2 = control<QLineEdit>(screen, "Text2");
    QCOMPARE(QApplication::focusWidget(), text2);

    // 10 read off the small scale; a pupil who reads the large one would type 100.
    QTest::keyClicks(text2, "100");
    QTest::keyClick(text2, Qt::Key_Return);
    QCOMPARE(control<QLabel>(screen, "Label1")->text(), QStringLiteral("Помилка"));
    QCOMPARE(state().attemptsLeft, 4);

    auto *command2 = control<QPushButton>(screen, "Command2");
    command2->setFocus();
    QTest::mouseClick(command2, Qt::LeftButton);
    QVERIFY(screen.isVisible());
    QCOMPARE(random.left(), std::size_t{0});
    QCOMPARE(state().expectedAnswer, 2.0f);
    // No trace of the old line: the red box is the new one alone.
    verifySpeedLine(2);
    QCOMPARE(labelMismatch(true), QString());
    QCOMPARE(text2->text(), QString());
    QCOMPARE(control<QLabel>(screen, "Label1")->text(), QStringLiteral(" "));
    QCOMPARE(screen.focusWidget(), text2);
    QVERIFY(control<QPushButton>(screen, "Command1")->isEnabled());

    QTest::keyClicks(text2, "2,0");
    QCOMPARE(text2->text(), QStringLiteral("2.0"));
    QTest::keyClick(text2, Qt::Key_Return);
    QCOMPARE(control<QLabel>(screen, "Label1")->text(), QStringLiteral("Правильно"));
    QCOMPARE(state().scriptPos, 361);
}

void GraphTest::repaintShowsTheSameChart()
{
    ScriptedRandom random;
    random.feed({0.7, 0.5});
    Var_2gr &screen = askGraphQuestion();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    PictureBox *box = picture1();
    const QImage drawn = box->surface().copy();

    const QImage before = box->grab().toImage();
    screen.hide();
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    screen.repaint();
    const QImage after = box->grab().toImage();

    QCOMPARE(random.draws, 2);
    QCOMPARE(random.mixes, 2);
    QCOMPARE(box->surface(), drawn);
    QCOMPARE(after, before);
    // What the widget paints is the chart, at the top left of its client area.
    QCOMPARE(after.copy(box->contentsRect()).convertToFormat(drawn.format()), drawn);
}

QTEST_MAIN(GraphTest)
#include "test_graph.moc"
