#pragma once

#include "screens/question_screen.h"

class Var_2 : public QuestionScreen
{
    Q_OBJECT

public:
    explicit Var_2(QWidget *parent = nullptr);

    void variant_2();
    void prepare() override { variant_2(); }

protected:
    bool judgeAnswer() override;
    void resetAnswerControls() override;
};
