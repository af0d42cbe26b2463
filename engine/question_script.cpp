/*
 * Holds the test's questions in constant tables keyed by script position and loads the next one
 * into the run's state. Run::advanceScript climbs from scriptPos one position at a time and has
 * loadEntry search the block, choice and numeric tables and then the graph position. Choice texts
 * are copied out of the tables, while numeric problems and the wording of entry 50 are drawn anew
 * on each load. The scan stops on the entry it finds without stepping past it, so scriptPos must
 * be raised before the next scan for a different entry to come up.
 */
#include "engine/module1.h"
#include "engine/text_rules.h"
#include "platform/random/random_source.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <cmath>

namespace Module1 {

namespace {

// The last position that is still searched: advanceScript compares with >, so an entry at 1000
// would load, while 1001 gives the final result.
constexpr qint16 lastQuestionPosition = 1000;

// Marks where a block of questions begins. Its position must not be shared with a question, since
// loadEntry searches this table first and the question would never load.
struct BlockEntry
{
    qint16 position;
    qint16 blockNumber;
};

// After a correct answer at 140 the position is 141, and the climb meets block 2 at 200 before the
// question at 210.
constexpr std::array blockEntries{BlockEntry{firstScriptPosition, 1}, BlockEntry{200, 2},
                                  BlockEntry{300, 3}};

struct Option
{
    // In a PictureGrid entry this is a number such as 101 instead of wording.
    QStringView text;
    // 1 for a right option, 0 for a wrong one. An entry may have several right ones: 55 has three.
    quint8 correct;
};

struct ChoiceEntry
{
    qint16 position;
    ScreenKind kind;
    qint16 poolSize;
    // May be smaller than poolSize, so that a showing leaves part of the pool out: entry 210 shows
    // 5 of its 9.
    qint16 shownCount;
    QStringView question;
    std::array<Option, maxPoolSize> options; // the first poolSize form the pool
};

// Texts that several entries offer.
constexpr QStringView changeOfPosition = u"зміна з плином часу положення тіла відносно інших тіл";
// Words a trajectory, as describedLine does. Entry 60 asks for the trajectory and offers only
// describedLine; adding this one there as a wrong option would count a fitting definition as an
// error.
constexpr QStringView imaginedLine = u"умовна лінія вздовж якої рухається тіло";
constexpr QStringView describedLine = u"лінія, яку описує в просторі точка, що рухається";
constexpr QStringView pathLength = u"фізична величина, що дорівнює довжині траєкторії";
constexpr QStringView directedSegment =
    u"напрямлений відрізок, що сполучає початкову і кінцеву точку руху тіла";
// Marked wrong wherever it is offered. Entry 90, whose right answer is the ratio of path to time,
// does not offer it.
constexpr QStringView distancePerTime = u"відстань яку проходить тіло за одиницю часу";

// These captions serve as options in entries 210 to 260. The numeric generators spell their units
// as literals of their own, so a change here does not reach them.
constexpr QStringView second = u"с";
constexpr QStringView minute = u"хв";
constexpr QStringView hour = u"год";
constexpr QStringView centimetre = u"см";
constexpr QStringView kilometre = u"км";
constexpr QStringView metre = u"м";
constexpr QStringView kilogram = u"кг";
constexpr QStringView metresPerSecond = u"м/с";
constexpr QStringView kilometresPerHour = u"км/год";
constexpr QStringView millimetre = u"мм";

// Entry 50 words its question and slot 1 anew on every load; see drawEntry50Wording.
constexpr qint16 entry50 = 50;

// The size must match the list: one entry too many does not compile, and one too few leaves an
// empty entry whose poolSize of 0 fails the static_assert below. findEntry does not need the
// entries sorted, but positions must be unique, since the first match wins.
constexpr std::array<ChoiceEntry, 19> choiceEntries{{
    {.position = entry50,
     .kind = TextChoice,
     .poolSize = 5,
     .shownCount = 5,
     .question = {},       // drawn
     .options = {{{{}, 1}, // drawn
                  {imaginedLine, 0},
                  {pathLength, 0},
                  {directedSegment, 0},
                  {distancePerTime, 0}}}},
    {.position = 55,
     .kind = TextChoice,
     .poolSize = 5,
     .shownCount = 5,
     .question = u"До складу системи відліку входять ...",
     .options = {{{u"тіло відліку", 1},
                  {u"система координат", 1},
                  {u"прилад для відліку часу", 1},
                  {u"матеріальна точка", 0},
                  {u"механічний рух", 0}}}},
    {.position = 60,
     .kind = TextChoice,
     .poolSize = 5,
     .shownCount = 4,
     .question = u"Траєкторією руху називається ...",
     .options = {{{changeOfPosition, 0},
                  {describedLine, 1},
                  {pathLength, 0},
                  {directedSegment, 0},
                  {distancePerTime, 0}}}},
    {.position = 61,
     .kind = TextChoice,
     .poolSize = 5,
     .shownCount = 4,
     .question = u"Тіло можна вважати матеріальною точкою, якщо ...",
     .options = {{{u"його розмірами за даних умов можна знехтувати", 1},
                  {u"розміри тіла дуже великі", 0},
                  {u"розміри тіла маленькі", 0},
                  {u"розміри тіла, порівняно з тілами що його оточують, набагато менші", 0},
                  {u"розміри тіла, порівняно з тілами що його оточують, набагато більші", 0}}}},
    {.position = 80,
     .kind = TextChoice,
     .poolSize = 5,
     .shownCount = 5,
     .question = u"Пройденим шляхом називається ...",
     .options = {{{changeOfPosition, 0},
                  {imaginedLine, 0},
                  {pathLength, 1},
                  {directedSegment, 0},
                  {distancePerTime, 0}}}},
    {.position = 82,
     .kind = TextChoice,
     .poolSize = 7,
     .shownCount = 5,
     .question = u"Переміщенням називається ...",
     .options = {{{changeOfPosition, 0},
                  {describedLine, 0},
                  {pathLength, 0},
                  {directedSegment, 1},
                  {distancePerTime, 0},
                  {u"фізична величина, яка дорівнює часу, за який тіло, що рівномірно обертається, "
                   u"здійснює один повний оберт",
                   0},
                  {u"фізична величина, яка чисельно дорівнює кількості обертів за одиницю часу",
                   0}}}},
    {.position = 90,
     .kind = TextChoice,
     .poolSize = 5,
     .shownCount = 5,
     .question = u"Швидкість рівномірного руху тіла - ...",
     .options =
         {{{changeOfPosition, 0},
           {imaginedLine, 0},
           {pathLength, 0},
           {directedSegment, 0},
           {u"фізична величина, що дорівнює відношенню шляху до часу, протягом якого цей шлях "
            u"пройдено",
            1}}}},
    {.position = 130,
     .kind = PictureGrid,
     .poolSize = 4,
     .shownCount = 4,
     .question = u"Якою літерою зазвичай позначають швидкість руху?",
     .options = {{{u"101", 1}, {u"102", 0}, {u"103", 0}, {u"104", 0}}}},
    {.position = 140,
     .kind = PictureGrid,
     .poolSize = 5,
     .shownCount = 4,
     .question = u"Якою літерою зазвичай позначають час руху?",
     .options = {{{u"101", 0}, {u"102", 0}, {u"103", 0}, {u"104", 0}, {u"105", 1}}}},
    {.position = 210,
     .kind = TextChoice,
     .poolSize = 9,
     .shownCount = 5,
     .question = u"В яких одиницях може вимірюватись пройдений тілом шлях?",
     .options = {{{second, 0},
                  {minute, 0},
                  {centimetre, 1},
                  {kilometre, 1},
                  {metre, 1},
                  {kilogram, 0},
                  {metresPerSecond, 0},
                  {kilometresPerHour, 0},
                  {millimetre, 1}}}},
    {.position = 220,
     .kind = TextChoice,
     .poolSize = 9,
     .shownCount = 5,
     .question = u"В яких одиницях може вимірюватись час руху?",
     .options = {{{second, 1},
                  {minute, 1},
                  {hour, 1},
                  {kilometre, 0},
                  {metre, 0},
                  {kilogram, 0},
                  {metresPerSecond, 0},
                  {kilometresPerHour, 0},
                  {millimetre, 0}}}},
    {.position = 230,
     .kind = TextChoice,
     .poolSize = 9,
     .shownCount = 5,
     .question = u"В яких одиницях може вимірюватись швидкості руху?",
     .options = {{{metresPerSecond, 1},
                  {kilometresPerHour, 1},
                  {hour, 0},
                  {kilometre, 0},
                  {metre, 0},
                  {kilogram, 0},
                  {second, 0},
                  {minute, 0},
                  {millimetre, 0}}}},
    {.position = 240,
     .kind = TextChoice,
     .poolSize = 9,
     .shownCount = 5,
     .question = u"Основною одиницею вимірювання швидкості в системі СІ є ...",
     .options = {{{metresPerSecond, 1},
                  {kilometresPerHour, 0},
                  {hour, 0},
                  {kilometre, 0},
                  {metre, 0},
                  {kilogram, 0},
                  {second, 0},
                  {minute, 0},
                  {millimetre, 0}}}},
    {.position = 250,
     .kind = TextChoice,
     .poolSize = 9,
     .shownCount = 5,
     .question = u"Основною одиницею вимірювання пройденого шляху в системі СІ є ...",
     .options = {{{metresPerSecond, 0},
                  {kilometresPerHour, 0},
                  {hour, 0},
                  {kilometre, 0},
                  {metre, 1},
                  {kilogram, 0},
                  {second, 0},
                  {minute, 0},
                  {millimetre, 0}}}},
    {.position = 260,
     .kind = TextChoice,
     .poolSize = 9,
     .shownCount = 5,
     .question = u"Основною одиницею вимірювання часу в системі СІ є ...",
     .options = {{{metresPerSecond, 0},
                  {kilometresPerHour, 0},
                  {hour, 0},
                  {kilometre, 0},
                  {metre, 0},
                  {kilogram, 0},
                  {second, 1},
                  {minute, 0},
                  {millimetre, 0}}}},
    {.position = 270,
     .kind = PictureGrid,
     .poolSize = 3,
     .shownCount = 3,
     .question = u"Тіло рухається рівномірно. Який вираз служить для визначення пройденого шляху?",
     .options = {{{u"110", 0}, {u"111", 0}, {u"113", 1}}}},
    {.position = 280,
     .kind = PictureGrid,
     .poolSize = 3,
     .shownCount = 3,
     .question = u"Тіло рухається рівномірно. Який вираз служить для визначення часу руху тіла?",
     .options = {{{u"114", 1}, {u"115", 0}, {u"116", 0}}}},
    {.position = 290,
     .kind = PictureGrid,
     .poolSize = 3,
     .shownCount = 3,
     .question =
         u"Тіло рухається рівномірно. Який вираз служить для визначення швидкості руху тіла?",
     .options = {{{u"117", 1}, {u"118", 0}, {u"119", 0}}}},
    {.position = 302,
     .kind = TextChoice,
     .poolSize = 5,
     .shownCount = 4,
     .question = u"В якому з наведених випадків тіло можна вважати матеріальною точкою?",
     .options = {{{u"Потяг рухається з маршрутом Київ-Херсон", 1},
                  {u"Автобус рухається з маршрутом Давидів Брід-Берислав", 1},
                  {u"Шафу вантажать на автомобіль", 0},
                  {u"Учень проходить через двері в клас", 0},
                  {u"Космічний корабель, що сідає на поверхню Місяця", 0}}}},
}};

// Every choice entry keeps to the pool and shown limits, and no option stands beyond its pool.
static_assert(std::ranges::all_of(choiceEntries, [](const ChoiceEntry &entry) {
    // A poolSize above the array's length would put this iterator past the end, which constant
    // evaluation rejects, so that mistake stops the build too.
    const auto beyondPool = entry.options.begin() + entry.poolSize;
    // For entry 82 with its pool of 7, the last part looks at options[7] and options[8]. A missing
    // text inside the pool is not reported, which entry 50 relies on for its drawn slot 1.
    return entry.poolSize >= minPoolSize && entry.poolSize <= maxPoolSize &&
           entry.shownCount >= minShownCount && entry.shownCount <= maxShownCount &&
           entry.shownCount <= entry.poolSize &&
           std::all_of(beyondPool, entry.options.end(),
                       [](const Option &option) { return option.text.isNull(); });
}));

// A computed problem as its generator leaves it.
struct NumericProblem
{
    QString question;
    // Comes from the same drawn numbers as the question, so both must be taken from one call of
    // the generator.
    float expectedAnswer;
    // Views a literal, which outlives the generator's call; a view of a local QString would dangle
    // after the return.
    QStringView unit;
};

using ProblemGenerator = NumericProblem (*)(RandomSource &);

// r * 10 rounded half to even: nearbyint follows the default rounding mode, which is that.
qint16 roundedTenfold(double r)
{
    // 0.45 gives 4.5, a tie that goes to the even 4, while 0.46 gives 4.6 and so 5.
    return static_cast<qint16>(std::nearbyint(r * 10));
}

// Must run after loadChoice, which writes the table's blank question and slot 1 into the state.
// Only texts change here: slot 1 keeps the flag 1 it got from the table, so either wording counts
// as right.
void drawEntry50Wording(RunState &state, RandomSource &random)
{
    random.mixClock();
    state.randomPick = roundedTenfold(random.next());
    state.questionText = state.randomPick < 5 ? QStringLiteral("Механічним рухом називається ...")
                                              : QStringLiteral("Механічний рух це ...");
    // A draw of its own, so either definition can appear under either question.
    state.randomPick = roundedTenfold(random.next());
    state.optionTexts[1] = state.randomPick < 5
                               ? changeOfPosition.toString()
                               : QStringLiteral("зміна положення тіла відносно інших тіл з часом");
}

NumericProblem distanceFromSpeedAndTime(RandomSource &random)
{
    random.mixClock();
    // drawWhole(random, 6) gives 0 to 5, so v is 2 to 7 and t below is 10, 20 or 30. Draws of 3
    // and 1 make 5 m/s for 20 s, with 100 as the answer.
    const float v = drawWhole(random, 6) + 2;
    const float t = (drawWhole(random, 3) + 1) * 10;
    return {QStringLiteral("Тіло рухається зі швидкістю ") + formatNumber(v) +
                QStringLiteral(" м/с. Яку відстань пройде тіло за ") + formatNumber(t) +
                QStringLiteral(" с? "),
            v * t, u"м"};
}

NumericProblem kilometresPerHourToMetresPerSecond(RandomSource &random)
{
    random.mixClock();
    const float n = drawWhole(random, 6) + 1;
    // Multiples of 18 keep the answer whole, because 18 km/h is exactly 5 m/s. With n = 4 the
    // question shows 72 and the answer is 72 / 18 * 5 = 20.
    const float k = 18 * n;
    return {QStringLiteral("Виразіть швидкість ") + formatNumber(k) +
                QStringLiteral(" км/год у м/с."),
            k / 18 * 5, u"м/с"};
}

NumericProblem hoursAndMinutesToSeconds(RandomSource &random)
{
    // Mixed twice on purpose: the rain always lasts one hour, only the minutes are drawn.
    random.mixClock();
    random.mixClock();
    const float h = 1;
    // 5, 10, 15 or 20 minutes. With 15 the answer is 3600 + 900 = 4500 seconds.
    const float m = (drawWhole(random, 4) + 1) * 5;
    return {QStringLiteral("Дощ йшов протягом ") + formatNumber(h) + QStringLiteral(" год ") +
                formatNumber(m) + QStringLiteral(" хв. Виразіть цей час у секундах."),
            3600 * h + 60 * m, u"с"};
}

NumericProblem kilometresAndMetresToMetres(RandomSource &random)
{
    random.mixClock();
    // a is 8 to 27 and b is 5 to 84, so b stays below a full kilometre. 12 km and 40 m give 12040;
    // the largest answer, 27084, is still exact in a float.
    const float a = drawWhole(random, 20) + 8;
    const float b = drawWhole(random, 80) + 5;
    return {QStringLiteral("Турист пройшов ") + formatNumber(a) + QStringLiteral(" км та ") +
                formatNumber(b) + QStringLiteral(" м протягом дня. Виразіть цю відстань у метрах."),
            1000 * a + b, u"м"};
}

NumericProblem speedFromDistanceAndTime(RandomSource &random)
{
    random.mixClock();
    const float v = drawWhole(random, 10) + 1;
    const float t = drawWhole(random, 10) + 5;
    // The distance is built from the speed, not the other way round, so the answer is a whole
    // number without any division: v = 6 and t = 8 show 48 m and expect 6.
    const float d = v * t;
    // "відстань" is followed by the number without a blank of its own.
    return {QStringLiteral("Тіло за ") + formatNumber(t) +
                QStringLiteral(" с, рухаючись рівномірно, пройшло відстань") + formatNumber(d) +
                QStringLiteral(" м. Визначити швидкість руху тіла"),
            v, u"м/с"};
}

struct NumericEntry
{
    qint16 position;
    // Called on each load, so an entry that is asked again after a wrong answer comes with newly
    // drawn numbers.
    ProblemGenerator generate;
};

// The average-speed problem of position 3700 is left out: the scan ends at the first
// position above 1000, so no run could ever reach it.
constexpr std::array numericEntries{
    NumericEntry{310, distanceFromSpeedAndTime},
    NumericEntry{320, kilometresPerHourToMetresPerSecond},
    NumericEntry{330, hoursAndMinutesToSeconds},
    NumericEntry{340, kilometresAndMetresToMetres},
    NumericEntry{350, speedFromDistanceAndTime},
};

// The graph question has no table row; loadEntry compares with this position after the three
// tables, so a row at 360 in one of them would hide it.
constexpr qint16 graphPosition = 360;

// Returns a pointer into the table itself, or nullptr when no entry has the position. The table
// must outlive the pointer, which holds for the constant tables here but not for a temporary.
template <typename Entries> auto findEntry(const Entries &entries, qint16 position)
{
    const auto found = std::ranges::find(entries, position, &Entries::value_type::position);
    return found == entries.end() ? nullptr : &*found;
}

// Leaves expectedAnswer and unitText as they were.
void loadChoice(RunState &state, const ChoiceEntry &entry)
{
    state.screenKind = entry.kind;
    state.poolSize = entry.poolSize;
    state.shownCount = entry.shownCount;
    state.questionText = entry.question.toString();
    for (qint16 slot = 1; slot <= entry.poolSize; ++slot) {
        // Table options count from 0 and state slots from 1, so options[0] lands in slot 1 and
        // slot 0 stays untouched.
        const Option &option = entry.options[static_cast<std::size_t>(slot - 1)];
        state.optionTexts[static_cast<std::size_t>(slot)] = option.text.toString();
        state.optionCorrect[static_cast<std::size_t>(slot)] = option.correct;
    }
}

// Loads the entry at position, if there is one.
bool loadEntry(RunState &state, qint16 position)
{
    // A block entry sets only the screen and the block number; the question and options of the
    // entry before it remain in the state.
    if (const BlockEntry *block = findEntry(blockEntries, position)) {
        state.screenKind = BlockIntro;
        state.blockNumber = block->blockNumber;
        return true;
    }
    if (const ChoiceEntry *choice = findEntry(choiceEntries, position)) {
        loadChoice(state, *choice);
        // The other choice entries are complete after loadChoice and draw nothing here.
        if (position == entry50)
            drawEntry50Wording(state, randomSource());
        return true;
    }
    if (const NumericEntry *numeric = findEntry(numericEntries, position)) {
        // One call yields question, answer and unit together; a second call would draw other
        // numbers that do not belong to this question.
        NumericProblem problem = numeric->generate(randomSource());
        state.screenKind = NumericAnswer;
        state.questionText = std::move(problem.question);
        state.expectedAnswer = problem.expectedAnswer;
        state.unitText = problem.unit.toString();
        return true;
    }
    if (position == graphPosition) {
        // The graph screen makes its chart and expected answer itself; the unit stays.
        state.screenKind = GraphAnswer;
        // In a run that climbs through the script, the unit left in the state is that of entry
        // 350, м/с, which fits a speed. A new numeric entry between 350 and 360 with another unit
        // would change what stands here.
        state.questionText = QStringLiteral("За графіком визначити швидкість.");
        return true;
    }
    return false;
}

} // namespace

// Calling this twice without raising scriptPos loads the same entry again, with new draws where it
// has any. That is how a question returns after a wrong answer.
void Run::advanceScript()
{
    RunState &state = runState;
    for (;;) {
        state.entryFound = 0;
        // Tested before the tables are searched, which guarantees that the loop ends. A correct
        // answer at 360 sets 361, and the scan then climbs through empty positions to 1001.
        if (state.scriptPos > lastQuestionPosition) {
            state.screenKind = FinalResult;
            state.entryFound = 1;
        } else if (loadEntry(state, state.scriptPos)) {
            state.entryFound = 1;
        }
        if (state.entryFound)
            return;
        // Reached only for a position without an entry, so gaps in the numbering cost nothing but
        // steps: from 62 the scan goes on to 80.
        ++state.scriptPos;
    }
}

} // namespace Module1
