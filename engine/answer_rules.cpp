#include "engine/answer_rules.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The leading number of a text with its blanks removed, split for from_chars: the sign
// apart, since from_chars takes no "+".
struct LeadingNumber
{
    bool negative = false;
    std::string mantissa; // digits with at most one "."
    std::string exponent; // empty, or digits with an optional sign
    bool hasDigits = false;
};

LeadingNumber scanLeadingNumber(const QString &text)
{
    QString packed = text;
    packed.removeIf([](QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; });

    LeadingNumber number;
    qsizetype i = 0;
    const qsizetype size = packed.size();
    if (i < size && (packed[i] == u'+' || packed[i] == u'-'))
        number.negative = packed[i++] == u'-';

    bool pointSeen = false;
    for (; i < size; ++i) {
        const QChar c = packed[i];
        if (isDigit(c)) {
            number.hasDigits = true;
        } else if (c == u'.' && !pointSeen) {
            pointSeen = true;
        } else {
            break;
        }
        number.mantissa += static_cast<char>(c.unicode());
    }

    // The exponent letter belongs to the number only when digits follow it.
    if (i < size && (packed[i] == u'e' || packed[i] == u'E')) {
        qsizetype j = i + 1;
        std::string exponent;
        if (j < size && (packed[j] == u'+' || packed[j] == u'-'))
            exponent += static_cast<char>(packed[j++].unicode());
        if (j < size && isDigit(packed[j])) {
            for (; j < size && isDigit(packed[j]); ++j)
                exponent += static_cast<char>(packed[j].unicode());
            number.exponent = std::move(exponent);
        }
    }
    return number;
}

// The power of ten of the leading digit, exponent included; only its sign matters, to tell
// a value too large for a double from one too small.
long long decimalOrder(const LeadingNumber &number)
{
    const std::string &m = number.mantissa;
    const auto point = m.find('.');
    const auto integerDigits =
        static_cast<long long>(point == std::string::npos ? m.size() : point);
    const auto leading = m.find_first_not_of("0.");
    long long order = 0;
    if (leading != std::string::npos) {
        const auto digitsBefore = static_cast<long long>(leading) -
                                  (point != std::string::npos && point < leading ? 1 : 0);
        order = integerDigits - 1 - digitsBefore;
    }

    long long exponent = 0;
    if (!number.exponent.empty()) {
        const char *first = number.exponent.data();
        const char *last = first + number.exponent.size();
        const bool negative = *first == '-';
        if (*first == '+' || *first == '-')
            ++first;
        // An exponent beyond a billion only needs its sign.
        constexpr long long cap = 1'000'000'000;
        if (std::from_chars(first, last, exponent).ec != std::errc{} || exponent > cap)
            exponent = cap;
        if (negative)
            exponent = -exponent;
    }
    return order + exponent;
}

} // namespace

double readLeadingNumber(const QString &text)
{
    const LeadingNumber number = scanLeadingNumber(text);
    if (!number.hasDigits)
        return 0;

    std::string digits = number.mantissa;
    if (!number.exponent.empty())
        digits += 'e' + number.exponent;

    double value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        value = decimalOrder(number) >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return number.negative ? -value : value;
}

bool judgeNumericAnswer(const QString &answerText, float expectedAnswer)
{
    const double value = readLeadingNumber(answerText);
    // A value no float can hold never equals an expected answer; the cast would be undefined.
    if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
        return false;
    return static_cast<float>(value) == expectedAnswer;
}

char16_t filterAnswerKey(char16_t code)
{
    constexpr char16_t backspace = 8;
    if (code >= u'0' && code <= u'9')
        return code;
    if (code == backspace)
        return backspace;
    if (code == u',')
        return u'.';
    return 0;
}
