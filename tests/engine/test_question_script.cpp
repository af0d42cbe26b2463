/*
 * Checks what the engine loads into its run state as it walks the question script. A test sets
 * scriptPos, calls advanceScript, and compares the resulting state with literal texts, flags and
 * numbers; random draws are fed in beforehand so that generated wordings and problems are
 * predictable. The state is shared by successive loads within a test, and some tests rely on that
 * to show which values survive from one entry to the next. Others start from a state full of
 * sentinels to show exactly which fields an entry writes.
 */
#include "engine/module1.h"

#include "engine_test.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The largest double below 1.0, used as the highest draw. It takes a pick to the upper end of its
// range, where an off-by-one in the scaling would show.
const double justBelowOne = std::nextafter(1.0, 0.0);

// Only scriptPos is set before the scan; all other fields keep what the previous load left. Tests
// that load two entries in a row depend on this, so do not add a reset here.
void loadAt(RunUnderTest &run, qint16 position)
{
    run.writableState().scriptPos = position;
    run.advanceScript();
}

// A state in which every field holds a value that no entry writes.
RunState sentinelState(qint16 position)
{
    // A write is only visible if it changes the value, so each sentinel has to differ from what
    // the entries store. For example, option flags are 0 or 1 and the sentinel is 7, block numbers
    // are 1 to 3 and the sentinel is 9, and entry 50 leaves a pick of 0 to 10 while the sentinel
    // is 99.
    RunState state;
    state.scriptPos = position;
    state.screenKind = static_cast<ScreenKind>(6);
    state.questionText = QStringLiteral("sentinel question");
    for (std::size_t slot = 0; slot < state.optionTexts.size(); ++slot) {
        state.optionTexts[slot] = QStringLiteral("sentinel %1").arg(slot);
        state.optionCorrect[slot] = 7;
    }
    state.poolSize = 49;
    state.shownCount = 48;
    state.expectedAnswer = -1;
    state.unitText = QStringLiteral("sentinel unit");
    state.attemptsLeft = 3;
    state.attemptsTotal = 5;
    state.blockNumber = 9;
    // Zero is the sentinel here because a successful load sets entryFound to 1.
    state.entryFound = 0;
    state.randomPick = 99;
    return state;
}

// Compares the two states field by field and returns the names of those that differ. Fields are
// listed by hand: a new RunState member goes unnoticed until it is added here and given a value in
// sentinelState. A field rewritten with its old value is not reported.
std::set<std::string> changedFields(const RunState &before, const RunState &after)
{
    std::set<std::string> changed;
    const auto note = [&changed](bool differs, std::string name) {
        if (differs)
            changed.insert(std::move(name));
    };
    note(before.scriptPos != after.scriptPos, "scriptPos");
    note(before.screenKind != after.screenKind, "screenKind");
    note(before.questionText != after.questionText, "questionText");
    // Slot 0 is compared too, although pools start at slot 1, so a stray write below the pool is
    // caught.
    for (std::size_t slot = 0; slot < before.optionTexts.size(); ++slot) {
        note(before.optionTexts[slot] != after.optionTexts[slot],
             "optionTexts[" + std::to_string(slot) + "]");
        note(before.optionCorrect[slot] != after.optionCorrect[slot],
             "optionCorrect[" + std::to_string(slot) + "]");
    }
    note(before.poolSize != after.poolSize, "poolSize");
    note(before.shownCount != after.shownCount, "shownCount");
    note(before.expectedAnswer != after.expectedAnswer, "expectedAnswer");
    note(before.unitText != after.unitText, "unitText");
    note(before.attemptsLeft != after.attemptsLeft, "attemptsLeft");
    note(before.attemptsTotal != after.attemptsTotal, "attemptsTotal");
    note(before.blockNumber != after.blockNumber, "blockNumber");
    note(before.entryFound != after.entryFound, "entryFound");
    note(before.randomPick != after.randomPick, "randomPick");
    return changed;
}

using ScriptTest = EngineTest;

// One scan: the position it starts from, the position where it must stop, and the kind of the
// entry found there.
struct ScanCase
{
    qint16 start;
    qint16 stop;
    qint16 kind;
};

