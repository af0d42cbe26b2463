#pragma once

#include "screens/choice_screen.h"

// Choice among pictures in a grid of two columns; a ticked box turns blue.
class Var_1gr1 : public PictureChoiceScreen
{
    Q_OBJECT

public:
    explicit Var_1gr1(Module1::Run &run, QWidget *parent = nullptr);

    void variant_1gr1() { prepare(); }
};
