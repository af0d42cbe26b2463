#include "screens/Var_2gr.h"

#include "engine/module1.h"
#include "engine/text_rules.h"
#include "platform/fonts.h"
#include "platform/picture_box.h"
#include "platform/random_source.h"
#include "platform/screen_reader.h"
#include "platform/twips.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The scale and where the red line ends, in the pupil's words: what a sighted pupil reads off.
QString chartDescription(int scale, int speed)
{
    const bool large = scale >= 5;
    const int seconds = large ? 50 : 5;
    return QStringLiteral("залежність шляху від часу. Одна поділка: %1 м угору, %2 с управо. "
                          "Червона лінія: за %3 с тіло проходить %4 м.")
        .arg(large ? 100 : 10)
        .arg(large ? 10 : 1)
        .arg(seconds)
        .arg(seconds * speed);
}

} // namespace

Var_2gr::Var_2gr(QWidget *parent)
    : NumericScreen({10080, 10560, 11040, 11520, 12000}, QuestionLines::Single, parent)
{
    setObjectName(QStringLiteral("Var_2gr"));

    Label2 = addUnitLabel(QStringLiteral("Label2"));

    Picture1 = new PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twipsRect(6720, 2040, 5000, 4000));
    // Arial's narrow digits keep " 500" clear of the distance axis; the chart sets the sizes.
    Picture1->setFont(arialFont(8));
    Picture1->setFocusPolicy(Qt::TabFocus);
    // The name says what the chart is; each preparation describes what it shows.
    Picture1->setAccessibleName(QStringLiteral("графік руху"));
    Picture1->setAccessibleDescription(QStringLiteral("залежність шляху від часу"));
    setTabOrder(Command2, Picture1);
}

void Var_2gr::variant_2gr()
{
    RunState &run = Module1::runState;
    drawAttemptIndicator();
    RandomSource &random = randomSource();
    random.mixClock();
    const int scale = drawWhole(random, 10);
    Picture1->clear();
    random.mixClock();
    const int speed = (drawWhole(random, 5) + 1) * 2;
    drawChart(scale, speed);
    describeForScreenReader(Picture1, chartDescription(scale, speed));
    Label2->setText(run.unitText);
    showQuestion(run.questionText);
    run.expectedAnswer = static_cast<float>(speed);
    readyForAnswer();
}

void Var_2gr::drawChart(int scale, int speed)
{
    // The origin (0 s, 0 m) sits at (500, 3500); a division is 500 twips either way.
    const int endHeight = 3500 - 250 * speed;
    const bool large = scale >= 5;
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
    Picture1->drawLine({500, 3500}, {3000, endHeight}, red);
}
