/*
 * Answers question screens through their widgets alone: it reads the text, pictures or chart on
 * show, works out an answer and enters it with simulated clicks and keys. putAnswer() picks the
 * route by the question text: the answer key leads to putChoice(), while the chart reader and the
 * arithmetic solver lead to putNumber(). These methods report trouble as a message and success as
 * an empty string, and they leave the answer button unpressed, so the caller submits with click().
 * recognise() uses the same texts to tell which script entry is on show.
 */
#include "robot_pupil.h"
#include "screen_test_support.h"

#include "pictures/picture_loading.h"
#include "platform/widgets/circle_shape.h"
#include "platform/widgets/picture_check_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleHints>
#include <QTest>

#include <cmath>

using screen_test::control;

namespace {

// The pupil's own answer key: for every choice question the options that are right, as the
// pupil reads them (captions; for pictures, what the picture shows).
struct KeyedQuestion
{
    // The script position that recognise() reports. It need not be unique: both wordings of entry
    // 50 carry it.
    int entry;
    // Compared as a whole, so a change of one character in the script's wording makes the question
    // unknown.
    QString question;
    // All the right options of the question. A screen may offer just some of them, or none.
    QStringList right;
};

// The list is static, so the pointers that keyed() hands out into it stay valid after the call.
const QList<KeyedQuestion> &answerKey()
{
    static const QList<KeyedQuestion> key{
        {50,
         QStringLiteral("Механічним рухом називається ..."),
         {QStringLiteral("зміна з плином часу положення тіла відносно інших тіл"),
          QStringLiteral("зміна положення тіла відносно інших тіл з часом")}},
        {50,
         QStringLiteral("Механічний рух це ..."),
         {QStringLiteral("зміна з плином часу положення тіла відносно інших тіл"),
          QStringLiteral("зміна положення тіла відносно інших тіл з часом")}},
        {55,
         QStringLiteral("До складу системи відліку входять ..."),
         {QStringLiteral("тіло відліку"), QStringLiteral("система координат"),
          QStringLiteral("прилад для відліку часу")}},
        {60,
         QStringLiteral("Траєкторією руху називається ..."),
         {QStringLiteral("лінія, яку описує в просторі точка, що рухається")}},
        {61,
         QStringLiteral("Тіло можна вважати матеріальною точкою, якщо ..."),
         {QStringLiteral("його розмірами за даних умов можна знехтувати")}},
        {80,
         QStringLiteral("Пройденим шляхом називається ..."),
         {QStringLiteral("фізична величина, що дорівнює довжині траєкторії")}},
        {82,
         QStringLiteral("Переміщенням називається ..."),
         {QStringLiteral("напрямлений відрізок, що сполучає початкову і кінцеву точку руху тіла")}},
        {90,
         QStringLiteral("Швидкість рівномірного руху тіла - ..."),
         {QStringLiteral("фізична величина, що дорівнює відношенню шляху до часу, протягом якого "
                         "цей шлях пройдено")}},
        {130,
         QStringLiteral("Якою літерою зазвичай позначають швидкість руху?"),
         {QStringLiteral("літера v")}},
        {140,
         QStringLiteral("Якою літерою зазвичай позначають час руху?"),
         {QStringLiteral("літера t")}},
        {210,
         QStringLiteral("В яких одиницях може вимірюватись пройдений тілом шлях?"),
         {QStringLiteral("см"), QStringLiteral("км"), QStringLiteral("м"), QStringLiteral("мм")}},
        {220,
         QStringLiteral("В яких одиницях може вимірюватись час руху?"),
         {QStringLiteral("с"), QStringLiteral("хв"), QStringLiteral("год")}},
        {230,
         QStringLiteral("В яких одиницях може вимірюватись швидкості руху?"),
         {QStringLiteral("м/с"), QStringLiteral("км/год")}},
        {240,
         QStringLiteral("Основною одиницею вимірювання швидкості в системі СІ є ..."),
         {QStringLiteral("м/с")}},
        {250,
         QStringLiteral("Основною одиницею вимірювання пройденого шляху в системі СІ є ..."),
         {QStringLiteral("м")}},
        {260,
         QStringLiteral("Основною одиницею вимірювання часу в системі СІ є ..."),
         {QStringLiteral("с")}},
        {270,
         QStringLiteral("Тіло рухається рівномірно. Який вираз служить для визначення пройденого "
                        "шляху?"),
         {QStringLiteral("l = v t")}},
        {280,
         QStringLiteral("Тіло рухається рівномірно. Який вираз служить для визначення часу руху "
                        "тіла?"),
         {QStringLiteral("t = l / v")}},
        {290,
         QStringLiteral("Тіло рухається рівномірно. Який вираз служить для визначення швидкості "
                        "руху тіла?"),
         {QStringLiteral("v = l / t")}},
        {302,
         QStringLiteral("В якому з наведених випадків тіло можна вважати матеріальною точкою?"),
         {QStringLiteral("Потяг рухається з маршрутом Київ-Херсон"),
          QStringLiteral("Автобус рухається з маршрутом Давидів Брід-Берислав")}},
    };
    return key;
}

// The computed problems, told apart by how their text begins.
struct Problem
{
    int entry;
    // The fixed words before the first drawn number. No opening may begin another one, since
    // problemEntry() takes the first that fits.
    QString opening;
};

const QList<Problem> &problems()
{
    static const QList<Problem> list{
        {310, QStringLiteral("Тіло рухається зі швидкістю ")},
        {320, QStringLiteral("Виразіть швидкість ")},
        {330, QStringLiteral("Дощ йшов протягом ")},
        {340, QStringLiteral("Турист пройшов ")},
        {350, QStringLiteral("Тіло за ")},
    };
    return list;
}

const QString graphQuestion = QStringLiteral("За графіком визначити швидкість.");
// The caption that marks the last box of a choice. putChoice() stops looking for boxes when it
// meets it.
const QString noneOfThem =
    QStringLiteral("Серед запропонованих відповідей правильної відповіді немає");

// Returns null for a question outside the key, which callers use as the test for a choice
// question.
const KeyedQuestion *keyed(const QString &question)
{
    for (const KeyedQuestion &entry : answerKey()) {
        if (entry.question == question)
            return &entry;
    }
    return nullptr;
}

std::optional<int> problemEntry(const QString &question)
{
    for (const Problem &problem : problems()) {
        if (question.startsWith(problem.opening))
            return problem.entry;
    }
    return std::nullopt;
}

// Gives the numbers in the order of the text, which solveProblem() relies on. Only a point joins a
// fraction: "2.5" is one number, "2,5" would be read as 2 and 5. A minus sign is dropped.
QList<double> numbersIn(const QString &text)
{
    static const QRegularExpression number(QStringLiteral(R"(\d+(?:\.\d+)?)"));
    QList<double> found;
    for (const QRegularExpressionMatch &match : number.globalMatch(text))
        found << match.captured().toDouble();
    return found;
}

// Accepts strong red only. A line pixel blended half and half with white, about (255, 128, 128),
// does not count, so faint edges do not widen the line that readChartSpeed() measures.
bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

} // namespace

