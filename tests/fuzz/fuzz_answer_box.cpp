// Drives the real answer box offscreen through every way in, with the fuzzer's choice of keys,
// input method events, pastes, drops and accessibility calls, and checks after every step
// that the box holds what its rules allow.

#include "box_steps.h"

#include "engine/answer_rules.h"
#include "platform/widgets/answer_box.h"

#include <QApplication>
#include <QClipboard>

#include <cstdio>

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
    // A new box for every input, as a screen makes it: nothing of an earlier input (a pre-edit,
    // an undo history) carries over, so every finding replays from its input alone.
    AnswerBox box(filterAnswerKey);
    box.setMaxLength(10);
    box.resize(160, 32);
    box.show();
    // Ctrl+V pastes what the clipboard holds: only what this input's pastes put there.
    QApplication::clipboard()->clear();
    FuzzedDataProvider steps(data, size);
    bool onlyTyped = true;
    for (int i = 0; i < 64 && steps.remaining_bytes() > 0; ++i) {
        const box_steps::Taken taken = box_steps::takeStep(box, steps);
        onlyTyped = !taken.mayBringAnyText && onlyTyped;
        if (qEnvironmentVariableIsSet("ORVEL_FUZZ_TRACE"))
            std::fprintf(stderr, "step %d: %d, box \"%s\", caret %d, selection %d+%d\n", i,
                         int(taken.step), box.text().toUtf8().constData(), box.cursorPosition(),
                         box.selectionStart(), int(box.selectionLength()));
        box_steps::checkBox(box, onlyTyped);
    }
    return 0;
}
