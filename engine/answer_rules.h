#pragma once

#include <QString>

// Reads the number at the start of text: blanks, tabs and line feeds are ignored anywhere,
// an optional sign, digits with one ".", an exponent only when digits follow it. "," ends the
// number. No digits gives 0.
double readLeadingNumber(const QString &text);

// True when answerText reads as exactly expectedAnswer, as a 32-bit float.
bool judgeNumericAnswer(const QString &answerText, float expectedAnswer);

// The key filter of the answer box: digits and backspace pass, "," becomes ".", anything
// else gives 0, which drops the character.
char16_t filterAnswerKey(char16_t code);
