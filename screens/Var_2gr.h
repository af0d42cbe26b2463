#pragma once

#include "engine/module1.h"
#include "screens/numeric_screen.h"

class PictureBox;
class QLabel;

// The last question: a distance-time chart with a random scale and speed, whose speed the
// pupil reads off and types.
class Var_2gr : public NumericScreen
{
    Q_OBJECT

public:
    explicit Var_2gr(Module1::Run &run, QWidget *parent = nullptr);

    void variant_2gr() { prepare(); }

protected:
    void prepareAnswerControls() override;

private:
    void drawChart(const Module1::GraphProblem &problem);

    QLabel *Label2 = nullptr;
    PictureBox *Picture1 = nullptr;
};