TEST_F(ScriptTest, ScanStopsAtTheFirstEntryFromScriptPos)
{
    // The scan includes its starting position: 10 stops at 10, while 11 moves on to 50. The row
    // with -32768 starts at the lowest qint16 value, and the rows from 361 and 1000 show that with
    // no entry left the scan runs up to 1001 and reports FinalResult.
    const ScanCase cases[] = {
        {10, 10, BlockIntro},     {0, 10, BlockIntro},       {-32768, 10, BlockIntro},
        {11, 50, TextChoice},     {51, 55, TextChoice},      {62, 80, TextChoice},
        {91, 130, PictureGrid},   {141, 200, BlockIntro},    {291, 300, BlockIntro},
        {301, 302, TextChoice},   {311, 320, NumericAnswer}, {351, 360, GraphAnswer},
        {361, 1001, FinalResult}, {1000, 1001, FinalResult},
    };
    for (const auto &[start, stop, kind] : cases) {
        SCOPED_TRACE(start);
        // Two draws are enough for any stop in the table. Stops that draw nothing leave theirs
        // queued, which does not matter because all the values are equal.
        random.feed({0.5, 0.5});
        loadAt(run, start);
        EXPECT_EQ(runState.scriptPos, stop);
        EXPECT_EQ(runState.screenKind, kind);
        EXPECT_EQ(runState.entryFound, 1);
    }
}

TEST_F(ScriptTest, BlockEntriesSetTheBlockNumber)
{
    // Starting at 141 reaches the entry at 200, and starting at 291 reaches the one at 300. The
    // pairs hold starting positions, not entry positions.
    const std::pair<qint16, qint16> blocks[] = {{10, 1}, {141, 2}, {200, 2}, {291, 3}};
    for (const auto &[start, block] : blocks) {
        SCOPED_TRACE(start);
        // Cleared so that the 2 left by the row for 141 cannot satisfy the row for 200.
        runState.blockNumber = 0;
        loadAt(run, start);
        EXPECT_EQ(runState.screenKind, BlockIntro);
        EXPECT_EQ(runState.blockNumber, block);
    }
}

TEST_F(ScriptTest, PositionsAboveOneThousandEndTheTestWithoutMovingOrTouchingAnythingElse)
{
    // 1001 is the first position beyond the scan's limit, and 32767 is the largest qint16, which
    // cannot be incremented without leaving the type's range. Unlike a start at 1000, which moves
    // to 1001, these positions must stay as they are.
    for (const qint16 start : {qint16{1001}, qint16{1002}, qint16{3700}, qint16{32767}}) {
        SCOPED_TRACE(start);
        const RunState before = sentinelState(start);
        runState = before;
        run.advanceScript();
        EXPECT_EQ(runState.screenKind, FinalResult);
        EXPECT_EQ(changedFields(before, runState),
                  (std::set<std::string>{"screenKind", "entryFound"}));
    }
    EXPECT_EQ(random.calls, "");
}

// What each kind of entry may write; everything else must keep its value.
std::set<std::string> namedFields(qint16 position, const RunState &after)
{
    // These two change on every load, because the sentinel kind and the zero in entryFound match
    // no loaded entry.
    std::set<std::string> fields{"screenKind", "entryFound"};
    // The choice follows the kind that was actually loaded, so this function cannot detect a wrong
    // kind. The scan and choice tests compare the kind with fixed values.
    switch (after.screenKind) {
    case BlockIntro:
        fields.insert("blockNumber");
        break;
    case TextChoice:
    case PictureGrid:
        fields.insert({"questionText", "poolSize", "shownCount"});
        // Slots run from 1 to poolSize inclusive. With a pool of 5, slots 1 to 5 are named, and a
        // change in slot 0 or slot 6 makes the comparison fail.
        for (int slot = 1; slot <= after.poolSize; ++slot) {
            fields.insert("optionTexts[" + std::to_string(slot) + "]");
            fields.insert("optionCorrect[" + std::to_string(slot) + "]");
        }
        // Entry 50 is the only one that leaves its pick in the state. The numeric entries draw as
        // well, but randomPick must keep its sentinel there.
        if (position == 50)
            fields.insert("randomPick");
        break;
    case NumericAnswer:
        fields.insert({"questionText", "expectedAnswer", "unitText"});
        break;
    case GraphAnswer:
        fields.insert("questionText");
        break;
    default:
        // ADD_FAILURE records the failure without stopping, so the function still returns a set
        // and the loop goes on to the remaining positions.
        ADD_FAILURE() << "unexpected screen kind " << after.screenKind;
    }
    return fields;
}

