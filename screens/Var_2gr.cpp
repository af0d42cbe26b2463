#include "screens/Var_2gr.h"

#include "engine/module1.h"
#include "engine/text_rules.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/palette.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/twips.h"

#include <QLabel>
#include <QPushButton>

namespace {

// A count and its unit: 1 секунда, 3 секунди, 5 секунд, 21 секунда.
QString counted(int count, QStringView one, QStringView few, QStringView many)
{
    const PluralForm form = pluralForm(count);
    const QStringView unit = form == PluralForm::One ? one : form == PluralForm::Few ? few : many;
    return QString::number(count) + u' ' + unit.toString();
}

QString seconds(int count)
{
    return counted(count, u"секунда", u"секунди", u"секунд");
}

QString metres(int count)
{
    return counted(count, u"метр", u"метри", u"метрів");
}

} // namespace

Var_2gr::Var_2gr(Module1::Run &run, QWidget *parent)
    : NumericScreen(run, {10080, 10560, 11040, 11520, 12000}, QuestionLines::Single, parent)
{
    setObjectName(QStringLiteral("Var_2gr"));

    Label2 = addUnitLabel(QStringLiteral("Label2"));

    Picture1 = new PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twipsRect(6720, 2040, 5000, 4000));
    // Arial's narrow digits keep " 500" clear of the distance axis; the chart sets the sizes.
    Picture1->setFont(arialFont(8));
    Picture1->setFocusPolicy(Qt::TabFocus);
    Picture1->setAccessibleName(QStringLiteral("графік руху"));
    setTabOrder(Command2, Picture1);
}

void Var_2gr::prepareAnswerControls()
{
    Picture1->clear();
    drawChart(run.question().graph);
    // Unlike Var_2's, this unit label keeps its designed size; it is not fitted to the unit.
    Label2->setText(run.state().unitText);
}

void Var_2gr::drawChart(const Module1::GraphProblem &problem)
{
    // The origin (0 s, 0 m) sits at (500, 3500); a division is 500 twips either way.
    const int speed = problem.speed;
    const int endHeight = 3500 - 250 * speed;
    const bool large = problem.largeScale();
    const int metresPerDivision = large ? 100 : 10;
    const int secondsPerDivision = large ? 10 : 1;

    Picture1->setPenWidth(3);
    Picture1->drawLine({500, 3500}, {500, 300});
    Picture1->drawLine({500, 300}, {600, 400});
    Picture1->drawLine({500, 300}, {400, 400});
    Picture1->drawLine({500, 3500}, {4500, 3500});
    Picture1->drawLine({4500, 3500}, {4400, 3400});
    Picture1->drawLine({4500, 3500}, {4400, 3600});

    Picture1->setPenWidth(1);
    for (int x = 500; x <= 4000; x += 500)
        Picture1->drawLine({x, 3500}, {x, 300});
    for (int y = 3500; y >= 500; y -= 500)
        Picture1->drawLine({500, y}, {4300, y});

    Picture1->setFontSize(8);
    for (int division = 0; division <= 5; ++division) {
        Picture1->setTextPosition({150, 3400 - 500 * division});
        Picture1->drawText(formatNumber(division * metresPerDivision));
    }
    for (int division = 1; division <= 7; ++division) {
        Picture1->setTextPosition({350 + 500 * division, 3600});
        Picture1->drawText(formatNumber(division * secondsPerDivision));
    }

    Picture1->setFontSize(13);
    Picture1->setTextPosition({4350, 3600});
    Picture1->drawText(QStringLiteral("t,c"));
    Picture1->setTextPosition({150, 350});
    Picture1->drawText(QStringLiteral("l,м"));

    Picture1->setPenWidth(2);
    Picture1->drawLine({500, 3500}, {3000, endHeight}, ScreenColour::chartLine);

    // What a sighted pupil reads off the chart, for one who hears it: the scale and where the
    // red line ends, five divisions right and speed / 2 divisions up.
    Picture1->setAccessibleDescription(
        QStringLiteral("По горизонталі час у секундах, по вертикалі шлях у метрах. Одна поділка "
                       "осі часу — %1, осі шляху — %2. Червона лінія починається в початку "
                       "координат і закінчується в точці: час %3, шлях %4.")
            .arg(seconds(secondsPerDivision), metres(metresPerDivision),
                 seconds(5 * secondsPerDivision), metres(speed / 2 * metresPerDivision)));
}
