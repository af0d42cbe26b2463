// Prints, as JSON, every choice question of the engine's own script with its options and
// which of them are correct, so that a test driving the real program knows the answers. A
// picture option is given by the description a screen reader speaks for it. Entry 50 draws
// its wording, so every wording of it is listed.
#include "engine/module1.h"
#include "pictures/picture_loading.h"
#include "platform/random/random_source.h"
#include "support/run_under_test.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <map>
#include <set>

namespace {

// Every draw gives the same value, so each wording can be asked for.
class FixedRandom final : public RandomSource
{
public:
    void mixClock() override {}
    double next() override { return value; }
    double value = 0;
};

struct Question
{
    std::set<QString> wordings;
    std::map<QString, bool> options; // text or picture description -> correct
};

bool isChoice(ScreenKind kind)
{
    return kind == TextChoice || kind == PictureList || kind == PictureGrid;
}

void collect(Question &question, const RunState &run)
{
    question.wordings.insert(run.questionText);
    const bool pictures = run.screenKind != TextChoice;
    for (qint16 slot = 1; slot <= run.poolSize; ++slot) {
        const auto index = static_cast<std::size_t>(slot);
        const QString &text = run.optionTexts[index];
        question.options[pictures ? pictureDescription(text) : text] =
            run.optionCorrect[index] != 0;
    }
}

} // namespace

int main()
{
    FixedRandom random;
    setRandomSource(&random);
    RunUnderTest script;
    RunState &run = script.writableState();
    std::map<qint16, Question> questions;
    for (;;) {
        const qint16 position = run.scriptPos;
        for (const double value : {0.0, 0.9}) {
            random.value = value;
            run.scriptPos = position;
            script.advanceScript();
            if (isChoice(run.screenKind))
                collect(questions[run.scriptPos], run);
        }
        if (run.screenKind == FinalResult)
            break;
        ++run.scriptPos;
    }
    setRandomSource(nullptr);

    QJsonArray entries;
    for (const auto &[position, question] : questions) {
        QJsonArray wordings;
        for (const QString &wording : question.wordings)
            wordings.append(wording);
        QJsonObject options;
        for (const auto &[text, correct] : question.options)
            options.insert(text, correct);
        entries.append(
            QJsonObject{{"position", position}, {"questions", wordings}, {"options", options}});
    }
    std::fputs(QJsonDocument(entries).toJson().constData(), stdout);
    return 0;
}
