#pragma once

// What the text and the picture choice tests share: a run with all five attempts left and a
// scripted random source for every test function, an entry or a pool of options loaded into
// the run state, and the boxes, buttons and verdict of a choice screen.

#include "screen_test_support.h"

#include "engine/module1.h"
#include "support/scripted_random.h"

#include <QCheckBox>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QWidget>

#include <cstddef>
#include <optional>

namespace choice_test {

inline const QString right = QStringLiteral("Правильно");
inline const QString wrong = QStringLiteral("Помилка");

// Loads the script entry at position into the state of run.
inline void loadEntry(RunUnderTest &run, qint16 position)
{
    screen_test::stateOf(run).scriptPos = position;
    run.advanceScript();
}

// Loads a pool of options for the screen of kind, as an entry would: correct holds one '0' or
// '1' per option, and shownCount of them are drawn.
inline void loadPool(RunUnderTest &run, qint16 kind, const QStringList &options,
                     QStringView correct, qint16 shownCount)
{
    RunState &state = screen_test::stateOf(run);
    state.screenKind = static_cast<ScreenKind>(kind);
    state.questionText = QStringLiteral("Питання?");
    state.poolSize = static_cast<qint16>(options.size());
    state.shownCount = shownCount;
    for (qsizetype slot = 1; slot <= options.size(); ++slot) {
        const auto at = static_cast<std::size_t>(slot);
        state.optionTexts[at] = options[slot - 1];
        state.optionCorrect[at] = correct[slot - 1] == u'1' ? 1 : 0;
    }
}

// Check1..Check6, Command1 and Command2 and the verdict of one choice screen, whose boxes are
// of class Box.
template <class Box> struct ChoiceControls
{
    QWidget &screen;

    Box *check(int number) const
    {
        return screen_test::control<Box>(screen, QStringLiteral("Check%1").arg(number));
    }
    QPushButton *command(int number) const
    {
        return screen_test::control<QPushButton>(screen, QStringLiteral("Command%1").arg(number));
    }
    QString verdict() const { return screen_test::control<QLabel>(screen, "Label1")->text(); }
    bool shows(int number) const { return check(number)->isVisibleTo(&screen); }
    void tick(const QList<int> &boxes) const
    {
        for (const int number : boxes)
            check(number)->setChecked(true);
    }
    // Ticks boxes and presses "Відповісти".
    void answer(const QList<int> &boxes) const
    {
        tick(boxes);
        command(1)->click();
    }
};

class ChoiceTest : public screen_test::ScreenTest
{
    Q_OBJECT

protected:
    // Made afresh for every test function, which scripts its own draws.
    std::optional<ScriptedRandom> random;

    // Queues the draws by which the engine picks the pool slots picks of a pool of poolSize.
    void feedPicks(const QList<int> &picks, int poolSize)
    {
        screen_test::feedPicks(*random, picks, poolSize);
    }

protected slots:
    void init()
    {
        ScreenTest::init();
        random.emplace();
    }
    void cleanup()
    {
        random.reset();
        ScreenTest::cleanup();
    }
};

} // namespace choice_test