RobotPupil::RobotPupil()
{
    // The pictures are kept as QImage because readBox() compares them by their pixels, each beside
    // the description expected for it.
    for (int id = 101; id <= 119; ++id) {
        const QString pictureId = QString::number(id);
        pictureSet.append({loadPicture(pictureId).toImage(), pictureDescription(pictureId)});
    }
}

// Returns a window only when exactly one is visible. Null therefore means either that nothing is
// shown or that two windows are shown at once.
QWidget *RobotPupil::visibleWindow()
{
    QWidget *shown = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (shown)
            return nullptr;
        shown = window;
    }
    return shown;
}

// Block screens are known by how their label begins, other screens by their question text. An
// unknown text gives no entry.
std::optional<int> RobotPupil::recognise(const QWidget &screen) const
{
    if (screen.objectName() == u"St") {
        const QString text = control<QLabel>(screen, "Label1")->text();
        for (const auto &[opening, entry] :
             {std::pair{u"Блок 1.", 10}, std::pair{u"Блок 2.", 200}, std::pair{u"Блок 3.", 300}}) {
            if (text.startsWith(QStringView(opening)))
                return entry;
        }
        return std::nullopt;
    }
    const QString question = questionText(screen);
    if (const KeyedQuestion *entry = keyed(question))
        return entry->entry;
    if (question == graphQuestion)
        return 360;
    return problemEntry(question);
}

QString RobotPupil::putAnswer(QWidget &screen, Intent intent) const
{
    const QString question = questionText(screen);
    if (keyed(question))
        return putChoice(screen, question, intent);
    if (question == graphQuestion) {
        // The question text holds no numbers here, so the speed has to be measured from the drawn
        // line.
        const std::optional<int> speed = readChartSpeed(screen);
        if (!speed)
            return QStringLiteral("no red line on the chart");
        return putNumber(screen, *speed, intent);
    }
    if (const std::optional<double> answer = solveProblem(question))
        return putNumber(screen, *answer, intent);
    return QStringLiteral("unknown question \"%1\" on %2").arg(question, screen.objectName());
}

