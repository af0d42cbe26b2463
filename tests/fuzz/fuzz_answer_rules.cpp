// Checks the answer rules against a plain model of them: a regular expression finds the number,
// strtod values it. The input is UTF-8 text, read as pasted text and, through the key filter,
// as typed text.

#include "engine/answer_rules.h"

#include <QString>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <regex>
#include <string>
#include <string_view>

namespace {

// Longer texts add nothing the rules do not meet within this length, and keep the
// backtracking regex well inside the stack.
constexpr std::size_t maxInput = 256;
constexpr qsizetype answerBoxLimit = 10;

[[noreturn]] void fail(const char *rule, const QString &text, double want, double got)
{
    std::fprintf(stderr, "%s disagrees with the model for \"%s\": model %.17g, got %.17g\n", rule,
                 text.toUtf8().constData(), want, got);
    std::abort();
}

[[noreturn]] void failVerdict(const QString &text, float expected, bool want)
{
    std::fprintf(stderr, "judgeNumericAnswer(\"%s\") with %.9g expected: model %s, got %s\n",
                 text.toUtf8().constData(), double{expected}, want ? "right" : "wrong",
                 want ? "wrong" : "right");
    std::abort();
}

// Bit for bit, so that a zero of the wrong sign shows too.
bool sameDouble(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The model of readLeadingNumber: blanks, tabs and line feeds dropped, then the longest
// "sign, digits with one point, exponent with digits" at the start.
double modelRead(const QString &text)
{
    std::string packed;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n')
            continue;
        // Nothing beyond ASCII belongs to a number; DEL stands in for it.
        packed += c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '\x7f';
    }
    static const std::regex number(R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)");
    std::smatch found;
    if (!std::regex_search(packed, found, number, std::regex_constants::match_continuous))
        return 0;
    return std::strtod(found.str().c_str(), nullptr);
}

// The model of the verdict: the value as the nearest float, equal to the expected answer;
// a value beyond the float range is never right.
bool modelJudge(double value, float expected)
{
    if (std::isnan(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return false;
    return static_cast<float>(value) == expected;
}

char16_t modelFilter(char16_t code)
{
    constexpr std::u16string_view digits = u"0123456789";
    if (digits.find(code) != std::u16string_view::npos)
        return code;
    if (code == 8) // backspace
        return 8;
    return code == u',' ? u'.' : 0;
}

void checkVerdicts(const QString &text, double value)
{
    const float nearest =
        modelJudge(value, static_cast<float>(value)) ? static_cast<float>(value) : 1.0f;
    for (const float expected :
         {nearest, std::nextafter(nearest, std::numeric_limits<float>::infinity()),
          std::nextafter(nearest, -std::numeric_limits<float>::infinity()), 0.0f}) {
        const bool want = modelJudge(value, expected);
        if (judgeNumericAnswer(text, expected) != want)
            failVerdict(text, expected, want);
    }
}

// What the answer box holds after the text is typed into it key by key.
QString typed(const QString &keys)
{
    QString box;
    for (const QChar key : keys) {
        const char16_t code = filterAnswerKey(key.unicode());
        if (code == 8)
            box.chop(1);
        else if (code != 0 && box.size() < answerBoxLimit)
            box += QChar(code);
    }
    return box;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The key filter has only 65536 inputs: all of them, once.
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        const auto key = static_cast<char16_t>(code);
        if (filterAnswerKey(key) != modelFilter(key)) {
            std::fprintf(stderr, "filterAnswerKey(%u) gives %u, the model %u\n", code,
                         unsigned{filterAnswerKey(key)}, unsigned{modelFilter(key)});
            std::abort();
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > maxInput)
        return 0;
    const QString pasted =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    const double want = modelRead(pasted);
    const double got = readLeadingNumber(pasted);
    if (!sameDouble(want, got))
        fail("readLeadingNumber", pasted, want, got);
    checkVerdicts(pasted, want);

    // Typed text holds digits and points only, ten at most: its value always fits a float.
    const QString box = typed(pasted);
    const double typedValue = readLeadingNumber(box);
    if (!sameDouble(typedValue, modelRead(box)))
        fail("readLeadingNumber (typed)", box, modelRead(box), typedValue);
    if (!(typedValue >= 0 && typedValue <= 9999999999.0))
        fail("typed answer range", box, 9999999999.0, typedValue);
    checkVerdicts(box, typedValue);
    return 0;
}
