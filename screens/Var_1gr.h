#pragma once

#include "screens/question_screen.h"

class Var_1gr : public QuestionScreen
{
    Q_OBJECT

public:
    explicit Var_1gr(QWidget *parent = nullptr);

    void variant_1gr();
    void prepare() override { variant_1gr(); }

protected:
    bool judgeAnswer() override;
    void resetAnswerControls() override;
};
