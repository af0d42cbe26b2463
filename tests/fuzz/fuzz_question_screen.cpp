// Drives the numeric question screen offscreen as a pupil, a screen reader and an input method
// could: the answer box through every way in, the question box through its accessibility
// interface, "Відповісти" and "Далі" by click, by Enter and over accessibility. After every
// step the answer box holds what its rules allow, the question stays as asked, and the
// attempts follow the rules: one lost for each answer judged wrong, none otherwise, the final
// screen once none is left.

#include "box_steps.h"

#include "engine/answer_rules.h"
#include "platform/random/random_source.h"
#include "screens/screen_frame.h"
#include "screens/screen_set.h"
#include "support/run_under_test.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Numbers for the problems from the input's first bytes, the same on every replay.
class SeededRandom final : public RandomSource
{
public:
    explicit SeededRandom(std::uint32_t seed) : state(seed | 1) {}

    void mixClock() override {}

    double next() override
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return double(state) / 4294967296.0;
    }

private:
    std::uint32_t state;
};

[[noreturn]] void fail(const char *what, int before, int after)
{
    std::fprintf(stderr, "%s (attempts %d, then %d)\n", what, before, after);
    std::abort();
}

ScreenFrame *shownScreen()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *screen = qobject_cast<ScreenFrame *>(window); screen && screen->isVisible())
            return screen;
    }
    return nullptr;
}

void press(QPushButton &button, FuzzedDataProvider &data)
{
    switch (data.ConsumeIntegralInRange(0, 2)) {
    case 0:
        button.click();
        break;
    case 1:
        QAccessible::queryAccessibleInterface(&button)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        break;
    default:
        if (QWidget *box = button.window()->findChild<QLineEdit *>(QStringLiteral("Text2"))) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, {}, QStringLiteral("\r"));
            QApplication::sendEvent(box, &enter);
        }
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // For the whole run, and never ended: libFuzzer ends the process with exit(), after which
    // the toolkit's own statics are gone and an application's destructor crashes on them.
    new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider steps(data, size);
    SeededRandom random(steps.ConsumeIntegral<std::uint32_t>());
    setRandomSource(&random);
    QApplication::clipboard()->clear();
    {
        // A new run and new screens for every input, so that every finding replays from its
        // input alone.
        RunUnderTest run;
        const auto screens = std::make_unique<ScreenSet>(run);
        run.beginRun();
        run.writableState().attemptsLeft = quint8(steps.ConsumeIntegralInRange(1, 5));
        // The first computed problem.
        run.writableState().scriptPos = 310;
        run.advanceScript();
        run.showCurrentScreen();
        bool onlyTyped = true;
        for (int i = 0; i < 48 && steps.remaining_bytes() > 0; ++i) {
            ScreenFrame *screen = shownScreen();
            auto *box = screen ? screen->findChild<QLineEdit *>(QStringLiteral("Text2")) : nullptr;
            if (!box)
                break;
            auto *answer = screen->findChild<QPushButton *>(QStringLiteral("Command1"));
            auto *next = screen->findChild<QPushButton *>(QStringLiteral("Command2"));
            auto *verdict = screen->findChild<QLabel *>(QStringLiteral("Label1"));
            QWidget *question = screen->findChild<QWidget *>(QStringLiteral("Text1"));
            const int before = run.state().attemptsLeft;
            const bool open = answer->isEnabled() && verdict->text().trimmed().isEmpty();
            const bool right = judgeNumericAnswer(box->text(), run.state().expectedAnswer);
            const int step = steps.ConsumeIntegralInRange(0, 5);
            if (qEnvironmentVariableIsSet("ORVEL_FUZZ_TRACE"))
                std::fprintf(stderr, "step %d: %d, box \"%s\", expected %g, attempts %d, open %d\n",
                             i, step, box->text().toUtf8().constData(),
                             double(run.state().expectedAnswer), before, int(open));
            switch (step) {
            case 0:
                press(*answer, steps);
                break;
            case 1:
                // Undo brings back what an earlier question's box held, pasted text too.
                press(*next, steps);
                break;
            case 2:
                box_steps::accessibility(*question, steps);
                break;
            default:
                onlyTyped = !box_steps::takeStep(*box, steps).mayBringAnyText && onlyTyped;
                break;
            }
            const int after = run.state().attemptsLeft;
            if (after > before || after < before - 1)
                fail("the attempts changed by more than an answer", before, after);
            if (after == before - 1 && (!open || right))
                fail("an attempt lost without a wrong answer", before, after);
            if (shownScreen() != screen) {
                if (after == 0 && shownScreen() != &screens->stp())
                    fail("no final screen after the last attempt", before, after);
                continue;
            }
            const QString shown = verdict->text().trimmed();
            if (open && !shown.isEmpty()) {
                if (shown != (right ? QStringLiteral("Правильно") : QStringLiteral("Помилка")))
                    fail("a verdict the answer rules do not give", before, after);
                if (right != (after == before))
                    fail("a verdict without its attempt", before, after);
                if (answer->isEnabled())
                    fail("the answer can be judged twice", before, after);
            }
            if (QAccessible::queryAccessibleInterface(question)->text(QAccessible::Value) !=
                run.state().questionText)
                fail("the question box was edited", before, after);
            box_steps::checkBox(*box, onlyTyped);
        }
    }
    setRandomSource(nullptr);
    return 0;
}
