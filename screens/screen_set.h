#pragma once

#include "engine/screen_port.h"

#include <array>
#include <memory>

class ScreenFrame;
class Start;
class St;
class Var_1;
class Var_2;
class Var_2gr;
class Var_1gr;
class Var_1gr1;
class Stp;

// Owns the eight screens. Each is created on first use, registered with the engine for the
// whole life of the set, and lives until the set goes.
class ScreenSet
{
public:
    ScreenSet();
    ~ScreenSet();
    ScreenSet(const ScreenSet &) = delete;
    ScreenSet &operator=(const ScreenSet &) = delete;

    // Each creates its screen when it does not exist yet.
    Start &start();
    St &st();
    Var_1 &var1();
    Var_2 &var2();
    Var_2gr &var2gr();
    Var_1gr &var1gr();
    Var_1gr1 &var1gr1();
    Stp &stp();

    // The screen if it has been created, else nullptr; never creates.
    ScreenFrame *existing(ScreenName name) const;

private:
    class Slot;
    std::array<std::unique_ptr<Slot>, 8> screenSlots;
};