// Reads all the options before clicking any, so an unreadable or repeated option is reported with
// the screen untouched. The question must be in the key, because the result of keyed() is used
// without a null check; putAnswer() makes sure of that.
QString RobotPupil::putChoice(QWidget &screen, const QString &question, Intent intent) const
{
    const QStringList &right = keyed(question)->right;
    QList<QCheckBox *> options;
    QCheckBox *none = nullptr;
    // Hidden boxes are skipped, and the loop ends at the box that says none is right, so that box
    // never joins the options.
    for (int number = 1; number <= 6 && !none; ++number) {
        auto *box = control<QCheckBox>(screen, QStringLiteral("Check%1").arg(number));
        if (!box->isVisible())
            continue;
        if (box->text() == noneOfThem)
            none = box;
        else
            options << box;
    }
    if (!none)
        return QStringLiteral("no box says that none of the options is right");

    QStringList offered;
    QList<bool> wanted;
    for (const QCheckBox *box : options) {
        const QString offer = readBox(*box);
        if (offer.isEmpty())
            return QStringLiteral("%1 shows nothing the pupil can read").arg(box->objectName());
        if (offered.contains(offer))
            return QStringLiteral("\"%1\" offered twice").arg(offer);
        offered << offer;
        wanted << right.contains(offer);
    }
    if (options.isEmpty())
        return QStringLiteral("no options shown");
    const bool anyRightShown = wanted.contains(true);
    // Turning over the first option is enough for a wrong answer: with wanted ticks 1, 0, 1 it
    // asks for 0, 0, 1, and with no right option shown 0, 0, 0 becomes 1, 0, 0.
    if (intent == Intent::Wrong)
        wanted[0] = !wanted[0];
    options << none;
    // The last box is wanted only for a right answer when no right option is on show. It is
    // appended to both lists, which must stay equally long for the loop below.
    wanted << (intent == Intent::Right && !anyRightShown);

    // Only boxes in the wrong state are clicked, so a tick left from before is cleared and a
    // correct one is kept. The second look catches a click that had no effect.
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (options[i]->isChecked() != wanted[i])
            click(*options[i]);
        if (options[i]->isChecked() != wanted[i])
            return QStringLiteral("%1 did not take the click").arg(options[i]->objectName());
    }
    return {};
}

// Types the answer as a pupil would and checks what the box then shows. A wrong answer is the
// right one plus 1, so 20 is typed as 21.
QString RobotPupil::putNumber(QWidget &screen, double answer, Intent intent) const
{
    auto *box = control<QLineEdit>(screen, "Text2");
    if (!box->isVisible())
        return QStringLiteral("no answer box");
    const double typed = intent == Intent::Right ? answer : answer + 1;
    // The comma key types the decimal point.
    const QString keys = QString::number(typed, 'g', 10).replace(u'.', u',');

    // The click comes first to put the cursor in the box. Text already there is then selected and
    // deleted, or the new digits would be added to it.
    QTest::mouseClick(box, Qt::LeftButton, {}, {}, pupilsPause());
    if (!box->text().isEmpty()) {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
    }
    for (const QChar key : keys)
        QTest::keyClick(box, char(key.unicode()));
    // The box is expected to turn the comma into a point: for 12.5 the keys are "12,5" and the box
    // must show "12.5". Ten significant digits are typed, so 50 km/h gives 13.88888889.
    const QString expected = QString(keys).replace(u',', u'.');
    if (box->text() != expected)
        return QStringLiteral("typed %1, the box shows %2").arg(expected, box->text());
    return {};
}

// A plain box is read by its caption. A picture is looked up pixel for pixel in pictureSet, and an
// unknown picture or an accessible name that differs from its description gives an empty string,
// which putChoice() reports as unreadable.
QString RobotPupil::readBox(const QCheckBox &box) const
{
    const auto *pictureBox = qobject_cast<const PictureCheckBox *>(&box);
    if (!pictureBox)
        return box.text();
    // What the screen reader says must be what the picture shows.
    const QImage shown = pictureBox->picture().toImage();
    for (const auto &[image, description] : pictureSet) {
        if (!shown.isNull() && image == shown)
            return description == box.accessibleName() ? description : QString();
    }
    return {};
}