// The same stops, in the same order, as in AFaultlessRunVisitsEveryEntryInOrder, without the final
// 1001. An entry added to the script has to be added to both lists.
const qint16 entryPositions[] = {10,  50,  55,  60,  61,  80,  82,  90,  130, 140,
                                 200, 210, 220, 230, 240, 250, 260, 270, 280, 290,
                                 300, 302, 310, 320, 330, 340, 350, 360};

TEST_F(ScriptTest, AnEntryWritesOnlyTheFieldsOfItsKind)
{
    for (const qint16 position : entryPositions) {
        SCOPED_TRACE(position);
        const RunState before = sentinelState(position);
        runState = before;
        random.feed({0.5, 0.5});
        run.advanceScript();
        EXPECT_EQ(runState.scriptPos, position);
        // Set equality works both ways: an extra write fails, and so does a named field that still
        // holds its sentinel.
        EXPECT_EQ(changedFields(before, runState), namedFields(position, runState));
    }
}

// The expected result of one choice entry. The pool is in slot order, with pool[0] belonging to
// slot 1, and each pair holds the text and its flag, 1 for correct and 0 for wrong. shownCount is
// separate from the pool size because it can be smaller: entry 60 has five options and shows four.
struct ExpectedChoice
{
    qint16 position;
    qint16 kind;
    qint16 shownCount;
    QString question;
    std::vector<std::pair<QString, quint8>> pool;
};

