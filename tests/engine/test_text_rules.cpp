/*
 * Checks how numbers are written and how counted words are chosen, using tables of input and
 * expected result. The table loops use EXPECT_EQ under a SCOPED_TRACE, so a wrong row is reported
 * with its input and the rows after it still run. The locale test instead puts a comma locale in
 * force first and then formats under it.
 */
#include "engine/text_rules.h"

#include "comma_locale.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

struct FormatCase
{
    double value;
    QString text;
};

TEST(FormatNumber, PutsABlankInThePlaceOfTheSignAndNoPointAfterWholeNumbers)
{
    // The field type turns each value into a double before the call, so the integer and float rows
    // also go through formatNumber's double input.
    const FormatCase cases[] = {
        {quint8{5}, QStringLiteral(" 5")}, {qint16{140}, QStringLiteral(" 140")},
        {20.0f, QStringLiteral(" 20")},    {27084.0f, QStringLiteral(" 27084")},
        {0, QStringLiteral(" 0")},         {500, QStringLiteral(" 500")},
        {-3, QStringLiteral("-3")},        {-2.5, QStringLiteral("-2.5")},
        {2.5, QStringLiteral(" 2.5")},
    };
    for (const auto &[value, text] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(formatNumber(value), text);
    }
}

TEST(FormatNumber, WritesAPointUnderACommaLocale)
{
    // A named object, so it lives until the end of the test body, past the three formatNumber
    // calls.
    const CommaLocale commaLocale;
    // Without a comma as the default decimal point, the expectations below would prove nothing, so
    // the test stops here.
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    if (!CommaLocale::cLibraryUsesComma())
        std::cout << "note: no comma locale installed for the C library, Qt's default only\n";

    EXPECT_EQ(formatNumber(2.5), QStringLiteral(" 2.5"));
    EXPECT_EQ(formatNumber(-0.25), QStringLiteral("-0.25"));
    EXPECT_EQ(formatNumber(12345), QStringLiteral(" 12345"));
}

struct PluralCase
{
    int count;
    PluralForm form;
};

TEST(PluralForm, FollowsTheLastDigitsOfTheCount)
{
    using enum PluralForm;
    // The last two digits outrank the last one: 21 is One but 11 and 111 are Many, 22 is Few but
    // 12 and 112 are Many.
    const PluralCase cases[] = {
        {1, One},   {21, One},   {101, One},  {2, Few},    {3, Few},   {4, Few},   {22, Few},
        {34, Few},  {122, Few},  {0, Many},   {5, Many},   {10, Many}, {11, Many}, {12, Many},
        {14, Many}, {111, Many}, {112, Many}, {500, Many}, {-1, Many},
    };
    for (const auto &[count, form] : cases) {
        SCOPED_TRACE(count);
        EXPECT_EQ(pluralForm(count), form);
    }
}

struct WordCase
{
    int count;
    QString singular;
    QString word;
};

TEST(AttemptWord, PicksTheCountedForm)
{
    const QString nominative = QStringLiteral("спроба");
    const QString accusative = QStringLiteral("спробу");
    const QString few = QStringLiteral("спроби");
    const QString many = QStringLiteral("спроб");
    // Here the count itself decides, not its last digits: 1 returns the singular passed in, 5
    // gives "many", and the other counts listed, 21 among them, give "few".
    const WordCase cases[] = {
        {0, nominative, few},  {1, nominative, nominative}, {1, accusative, accusative},
        {2, nominative, few},  {3, accusative, few},        {4, nominative, few},
        {5, nominative, many}, {5, accusative, many},       {6, nominative, few},
        {11, nominative, few}, {21, accusative, few},       {-1, nominative, few},
    };
    for (const auto &[count, singular, word] : cases) {
        SCOPED_TRACE(testing::Message() << count << " " << singular.toStdString());
        EXPECT_EQ(attemptWord(count, singular), word);
    }
}

} // namespace
