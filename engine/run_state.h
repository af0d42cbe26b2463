#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>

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

// The attempts a run grants for the whole test.
inline constexpr quint8 grantedAttempts = 5;

// Option slots 1 to optionSlots - 1 hold a choice entry's pool; slot 0 is never used.
inline constexpr std::size_t optionSlots = 51;
// A choice entry draws minShownCount to maxShownCount options out of a pool of minPoolSize to
// maxPoolSize.
inline constexpr qint16 minPoolSize = 3;
inline constexpr qint16 maxPoolSize = 9;
inline constexpr qint16 minShownCount = 3;
inline constexpr qint16 maxShownCount = 5;

// The whole state of one test run. The screens read it; only the engine writes it.
struct RunState
{
    qint16 scriptPos = 0;
    ScreenKind screenKind = BlockIntro;
    QString questionText;
    // Slots 1 to poolSize hold the current entry's options; slot 0 is never used, and slots
    // above poolSize keep what an earlier entry left there.
    std::array<QString, optionSlots> optionTexts;
    std::array<quint8, optionSlots> optionCorrect{};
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
