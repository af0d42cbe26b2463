#pragma once

#include "screens/numeric_screen.h"

class QLabel;

// The computed problems: the pupil types the number and sees its unit beside the box.
class Var_2 : public NumericScreen
{
    Q_OBJECT

public:
    explicit Var_2(Module1::Run &run, QWidget *parent = nullptr);

    void variant_2() { prepare(); }

protected:
    void prepareAnswerControls() override;

private:
    QLabel *Label3 = nullptr;
};
