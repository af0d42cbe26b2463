#pragma once

#include "screens/choice_screen.h"

// Choice among pictures in one column; no default button and no highlight.
class Var_1gr : public PictureChoiceScreen
{
    Q_OBJECT

public:
    explicit Var_1gr(Module1::Run &run, QWidget *parent = nullptr);

    void variant_1gr() { prepare(); }
};
