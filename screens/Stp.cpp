/*
 * Shows the outcome of the test from the attempts left: none means failed, anything else passed.
 * On a pass Stp_1 also starts Timer1, whose ticks swap Label3 between the closing line and blanks
 * until closeEvent stops it.
 */
#include "screens/Stp.h"

#include "engine/module1.h"
#include "engine/text_rules.h"
#include "platform/access/screen_reader.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

const QString closingLine = QStringLiteral(" Повідомте результат учителю.");

} // namespace

Stp::Stp(Module1::Run &run, QWidget *parent) : ScreenFrame(run, parent)
{
    setObjectName(QStringLiteral("Stp"));

    Label1 = centredLabel(this, QStringLiteral("Label1"), twipsRect(1200, 840, 10935, 975), 18);
    Label2 =
        centredLabel(this, QStringLiteral("Label2"), twipsRect(1080, 2400, 11175, 1215), 14.25);
    Label3 = centredLabel(this, QStringLiteral("Label3"), twipsRect(2880, 3960, 6255, 855), 14.25);

    Command1 = pushButton(this, QStringLiteral("Command1"), QStringLiteral("Закінчити  тест"),
                          twipsRect(2880, 5160, 6255, 735));
    Command1->setDefault(true);
    // this-> is needed: the constructor's parameter run hides the member and is not captured.
    connect(Command1, &QPushButton::clicked, this, [this] { this->run.closeAllScreens(); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &Stp::onTimer1Tick);
}

void Stp::Stp_1()
{
    const RunState &state = run.state();
    // Counts the attempt in progress too: of 5 in total, 5 left gives 1 and 3 left gives 3. With
    // none left it gives 6, but that line is blanked below.
    const int used = (state.attemptsTotal - state.attemptsLeft) + 1;
    countWord = attemptWord(used, QStringLiteral("спробу"));
    Label2->setText(QStringLiteral("Ви використали ") + formatNumber(used) + QStringLiteral(" ") +
                    countWord);
    if (state.attemptsLeft == 0) {
        Label1->setText(QStringLiteral("Ви не змогли пройти тест. Спробуйте ще раз"));
        Label2->setText(QStringLiteral(" "));
        Label3->setText(QStringLiteral(" "));
        nameForScreenReader(Label3, QString());
    } else {
        Label1->setText(QStringLiteral("Поздоровляємо, Ви пройти тест.."));
        Label3->setText(closingLine);
        // It blinks; a screen reader reading the screen in a blank moment would leave it out.
        nameForScreenReader(Label3, closingLine);
        Timer1->start();
    }
}

void Stp::onTimer1Tick()
{
    // Each tick sets the length of the phase it begins: 900 ms with the text, 220 ms without. The
    // very first tick finds the text already there, so it first vanishes after 200 + 900 ms.
    if (blinkPhase == 0) {
        Timer1->setInterval(900);
        Label3->setText(closingLine);
        blinkPhase = 1;
    } else {
        Timer1->setInterval(220);
        Label3->setText(QStringLiteral("  "));
        blinkPhase = 0;
    }
}

void Stp::closeEvent(QCloseEvent *event)
{
    Timer1->stop();
    ScreenFrame::closeEvent(event);
}
