// Every screen on a scaled display (ctest runs this at QT_SCALE_FACTOR 1, 1.5 and 2): the
// layout in logical pixels as designed, every text within its control, grabs at the display's
// pixel ratio, and a chart drawn at the display's resolution rather than blown up.
#include "prepared_screens.h"
#include "screen_test_support.h"

#include "engine/module1.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/picture_check_box.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/wrapping_check_box.h"
#include "screens/screen_set.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextCursor>

#include <algorithm>
#include <cmath>

namespace {

qreal scaleFactor()
{
    return qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
}

// A control's place in twips; a size of 0 x 0 stands for a label sized to its text.
struct Place
{
    const char *control;
    QRect twips;
};

const std::vector<Place> questionCycle{
    {"Shape1", {9960, 120, 375, 375}},    {"Shape2", {10440, 120, 375, 375}},
    {"Shape3", {10920, 120, 375, 375}},   {"Shape4", {11400, 120, 375, 375}},
    {"Shape5", {11880, 120, 375, 375}},   {"Label1", {9960, 720, 2295, 375}},
    {"Command1", {600, 6720, 4095, 735}}, {"Command2", {7440, 6720, 4095, 735}},
    {"Text1", {480, 240, 9135, 1215}},
};

std::vector<Place> boxColumn(int top, int height)
{
    std::vector<Place> boxes;
    static const std::array<const char *, 6> names{"Check1", "Check2", "Check3",
                                                   "Check4", "Check5", "Check6"};
    for (int i = 0; i < 6; ++i)
        boxes.push_back({names[std::size_t(i)], {480, top + 840 * i, 7095, height}});
    return boxes;
}

std::vector<Place> withCycle(std::vector<Place> own)
{
    own.insert(own.end(), questionCycle.begin(), questionCycle.end());
    return own;
}

std::vector<Place> layoutOf(const QString &screen)
{
    if (screen == QLatin1String("Start"))
        return {{"Label1", {1080, 720, 10575, 2655}}, {"Command1", {2880, 5160, 6255, 735}}};
    if (screen == QLatin1String("St"))
        return {{"Label1", {960, 840, 10935, 975}},
                {"Label2", {840, 2400, 11055, 1215}},
                {"Command1", {3360, 5280, 6255, 735}}};
    if (screen == QLatin1String("Stp"))
        return {{"Label1", {1200, 840, 10935, 975}},
                {"Label2", {1080, 2400, 11175, 1215}},
                {"Label3", {2880, 3960, 6255, 855}},
                {"Command1", {2880, 5160, 6255, 735}}};
    if (screen == QLatin1String("Var_1"))
        return withCycle(boxColumn(1680, 615));
    if (screen == QLatin1String("Var_1gr"))
        return withCycle(boxColumn(1560, 800));
    if (screen == QLatin1String("Var_1gr1"))
        return withCycle({{"Check1", {480, 1560, 3000, 1500}},
                          {"Check2", {3840, 1560, 3000, 1500}},
                          {"Check3", {480, 3240, 3000, 1500}},
                          {"Check4", {3840, 3240, 3000, 1500}},
                          {"Check5", {480, 4920, 3000, 1500}},
                          {"Check6", {3840, 4920, 3000, 1500}}});
    if (screen == QLatin1String("Var_2"))
        return withCycle({{"Text2", {480, 1700, 2400, 480}}, {"Label3", {2950, 1750, 0, 0}}});
    if (screen == QLatin1String("Var_2gr"))
        return withCycle({{"Text2", {480, 1700, 2400, 480}},
                          {"Label2", {2950, 1750, 870, 330}},
                          {"Picture1", {6720, 2040, 5000, 4000}}});
    return {};
}

QString describe(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

// Where the text of a control needs more room than it has, what it needs; else nothing.
std::optional<QString> overflow(const QRect &room, const QRect &needed)
{
    if (room.contains(needed))
        return std::nullopt;
    return QStringLiteral("needs %1, has %2").arg(describe(needed), describe(room));
}

std::optional<QString> textOverflow(QWidget *control)
{
    const QFontMetrics metrics = control->fontMetrics();
    if (auto *box = qobject_cast<WrappingCheckBox *>(control)) {
        const QRect room = box->captionRect();
        return overflow(
            room, metrics.boundingRect(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                                       box->text()));
    }
    if (auto *box = qobject_cast<PictureCheckBox *>(control)) {
        // The caption of a box without a picture, inside the bevel and its padding.
        if (box->text().isEmpty())
            return std::nullopt;
        const QRect room = box->rect().adjusted(3, 3, -3, -3);
        return overflow(
            room, metrics.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, box->text()));
    }
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        return overflow(
            room, QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                      {metrics.horizontalAdvance(button->text()), metrics.height()},
                                      room));
    }
    if (auto *label = qobject_cast<QLabel *>(control)) {
        const QRect room = label->contentsRect();
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        return overflow(room, metrics.boundingRect(room, flags, label->text()));
    }
    if (auto *box = qobject_cast<QPlainTextEdit *>(control)) {
        // The whole question shows without scrolling: the end of its last line is in view.
        QTextCursor end(box->document());
        end.movePosition(QTextCursor::End);
        const QRect room = box->viewport()->rect();
        if (box->verticalScrollBar()->maximum() > 0)
            return QStringLiteral("scrolls");
        return overflow(room, box->cursorRect(end));
    }
    if (auto *line = qobject_cast<QLineEdit *>(control)) {
        QStyleOptionFrame option;
        option.initFrom(line);
        option.lineWidth = line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, line);
        // A line edit keeps 2 pixels clear on either side of its text.
        const QRect room = line->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, line)
                               .marginsRemoved(line->textMargins())
                               .adjusted(2, 0, -2, 0);
        const QRect needed(room.topLeft(),
                           QSize(metrics.horizontalAdvance(line->text()), metrics.height()));
        return overflow(room, needed);
    }
    return std::nullopt;
}

} // namespace

