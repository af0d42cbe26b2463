/*
 * Explains the test and starts it: the constructor writes the whole text, and the button calls
 * startTest on the run.
 */
#include "screens/Start.h"

#include "engine/module1.h"
#include "engine/text_rules.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/twips.h"

#include <QLabel>
#include <QPushButton>

Start::Start(Module1::Run &run, QWidget *parent) : ScreenFrame(run, parent)
{
    setObjectName(QStringLiteral("Start"));
    // Read once, while the screen is being built: attemptsTotal must already hold its final value
    // by then, because nothing here rewrites the label later.
    const RunState &state = run.state();

    Label1 = centredLabel(this, QStringLiteral("Label1"), twipsRect(1080, 720, 10575, 2655), 15.75);
    Label1->setText(
        QStringLiteral("Тест з теми 'Механічний рух. Швидкість руху'. Вам потрібно дати правильні "
                       "відповіді на всі питання тесту. У випадку неправильної відповіді питання "
                       "повторюється і Вам пропонується наступна спроба. Всього на проходження "
                       "тесту у Вас ") +
        formatNumber(state.attemptsTotal) + QStringLiteral(" ") +
        attemptWord(state.attemptsTotal, QStringLiteral("спроба")) + QStringLiteral("."));

    Command1 = pushButton(this, QStringLiteral("Command1"), QStringLiteral("Розпочати тест"),
                          twipsRect(2880, 5160, 6255, 735));
    Command1->setDefault(true);
    // clicked comes from the keyboard as well as the mouse, so both start the test.
    connect(Command1, &QPushButton::clicked, this, &Start::onCommand1Clicked);
}

void Start::onCommand1Clicked()
{
    run.startTest();
}