TEST_F(ScriptTest, ChoiceEntriesLoadTheirQuestionsAndPools)
{
    // These texts recur in entries 50 to 90 with different flags: changeOfPosition is correct in
    // entry 50, describedLine in 60, pathLength in 80 and segment in 82. Editing one string
    // changes the expectation for several entries.
    const QString changeOfPosition =
        QStringLiteral("зміна з плином часу положення тіла відносно інших тіл");
    const QString imaginedLine = QStringLiteral("умовна лінія вздовж якої рухається тіло");
    const QString describedLine =
        QStringLiteral("лінія, яку описує в просторі точка, що рухається");
    const QString pathLength = QStringLiteral("фізична величина, що дорівнює довжині траєкторії");
    const QString segment =
        QStringLiteral("напрямлений відрізок, що сполучає початкову і кінцеву точку руху тіла");
    const QString distancePerTime = QStringLiteral("відстань яку проходить тіло за одиницю часу");
    // Entries 230 to 260 share nine unit texts in one order and differ only in their flags. A 1 in
    // fifth place marks "м", as in entry 250, and a 1 in seventh place marks "с", as in entry 260.
    // Entries 210 and 220 use another order, so they spell out their pools.
    const auto units230 = [](std::array<quint8, 9> flags) {
        const char16_t *texts[] = {u"м/с", u"км/год", u"год", u"км", u"м",
                                   u"кг",  u"с",      u"хв",  u"мм"};
        std::vector<std::pair<QString, quint8>> pool;
        for (std::size_t i = 0; i < 9; ++i)
            pool.emplace_back(QString::fromUtf16(texts[i]), flags[i]);
        return pool;
    };

    const ExpectedChoice entries[] = {
        {50,
         TextChoice,
         5,
         QStringLiteral("Механічним рухом називається ..."),
         {{changeOfPosition, 1},
          {imaginedLine, 0},
          {pathLength, 0},
          {segment, 0},
          {distancePerTime, 0}}},
        {55,
         TextChoice,
         5,
         QStringLiteral("До складу системи відліку входять ..."),
         {{QStringLiteral("тіло відліку"), 1},
          {QStringLiteral("система координат"), 1},
          {QStringLiteral("прилад для відліку часу"), 1},
          {QStringLiteral("матеріальна точка"), 0},
          {QStringLiteral("механічний рух"), 0}}},
        {60,
         TextChoice,
         4,
         QStringLiteral("Траєкторією руху називається ..."),
         {{changeOfPosition, 0},
          {describedLine, 1},
          {pathLength, 0},
          {segment, 0},
          {distancePerTime, 0}}},
        {61,
         TextChoice,
         4,
         QStringLiteral("Тіло можна вважати матеріальною точкою, якщо ..."),
         {{QStringLiteral("його розмірами за даних умов можна знехтувати"), 1},
          {QStringLiteral("розміри тіла дуже великі"), 0},
          {QStringLiteral("розміри тіла маленькі"), 0},
          {QStringLiteral("розміри тіла, порівняно з тілами що його оточують, набагато менші"), 0},
          {QStringLiteral("розміри тіла, порівняно з тілами що його оточують, набагато більші"),
           0}}},
        {80,
         TextChoice,
         5,
         QStringLiteral("Пройденим шляхом називається ..."),
         {{changeOfPosition, 0},
          {imaginedLine, 0},
          {pathLength, 1},
          {segment, 0},
          {distancePerTime, 0}}},
        {82,
         TextChoice,
         5,
         QStringLiteral("Переміщенням називається ..."),
         {{changeOfPosition, 0},
          {describedLine, 0},
          {pathLength, 0},
          {segment, 1},
          {distancePerTime, 0},
          {QStringLiteral("фізична величина, яка дорівнює часу, за який тіло, що рівномірно "
                          "обертається, здійснює один повний оберт"),
           0},
          {QStringLiteral(
               "фізична величина, яка чисельно дорівнює кількості обертів за одиницю часу"),
           0}}},
        {90,
         TextChoice,
         5,
         QStringLiteral("Швидкість рівномірного руху тіла - ..."),
         {{changeOfPosition, 0},
          {imaginedLine, 0},
          {pathLength, 0},
          {segment, 0},
          {QStringLiteral("фізична величина, що дорівнює відношенню шляху до часу, протягом "
                          "якого цей шлях пройдено"),
           1}}},
        {130,
         PictureGrid,
         4,
         QStringLiteral("Якою літерою зазвичай позначають швидкість руху?"),
         {{QStringLiteral("101"), 1},
          {QStringLiteral("102"), 0},
          {QStringLiteral("103"), 0},
          {QStringLiteral("104"), 0}}},
        {140,
         PictureGrid,
         4,
         QStringLiteral("Якою літерою зазвичай позначають час руху?"),
         {{QStringLiteral("101"), 0},
          {QStringLiteral("102"), 0},
          {QStringLiteral("103"), 0},
          {QStringLiteral("104"), 0},
          {QStringLiteral("105"), 1}}},
        {210,
         TextChoice,
         5,
         QStringLiteral("В яких одиницях може вимірюватись пройдений тілом шлях?"),
         {{QStringLiteral("с"), 0},
          {QStringLiteral("хв"), 0},
          {QStringLiteral("см"), 1},
          {QStringLiteral("км"), 1},
          {QStringLiteral("м"), 1},
          {QStringLiteral("кг"), 0},
          {QStringLiteral("м/с"), 0},
          {QStringLiteral("км/год"), 0},
          {QStringLiteral("мм"), 1}}},
        {220,
         TextChoice,
         5,
         QStringLiteral("В яких одиницях може вимірюватись час руху?"),
         {{QStringLiteral("с"), 1},
          {QStringLiteral("хв"), 1},
          {QStringLiteral("год"), 1},
          {QStringLiteral("км"), 0},
          {QStringLiteral("м"), 0},
          {QStringLiteral("кг"), 0},
          {QStringLiteral("м/с"), 0},
          {QStringLiteral("км/год"), 0},
          {QStringLiteral("мм"), 0}}},
        {230, TextChoice, 5, QStringLiteral("В яких одиницях може вимірюватись швидкості руху?"),
         units230({1, 1, 0, 0, 0, 0, 0, 0, 0})},
        {240, TextChoice, 5,
         QStringLiteral("Основною одиницею вимірювання швидкості в системі СІ є ..."),
         units230({1, 0, 0, 0, 0, 0, 0, 0, 0})},
        {250, TextChoice, 5,
         QStringLiteral("Основною одиницею вимірювання пройденого шляху в системі СІ є ..."),
         units230({0, 0, 0, 0, 1, 0, 0, 0, 0})},
        {260, TextChoice, 5,
         QStringLiteral("Основною одиницею вимірювання часу в системі СІ є ..."),
         units230({0, 0, 0, 0, 0, 0, 1, 0, 0})},
        {270,
         PictureGrid,
         3,
         QStringLiteral(
             "Тіло рухається рівномірно. Який вираз служить для визначення пройденого шляху?"),
         {{QStringLiteral("110"), 0}, {QStringLiteral("111"), 0}, {QStringLiteral("113"), 1}}},
        {280,
         PictureGrid,
         3,
         QStringLiteral(
             "Тіло рухається рівномірно. Який вираз служить для визначення часу руху тіла?"),
         {{QStringLiteral("114"), 1}, {QStringLiteral("115"), 0}, {QStringLiteral("116"), 0}}},
        {290,
         PictureGrid,
         3,
         QStringLiteral(
             "Тіло рухається рівномірно. Який вираз служить для визначення швидкості руху тіла?"),
         {{QStringLiteral("117"), 1}, {QStringLiteral("118"), 0}, {QStringLiteral("119"), 0}}},
        {302,
         TextChoice,
         4,
         QStringLiteral("В якому з наведених випадків тіло можна вважати матеріальною точкою?"),
         {{QStringLiteral("Потяг рухається з маршрутом Київ-Херсон"), 1},
          {QStringLiteral("Автобус рухається з маршрутом Давидів Брід-Берислав"), 1},
          {QStringLiteral("Шафу вантажать на автомобіль"), 0},
          {QStringLiteral("Учень проходить через двері в клас"), 0},
          {QStringLiteral("Космічний корабель, що сідає на поверхню Місяця"), 0}}},
    };

    for (const ExpectedChoice &entry : entries) {
        SCOPED_TRACE(entry.position);
        random.feed({0.0, 0.0}); // entry 50: both first wordings
        loadAt(run, entry.position);
        EXPECT_EQ(runState.scriptPos, entry.position);
        EXPECT_EQ(runState.screenKind, entry.kind);
        EXPECT_EQ(runState.poolSize, static_cast<qint16>(entry.pool.size()));
        EXPECT_EQ(runState.shownCount, entry.shownCount);
        EXPECT_EQ(runState.questionText, entry.question);
        // Slots count from 1 and the vector from 0, hence slot - 1. Slots above the pool are not
        // checked here, since they may hold options from an earlier entry.
        for (std::size_t slot = 1; slot <= entry.pool.size(); ++slot) {
            SCOPED_TRACE(slot);
            EXPECT_EQ(runState.optionTexts[slot], entry.pool[slot - 1].first);
            EXPECT_EQ(runState.optionCorrect[slot], entry.pool[slot - 1].second);
        }
    }
    EXPECT_EQ(random.draws, 2) << "only entry 50 draws when it loads";
}

