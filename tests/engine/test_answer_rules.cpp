/*
 * Tests the way from a key press to a numeric verdict: which keys the filter passes, which number
 * is read from a text, and whether it equals the expected value. The reader is also given signs,
 * exponents and letters, which the filter would drop. Each table runs through one loop that traces
 * the text, so a failure names its case.
 */
#include "engine/answer_rules.h"
#include "engine/module1.h"

#include "comma_locale.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

struct ReadCase
{
    QString text;
    double value;
};

TEST(ReadLeadingNumber, ReadsTheNumberAtTheStartOfTheText)
{
    // In the range cases neither the digits nor the exponent decides alone: "0.0001e313" is 1e309
    // and overflows to infinity, while "0.0001e312" is 1e308 and still fits a double.
    const ReadCase cases[] = {
        // What the key filter lets through: digits and ".".
        {u"2.5"_s, 2.5},
        {u"12.5.3"_s, 12.5},
        {u"007"_s, 7},
        {u"7."_s, 7},
        {u"7.0"_s, 7},
        {u".5"_s, 0.5},
        {u""_s, 0},
        {u"."_s, 0},
        {u".."_s, 0},
        {u"9999999999"_s, 9999999999.0},
        // Blanks, tabs and line feeds count nowhere; other characters end the number.
        {u" 1 2"_s, 12},
        {u"\t5\n"_s, 5},
        {u"1\n2\t3"_s, 123},
        {u"\n-\t3"_s, -3},
        {u"1 e - 2"_s, 0.01},
        {u"5\r6"_s, 5},
        {u"\r5"_s, 0},
        {u"2,5"_s, 2},
        {u"5abc"_s, 5},
        {u"abc"_s, 0},
        {u"0x1A"_s, 0},
        {u"１２"_s, 0},
        // Sign.
        {u"-3"_s, -3},
        {u"+4"_s, 4},
        {u"- 3"_s, -3},
        {u"--3"_s, 0},
        {u"+-3"_s, 0},
        {u"-"_s, 0},
        // Exponent, only when digits follow the letter.
        {u"1e3"_s, 1000},
        {u"1E3"_s, 1000},
        {u"2.5e1"_s, 25},
        {u"5.e1"_s, 50},
        {u"1e+2"_s, 100},
        {u"1e-2"_s, 0.01},
        {u"1e0000000000000000000003"_s, 1000},
        {u"1e"_s, 1},
        {u"1e+"_s, 1},
        {u"1e-"_s, 1},
        {u"1ee3"_s, 1},
        {u"1e3.5"_s, 1000},
        {u"e5"_s, 0},
        // Beyond the range of a double.
        {u"1e400"_s, infinity},
        {u"-1e400"_s, -infinity},
        {u"1e99999999999999999999"_s, infinity},
        {u"0.0001e313"_s, infinity},
        {u"00001e309"_s, infinity},
        {u"0.0001e312"_s, 1e308},
        {u"1e-400"_s, 0},
        {u"1e-99999999999999999999"_s, 0},
        {u"100000e-330"_s, 0},
        {u"0e99999"_s, 0},
        {u"1"_s + QString(400, u'0'), infinity},
        {u"0."_s + QString(400, u'0') + u"1"_s, 0},
    };
    for (const auto &[text, value] : cases) {
        SCOPED_TRACE(text.toStdString());
        // An exact comparison: the result must be the very double the literal gives. Infinity
        // equals itself, and -0 would pass for 0.
        EXPECT_EQ(readLeadingNumber(text), value);
    }
}

TEST(ReadLeadingNumber, TakesThePointAsDecimalSeparatorUnderACommaLocale)
{
    // Needs a name: a temporary would restore the locales before the checks run. Where the C
    // library has no comma locale installed, only Qt's default changes.
    const CommaLocale commaLocale;
    EXPECT_EQ(readLeadingNumber(u"2.5"_s), 2.5);
    EXPECT_EQ(readLeadingNumber(u"2,5"_s), 2);
}

struct VerdictCase
{
    float expected;
    QString text;
    bool correct;
};

TEST(NumericVerdict, ComparesAs32BitFloatsWithoutTolerance)
{
    constexpr float floatMax = std::numeric_limits<float>::max();
    constexpr float floatInfinity = std::numeric_limits<float>::infinity();
    // Floats just above 2 lie about 0.00000024 apart, so 2.0000001 rounds to 2 and 2.000001 does
    // not. Just below 2 the gap is half that: 1.99999997 still rounds to 2, 1.9999999 no longer
    // does.
    const VerdictCase cases[] = {
        {2, u"2"_s, true},
        {2, u"2.0000001"_s, true},
        {2, u"2.000001"_s, false},
        {2, u"1.99999997"_s, true},
        {2, u"1.9999999"_s, false},
        {2, u"2."_s, true},
        {2, u"02"_s, true},
        {2, u"2e0"_s, true},
        {2, u"2,0"_s, true},
        {6, u"6,5"_s, true},
        {2, u"-2"_s, false},
        {2, u""_s, false},
        {2, u"."_s, false},
        {0, u""_s, true},
        {7, u"007"_s, true},
        {7, u"7.0"_s, true},
        {27084, u"27084"_s, true},
        {27084, u"27084.0001"_s, true},
        {27084, u"27085"_s, false},
        {floatMax, u"3.4028234663852886e38"_s, true},
        // Values no float holds are wrong even where a cast would give infinity.
        {2, u"1e39"_s, false},
        {floatInfinity, u"1e39"_s, false},
        {floatInfinity, u"1e400"_s, false},
        {-floatInfinity, u"-1e400"_s, false},
    };
    for (const auto &[expected, text, correct] : cases) {
        SCOPED_TRACE(testing::Message() << expected << " <- " << text.toStdString());
        EXPECT_EQ(judgeNumericAnswer(text, expected), correct);
    }
}

TEST(AnswerKeyFilter, PassesDigitsAndBackspaceTurnsCommaIntoPointAndDropsTheRest)
{
    // An int, because a char16_t would wrap from 0xFFFF to 0 and the loop would never end.
    for (int code = 0; code <= 0xFFFF; ++code) {
        // 0 stands for a dropped key.
        char16_t expected = 0;
        if (code >= '0' && code <= '9')
            expected = static_cast<char16_t>(code);
        else if (code == 8)
            expected = 8;
        else if (code == ',')
            expected = '.';
        // Stops at the first wrong code, where EXPECT_EQ could report thousands.
        ASSERT_EQ(filterAnswerKey(static_cast<char16_t>(code)), expected) << "code " << code;
    }
}

} // namespace
