#include "screens/St.h"

#include "engine/module1.h"
#include "engine/text_rules.h"
#include "platform/fonts.h"
#include "platform/twips.h"

#include <QLabel>
#include <QPushButton>

St::St(QWidget *parent) : ScreenFrame(parent)
{
    setObjectName(QStringLiteral("St"));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(960, 840, 10935, 975));
    Label1->setFont(arialFont(18));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twipsRect(840, 2400, 11055, 1215));
    Label2->setFont(arialFont(14.25));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setWordWrap(true);

    Command1 = new QPushButton(QStringLiteral("Продовжити  тест"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsRect(3360, 5280, 6255, 735));
    Command1->setFont(arialFont(12));
    connect(Command1, &QPushButton::clicked, this, &St::onCommand1Clicked);
}

void St::St_1()
{
    const RunState &run = Module1::runState;
    countWord = attemptWord(run.attemptsLeft, QStringLiteral("спроба"));
    Label2->setText(QStringLiteral("У Вас залишилось ") + formatNumber(run.attemptsLeft) +
                    QStringLiteral(" ") + countWord);
    switch (run.blockNumber) {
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
    default:
        break;
    }
}

void St::onCommand1Clicked()
{
    ++Module1::runState.scriptPos;
    Module1::advanceScript();
    Module1::showCurrentScreen();
    hide();
}