TEST_F(ScriptTest, AFaultlessRunVisitsEveryEntryInOrder)
{
    // Exactly the number of draws the run needs: two each for entries 50, 310, 340 and 350, and
    // one each for 320 and 330, ten in total.
    random.feed({0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
    run.beginRun();
    std::vector<int> visited;
    // The limit of 40 is above the 29 expected stops. It ends a script that never reaches
    // FinalResult, so the test fails on the comparison instead of hanging.
    for (int step = 0; step < 40; ++step) {
        run.advanceScript();
        visited.push_back(runState.scriptPos);
        if (runState.screenKind == FinalResult)
            break;
        // Steps past the current entry, since the scan would otherwise find it again: after 10 the
        // search starts at 11 and stops at 50. The break above skips this at the end, so the last
        // recorded position is 1001.
        ++runState.scriptPos;
    }
    const std::vector<int> order{10,  50,  55,  60,  61,  80,  82,  90,  130, 140,
                                 200, 210, 220, 230, 240, 250, 260, 270, 280, 290,
                                 300, 302, 310, 320, 330, 340, 350, 360, 1001};
    EXPECT_EQ(visited, order);
    // Entry 50, then the numeric entries 310 to 350; nothing else draws.
    EXPECT_EQ(random.calls, "MNN"
                            "MNN"
                            "MN"
                            "MMN"
                            "MNN"
                            "MNN");
}

TEST_F(ScriptTest, SlotsAboveTheNextPoolKeepEntry82sOptions)
{
    loadAt(run, 82);
    // A copy, because the next load overwrites runState in place.
    const RunState after82 = runState;
    loadAt(run, 90);
    ASSERT_EQ(runState.poolSize, 5);
    // Entry 82 fills seven slots and entry 90 only five, so slots 6 and 7 still hold the older
    // options. Code that reads the options has to stop at poolSize.
    for (const std::size_t slot : {6u, 7u}) {
        EXPECT_EQ(runState.optionTexts[slot], after82.optionTexts[slot]);
        EXPECT_EQ(runState.optionCorrect[slot], after82.optionCorrect[slot]);
    }
    // Comparing with the literal text shows that slot 7 was really filled; the checks above would
    // also pass if both states held the same empty string.
    EXPECT_EQ(runState.optionTexts[7],
              QStringLiteral(
                  "фізична величина, яка чисельно дорівнює кількості обертів за одиницю часу"));
}

// One pair of draws for entry 50 and the wordings it must choose. lastPick is the rounded second
// draw, because the option's pick replaces the question's in randomPick.
struct Entry50Case
{
    double questionDraw;
    double optionDraw;
    bool firstQuestion;
    bool firstOption;
    qint16 lastPick;
};

TEST_F(ScriptTest, Entry50RoundsHalfToEvenToChooseItsWording)
{
    // The boundary sits at r * 10 = 4.5, which rounds down to 4.
    ASSERT_EQ(0.45 * 10, 4.5);
    // Guards the table below: it needs the next double after 0.45 to land above 4.5 and round to
    // 5. If floating-point arithmetic gave another product, the boundary rows would test nothing,
    // so the test stops here.
    ASSERT_GT(std::nextafter(0.45, 1.0) * 10, 4.5);

    // Picks 0 to 4 choose the first wording and 5 to 10 the second. In the row {0.45,
    // nextafter(0.45)}, the question's 4.5 rounds to 4 and keeps the first wording, while the
    // option's value rounds to 5 and takes the second. Rounding halves upwards would turn that 4
    // into 5 and fail.
    const Entry50Case cases[] = {
        {0.0, 0.0, true, true, 0},
        {0.125, 0.25, true, true, 2}, // 2.5 -> 2
        {0.45, 0.45, true, true, 4},  // 4.5 -> 4
        {std::nextafter(0.45, 1.0), 0.45, false, true, 4},
        {0.45, std::nextafter(0.45, 1.0), true, false, 5},
        {0.5, 0.25, false, true, 2},
        {0.625, 0.75, false, false, 8}, // 7.5 -> 8
        {justBelowOne, justBelowOne, false, false, 10},
    };
    const QString questions[] = {QStringLiteral("Механічним рухом називається ..."),
                                 QStringLiteral("Механічний рух це ...")};
    const QString options[] = {
        QStringLiteral("зміна з плином часу положення тіла відносно інших тіл"),
        QStringLiteral("зміна положення тіла відносно інших тіл з часом")};

    for (const Entry50Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.questionDraw << " " << c.optionDraw);
        random.calls.clear();
        random.feed({c.questionDraw, c.optionDraw});
        loadAt(run, 50);
        EXPECT_EQ(runState.questionText, questions[c.firstQuestion ? 0 : 1]);
        EXPECT_EQ(runState.optionTexts[1], options[c.firstOption ? 0 : 1]);
        // The first slot is the correct answer in either wording.
        EXPECT_EQ(runState.optionCorrect[1], 1);
        EXPECT_EQ(runState.randomPick, c.lastPick);
        EXPECT_EQ(random.calls, "MNN");
    }
    // No draw may be left over, so each load has used exactly the two it was fed.
    EXPECT_EQ(random.left(), 0u);
}

// One numeric problem: the draws to feed, and the text, answer, unit and call sequence they must
// produce. The draws are listed in the order in which the entry uses them.
struct ProblemCase
{
    qint16 position;
    std::vector<double> draws;
    QString question;
    float expectedAnswer;
    QString unit;
    std::string calls;
};

TEST_F(ScriptTest, NumericEntriesBuildTheirProblemsFromTheDraws)
{
    const double top = justBelowOne;
    // The lowest and highest draws pin both ends of each range, and mixed pairs show which draw
    // feeds which number. For entry 310, {0.0, top} gives a speed of 2 and a time of 30, so the
    // answer is 60. For entry 350 the same pair gives speed 1 and time 14, and the distance in the
    // text is their product, 14. Double and trailing spaces in the texts are part of the
    // comparison.
    const ProblemCase cases[] = {
        {310,
         {0.0, 0.0},
         QStringLiteral("Тіло рухається зі швидкістю  2 м/с. Яку відстань пройде тіло за  10 с? "),
         20,
         QStringLiteral("м"),
         "MNN"},
        {310,
         {top, top},
         QStringLiteral("Тіло рухається зі швидкістю  7 м/с. Яку відстань пройде тіло за  30 с? "),
         210,
         QStringLiteral("м"),
         "MNN"},
        {310,
         {0.0, top},
         QStringLiteral("Тіло рухається зі швидкістю  2 м/с. Яку відстань пройде тіло за  30 с? "),
         60,
         QStringLiteral("м"),
         "MNN"},
        {320,
         {0.0},
         QStringLiteral("Виразіть швидкість  18 км/год у м/с."),
         5,
         QStringLiteral("м/с"),
         "MN"},
        {320,
         {0.25},
         QStringLiteral("Виразіть швидкість  36 км/год у м/с."),
         10,
         QStringLiteral("м/с"),
         "MN"},
        {320,
         {top},
         QStringLiteral("Виразіть швидкість  108 км/год у м/с."),
         30,
         QStringLiteral("м/с"),
         "MN"},
        {330,
         {0.0},
         QStringLiteral("Дощ йшов протягом  1 год  5 хв. Виразіть цей час у секундах."),
         3900,
         QStringLiteral("с"),
         "MMN"},
        {330,
         {top},
         QStringLiteral("Дощ йшов протягом  1 год  20 хв. Виразіть цей час у секундах."),
         4800,
         QStringLiteral("с"),
         "MMN"},
        {340,
         {0.0, 0.0},
         QStringLiteral(
             "Турист пройшов  8 км та  5 м протягом дня. Виразіть цю відстань у метрах."),
         8005,
         QStringLiteral("м"),
         "MNN"},
        {340,
         {top, top},
         QStringLiteral(
             "Турист пройшов  27 км та  84 м протягом дня. Виразіть цю відстань у метрах."),
         27084,
         QStringLiteral("м"),
         "MNN"},
        {340,
         {top, 0.0},
         QStringLiteral(
             "Турист пройшов  27 км та  5 м протягом дня. Виразіть цю відстань у метрах."),
         27005,
         QStringLiteral("м"),
         "MNN"},
        {350,
         {0.0, 0.0},
         QStringLiteral("Тіло за  5 с, рухаючись рівномірно, пройшло відстань 5 м. Визначити "
                        "швидкість руху тіла"),
         1,
         QStringLiteral("м/с"),
         "MNN"},
        {350,
         {top, top},
         QStringLiteral("Тіло за  14 с, рухаючись рівномірно, пройшло відстань 140 м. Визначити "
                        "швидкість руху тіла"),
         10,
         QStringLiteral("м/с"),
         "MNN"},
        {350,
         {0.0, top},
         QStringLiteral("Тіло за  14 с, рухаючись рівномірно, пройшло відстань 14 м. Визначити "
                        "швидкість руху тіла"),
         1,
         QStringLiteral("м/с"),
         "MNN"},
    };
    for (const ProblemCase &c : cases) {
        // Only the first draw is printed, so the two rows of entry 310 that start with 0.0 share a
        // trace; the question text in the failure message tells them apart.
        SCOPED_TRACE(testing::Message() << c.position << " " << c.draws.front());
        random.calls.clear();
        for (const double draw : c.draws)
            random.feed({draw});
        loadAt(run, c.position);
        EXPECT_EQ(runState.screenKind, NumericAnswer);
        EXPECT_EQ(runState.questionText, c.question);
        // Exact comparison of floats works here because all the expected answers are whole numbers
        // small enough for a float to hold exactly, the largest being 27084.
        EXPECT_EQ(runState.expectedAnswer, c.expectedAnswer);
        EXPECT_EQ(runState.unitText, c.unit);
        EXPECT_EQ(random.calls, c.calls);
    }
}

TEST_F(ScriptTest, GraphEntryKeepsTheUnitAndAnswerOfEntry350)
{
    random.feed({0.3, 0.6});
    loadAt(run, 350);
    // Saved before the second load, as the answer depends on the draws and is not written out as a
    // literal here.
    const float answerOf350 = runState.expectedAnswer;
    // Entry 360 writes only its question text, so the unit and answer it is used with are those
    // left in the state. Reaching it without loading entry 350 first would leave whatever was
    // there before.
    loadAt(run, 360);
    EXPECT_EQ(runState.screenKind, GraphAnswer);
    EXPECT_EQ(runState.questionText, QStringLiteral("За графіком визначити швидкість."));
    EXPECT_EQ(runState.unitText, QStringLiteral("м/с"));
    EXPECT_EQ(runState.expectedAnswer, answerOf350);
    EXPECT_EQ(random.calls, "MNN") << "the graph entry draws nothing itself";
}

} // namespace