// Waiting this long with each click keeps two clicks in a row from being joined into a double
// click.
int RobotPupil::pupilsPause()
{
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

void RobotPupil::click(QWidget &screen, const char *buttonName)
{
    QTest::mouseClick(control<QPushButton>(screen, buttonName), Qt::LeftButton, {}, {},
                      pupilsPause());
}

void RobotPupil::click(QCheckBox &box)
{
    // Next to the left edge: the indicator of a standard box, and inside any picture box.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, box.height() / 2), pupilsPause());
}

QString RobotPupil::questionText(const QWidget &screen)
{
    // Asked of the block screens too, which have no Text1: QVERIFY2 builds its message even
    // when the check holds. The graph screen's Text1 is a one-line box.
    if (const auto *box = screen.findChild<QPlainTextEdit *>(QStringLiteral("Text1")))
        return box->toPlainText();
    if (const auto *line = screen.findChild<QLineEdit *>(QStringLiteral("Text1")))
        return line->text();
    return {};
}

// The colours come in the order Shape1 to Shape5, so index 0 belongs to Shape1.
QList<QColor> RobotPupil::circleColours(const QWidget &screen)
{
    QList<QColor> colours;
    for (int number = 1; number <= 5; ++number) {
        colours << control<CircleShape>(screen, QStringLiteral("Shape%1").arg(number))->color();
    }
    return colours;
}

// Grabs the chart as an image, finds the rectangle around all its red pixels and turns the top
// right corner into whole grid divisions. This needs a line that does not fall and nothing else
// strongly red on the chart.
std::optional<int> RobotPupil::readChartSpeed(QWidget &screen)
{
    auto *chart = control<QFrame>(screen, "Picture1");
    const QImage image = chart->grab().toImage();
    // The grab is in device pixels while the grid is in logical ones. At a ratio of 2 the line's
    // end lies at twice its logical position, hence the division by ratio below.
    const qreal ratio = image.devicePixelRatio();
    QRect red;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Uniting with an empty rectangle gives the other one, so the first red pixel starts
            // the rectangle and later ones stretch it.
            if (isRed(image.pixel(x, y)))
                red |= QRect(x, y, 1, 1);
        }
    }
    if (red.isEmpty())
        return std::nullopt;
    // The grid has a division every 500 twips (15 twips a pixel), with time 0 and distance 0
    // at (500, 3500). The line starts there and its far end is where it is highest and
    // rightmost.
    const QPointF inside = QPointF(chart->contentsRect().topLeft());
    const qreal division = 500.0 / 15.0;
    const QPointF origin = inside + QPointF(500.0 / 15.0, 3500.0 / 15.0);
    // QRect::right() is the last column inside the rectangle, so 1 is added to reach the line's
    // outer edge.
    const QPointF end = QPointF(red.right() + 1, red.top()) / ratio;
    // Rounding absorbs the line's thickness, as an error below half a division, about 16 pixels,
    // is lost. With the contents at (0, 0), an end at (200, 133.3) lies 5 divisions across and 3
    // up from the origin (33.3, 233.3), a speed of 10 * 3 / 5 = 6.
    const auto across = std::lround((end.x() - origin.x()) / division);
    const auto up = std::lround((origin.y() - end.y()) / division);
    // Zero across would divide by zero below. Zero up is let through, as a level line means speed
    // 0.
    if (across <= 0 || up < 0)
        return std::nullopt;
    // A division up and a division across are 10 m and 1 s, or 100 m and 10 s: on either
    // scale the speed is 10 m/s times divisions up over divisions across.
    return static_cast<int>(10 * up / across);
}

// The opening words choose the formula and the numbers are taken in text order. Too few numbers
// give no answer instead of reading past the list, and putAnswer() then reports the question as
// unknown.
std::optional<double> RobotPupil::solveProblem(const QString &question)
{
    const std::optional<int> entry = problemEntry(question);
    const QList<double> n = numbersIn(question);
    if (!entry || n.isEmpty())
        return std::nullopt;
    switch (*entry) {
    case 310: // a speed and a time: the distance
        return n.size() >= 2 ? std::optional(n[0] * n[1]) : std::nullopt;
    case 320: // km/h to m/s
        // 18 km/h are 5 m/s, so 72 km/h gives 72 / 18 * 5 = 20.
        return n[0] / 18 * 5;
    case 330: // hours and minutes to seconds
        // 1 hour 30 minutes gives 3600 + 1800 = 5400.
        return n.size() >= 2 ? std::optional(3600 * n[0] + 60 * n[1]) : std::nullopt;
    case 340: // kilometres and metres to metres
        return n.size() >= 2 ? std::optional(1000 * n[0] + n[1]) : std::nullopt;
    case 350: // a time and a distance: the speed
        // The time comes first in the text, so it is the divisor and must not be zero: 10 and 120
        // give 12.
        return n.size() >= 2 && n[0] != 0 ? std::optional(n[1] / n[0]) : std::nullopt;
    default:
        return std::nullopt;
    }
}
