#pragma once

#include "engine/module1.h"

// A run whose own steps a test may take one by one, and whose state it may put where it needs
// it, such as at an entry far into the script or with attempts lost. The screens know only the
// run's intents.
class RunUnderTest final : public Module1::Run
{
public:
    using Run::Run;

    using Run::acceptsAnswers;
    using Run::advanceScript;
    using Run::applyAnswerOutcome;
    using Run::beginRun;
    using Run::drawGraphProblem;
    using Run::drawShownOptions;
    using Run::hideAllScreens;
    using Run::leaveBlockEntry;
    using Run::showCurrentScreen;
    using Run::showFailedTest;
    using Run::writableState;
};
