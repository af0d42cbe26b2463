/*
 * Binds the choice screen to WrappingCheckBox, so options appear as captions; preparation and
 * answers come from the base.
 */
#pragma once

#include "screens/choice_screen.h"

// Choice among option texts.
class Var_1 : public ChoiceScreen<WrappingCheckBox>
{
    Q_OBJECT

public:
    explicit Var_1(Module1::Run &run, QWidget *parent = nullptr);

    void variant_1() { prepare(); }

protected:
    void showOption(WrappingCheckBox &box, const QString &text) override;
};
