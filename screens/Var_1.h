#pragma once

#include "screens/question_screen.h"

class Var_1 : public QuestionScreen
{
    Q_OBJECT

public:
    explicit Var_1(QWidget *parent = nullptr);

    void variant_1();
    void prepare() override { variant_1(); }

protected:
    bool judgeAnswer() override;
    void resetAnswerControls() override;
};
