#pragma once

#include "screens/question_screen.h"

class Var_1gr1 : public QuestionScreen
{
    Q_OBJECT

public:
    explicit Var_1gr1(QWidget *parent = nullptr);

    void variant_1gr1();
    void prepare() override { variant_1gr1(); }

protected:
    bool judgeAnswer() override;
    void resetAnswerControls() override;
};