class HighDpi : public screen_test::ScreenTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The run is at the scale ctest asked for, or every check below would be at 1.
        QCOMPARE(qApp->devicePixelRatio(), scaleFactor());
    }

    void everyScreenKeepsItsLayout_data() { prepared::addStateRows(); }
    // The frame, and every control at its twips, in logical pixels.
    void everyScreenKeepsItsLayout()
    {
        QFETCH(int, state);
        QWidget &screen = prepared::bringUpState(state, *run, *screens);
        QCOMPARE(screen.devicePixelRatioF(), scaleFactor());
        QCOMPARE(screen.size(), twipsSize(12915, 7620));
        const std::vector<Place> layout = layoutOf(screen.objectName());
        QVERIFY(!layout.empty());
        for (const Place &place : layout) {
            const auto *widget = screen_test::control<QWidget>(screen, place.control);
            const QRect designed = twipsRect(place.twips.x(), place.twips.y(), place.twips.width(),
                                             place.twips.height());
            const QRect actual = widget->geometry();
            const QString where = screen.objectName() + QLatin1Char('.') + place.control;
            if (designed.size().isEmpty()) {
                QVERIFY2(actual.topLeft() == designed.topLeft(), qPrintable(where));
                QVERIFY2(screen.rect().contains(actual), qPrintable(where));
            } else {
                QVERIFY2(actual == designed,
                         qPrintable(where + QStringLiteral(" at ") + describe(actual)));
            }
        }
    }

    void noTextIsCutOff_data() { everyScreenKeepsItsLayout_data(); }
    // Every caption, label and question fits its control as the control lays it out.
    void noTextIsCutOff()
    {
        QFETCH(int, state);
        QWidget &screen = prepared::bringUpState(state, *run, *screens);
        QCoreApplication::processEvents();
        for (QWidget *control : screen.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!control->isVisibleTo(&screen))
                continue;
            if (const std::optional<QString> problem = textOverflow(control))
                QFAIL(qPrintable(screen.objectName() + QLatin1Char('.') + control->objectName() +
                                 QLatin1Char(' ') + *problem));
        }
    }

    void grabsHaveTheDisplaysPixels_data() { everyScreenKeepsItsLayout_data(); }
    void grabsHaveTheDisplaysPixels()
    {
        QFETCH(int, state);
        QWidget &screen = prepared::bringUpState(state, *run, *screens);
        const QPixmap grab = screen.grab();
        QCOMPARE(grab.devicePixelRatio(), scaleFactor());
        QCOMPARE(grab.size(), screen.size() * scaleFactor());
    }

    // The chart keeps an image with the display's pixels, and the screen shows it pixel for
    // pixel: lines and digits drawn at the display's resolution, not a small image enlarged.
    void chartIsDrawnAtTheDisplaysResolution_data() { prepared::addChartDrawRows(); }
    void chartIsDrawnAtTheDisplaysResolution()
    {
        QFETCH(double, chartDraw);
        QWidget &screen = prepared::showChart(*run, chartDraw);
        auto *chart = screen_test::control<PictureBox>(screen, "Picture1");
        const qreal ratio = scaleFactor();
        const QImage &surface = chart->surface();
        QCOMPARE(surface.devicePixelRatio(), ratio);
        QCOMPARE(surface.size(), chart->contentsRect().size() * ratio);

        // The grid and the red line land where they do at scale 1, in device pixels: the
        // origin of the axes is at 500, 3500 twips, the line's end at 3000 twips across.
        const auto devicePixel = [ratio](int xTwips, int yTwips) {
            return QPointF(twipsPoint(xTwips, yTwips)) * ratio;
        };
        const QPointF origin = devicePixel(500, 3500);
        const auto isRed = [](QRgb pixel) {
            return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
        };
        QRect red;
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                if (isRed(surface.pixel(x, y)))
                    red |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY(!red.isEmpty());
        const qreal reach = 2 * ratio; // the pen's half width and its round cap
        QVERIFY2(std::abs(red.left() - origin.x()) <= reach, qPrintable(describe(red)));
        QVERIFY2(std::abs(red.bottom() - origin.y()) <= reach, qPrintable(describe(red)));
        QVERIFY2(std::abs(red.right() - devicePixel(3000, 0).x()) <= reach,
                 qPrintable(describe(red)));

        if (ratio != std::floor(ratio))
            return; // a fractional scale has no whole device pixel to compare the grab with
        // On the screen the chart's area holds the surface pixel for pixel.
        const QImage shown = screen.grab().toImage();
        const QPoint at = (chart->mapTo(&screen, chart->contentsRect().topLeft()) * ratio);
        QCOMPARE(shown.copy(QRect(at, surface.size())).convertToFormat(surface.format()),
                 surface.copy());
        // Enlarged, every ratio x ratio block of the image would be of one colour.
        if (ratio > 1) {
            const int step = int(ratio);
            bool finerThanLogical = false;
            for (int y = 0; y + step <= surface.height() && !finerThanLogical; y += step) {
                for (int x = 0; x + step <= surface.width() && !finerThanLogical; x += step) {
                    const QRgb corner = surface.pixel(x, y);
                    for (int dy = 0; dy < step && !finerThanLogical; ++dy) {
                        for (int dx = 0; dx < step; ++dx) {
                            if (surface.pixel(x + dx, y + dy) != corner) {
                                finerThanLogical = true;
                                break;
                            }
                        }
                    }
                }
            }
            QVERIFY(finerThanLogical);
        }
    }

    // The chart's grid lines are all equally thick, at a fractional scale too: across a row
    // between two horizontal lines, clear of the red line at the lowest speed.
    void gridLinesAreEven()
    {
        run->beginRun();
        prepared::loadEntry(*run, 360, 0);
        QWidget &screen = prepared::showLoaded(*run, {0.0, 0.0});
        auto *chart = screen_test::control<PictureBox>(screen, "Picture1");
        const QImage &surface = chart->surface();
        const int row = int(twipsPoint(0, 2250).y() * scaleFactor());
        QList<int> runs;
        int run = 0;
        for (int x = int(twipsPoint(750, 0).x() * scaleFactor()); x < surface.width(); ++x) {
            if (qGray(surface.pixel(x, row)) < 128) {
                ++run;
            } else if (run > 0) {
                runs << run;
                run = 0;
            }
        }
        // The seven vertical lines from 1000 to 4000 twips.
        QCOMPARE(runs.size(), 7);
        QStringList widths;
        for (const int width : runs)
            widths << QString::number(width);
        QVERIFY2(std::all_of(runs.begin(), runs.end(), [&](int width) { return width == runs[0]; }),
                 qPrintable(widths.join(QLatin1Char(' '))));
        QCOMPARE(runs[0], std::max(1, qRound(scaleFactor())));
    }

    // The 1-bit pictures show as they are at scale 1 and are enlarged smoothly on a scaled
    // display: grey edges, not blocks of black and white.
    void picturesAreEnlargedSmoothly()
    {
        run->beginRun();
        prepared::loadEntry(*run, 290, 0);
        QWidget &screen = prepared::showLoaded(*run, prepared::optionDraws(*run, 0));
        auto *box = screen_test::control<PictureCheckBox>(screen, "Check2");
        QVERIFY(!box->picture().isNull() && !box->hasFocus());
        const qreal ratio = scaleFactor();
        // Inside the bevel and its padding the box holds only the picture on white.
        const QRect inside = box->geometry().adjusted(3, 3, -3, -3);
        const QImage shown = screen.grab().toImage().copy(
            QRectF(QPointF(inside.topLeft()) * ratio, QSizeF(inside.size()) * ratio).toRect());
        int ink = 0;
        int grey = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const int level = qGray(shown.pixel(x, y));
                ink += level < 128;
                grey += level > 40 && level < 215;
            }
        }
        QVERIFY(ink > 0);
        if (ratio == 1)
            QCOMPARE(grey, 0);
        else
            QVERIFY2(grey > ink / 10,
                     qPrintable(QStringLiteral("%1 grey, %2 ink").arg(grey).arg(ink)));
    }
};

QTEST_MAIN(HighDpi)
#include "test_high_dpi.moc"
