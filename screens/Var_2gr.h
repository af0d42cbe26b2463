#pragma once

#include "screens/question_screen.h"

class Var_2gr : public QuestionScreen
{
    Q_OBJECT

public:
    explicit Var_2gr(QWidget *parent = nullptr);

    void variant_2gr();
    void prepare() override { variant_2gr(); }

protected:
    bool judgeAnswer() override;
    void resetAnswerControls() override;
};
