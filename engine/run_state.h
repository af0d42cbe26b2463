#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// The screen that a script entry names.
enum ScreenKind : qint16 {
    BlockIntro = 0,
    TextChoice = 1,
    NumericAnswer = 2,
    GraphAnswer = 3,
    PictureList = 4,
    PictureGrid = 5,
    FinalResult = 10,
};

// The whole state of one test run. The engine and the screens read and write it in place.
struct RunState
{
    qint16 scriptPos = 0;
    qint16 screenKind = 0;
    QString questionText;
    // Slots 1 to poolSize hold the current entry's options; slot 0 is never used, and slots
    // above poolSize keep what an earlier entry left there.
    std::array<QString, 51> optionTexts;
    std::array<quint8, 51> optionCorrect{};
    qint16 poolSize = 0;
    qint16 shownCount = 0;
    float expectedAnswer = 0;
    QString unitText;
    quint8 attemptsLeft = 0;
    quint8 attemptsTotal = 0;
    qint16 blockNumber = 0;
    // Scratch values of advanceScript's scan; nothing else reads them.
    quint8 entryFound = 0;
    qint16 randomPick = 0;
};
