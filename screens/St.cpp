/*
 * Shows the heading and the attempts left for the current block, and refills them from the run's
 * state on every prepare. The constructor only builds the labels and the button; St_1 writes the
 * texts, and the button hands control back to the run through leaveBlockScreen.
 */
#include "screens/St.h"

#include "engine/module1.h"
#include "engine/text_rules.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/twips.h"

#include <QLabel>
#include <QPushButton>

St::St(Module1::Run &run, QWidget *parent) : ScreenFrame(run, parent)
{
    setObjectName(QStringLiteral("St"));

    Label1 = centredLabel(this, QStringLiteral("Label1"), twipsRect(960, 840, 10935, 975), 18);
    Label2 = centredLabel(this, QStringLiteral("Label2"), twipsRect(840, 2400, 11055, 1215), 14.25);
    Command1 = pushButton(this, QStringLiteral("Command1"), QStringLiteral("Продовжити  тест"),
                          twipsRect(3360, 5280, 6255, 735));
    connect(Command1, &QPushButton::clicked, this, &St::onCommand1Clicked);
}

void St::St_1()
{
    const RunState &state = run.state();
    countWord = attemptWord(state.attemptsLeft, QStringLiteral("спроба"));
    // Written before the switch because block 1 blanks it again; blocks 2 and 3 keep the count.
    Label2->setText(QStringLiteral("У Вас залишилось ") + formatNumber(state.attemptsLeft) +
                    QStringLiteral(" ") + countWord);
    switch (state.blockNumber) {
    case 1:
        Label1->setText(
            QStringLiteral("Блок 1. Основні поняття і визначення. Позначення фізичних величин."));
        Label2->setText(QStringLiteral(" "));
        break;
    case 2:
        Label1->setText(QStringLiteral("Блок 2. Формули. Одиниці вимірювання. "));
        break;
    case 3:
        Label1->setText(QStringLiteral("Блок 3. Розв'язування задач. "));
        break;
    // Another block number leaves the previous heading in place, although the attempts line has
    // already changed.
    default:
        break;
    }
}

void St::onCommand1Clicked()
{
    run.leaveBlockScreen();
    // The run has hidden this screen already; the handler hides it once more, as it
    // always has, which shows nothing.
    hide();
}
