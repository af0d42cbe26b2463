#include "screens/screen_set.h"

#include "engine/module1.h"
#include "screens/St.h"
#include "screens/Start.h"
#include "screens/Stp.h"
#include "screens/Var_1.h"
#include "screens/Var_1gr.h"
#include "screens/Var_1gr1.h"
#include "screens/Var_2.h"
#include "screens/Var_2gr.h"

#include <functional>

// One screen as the engine sees it: created on first prepare or show.
class ScreenSet::Slot final : public ScreenPort
{
public:
    explicit Slot(std::function<std::unique_ptr<ScreenFrame>()> make) : make(std::move(make)) {}

    ScreenFrame &frame()
    {
        if (!created)
            created = make();
        return *created;
    }
    ScreenFrame *existing() const { return created.get(); }

    ScreenState state() const override
    {
        return created ? created->lifecycle() : ScreenState::NotCreated;
    }
    void prepare() override { frame().prepare(); }
    void show() override { frame().show(); }
    void hide() override
    {
        if (created)
            created->hide();
    }
    void close() override
    {
        if (created)
            created->close();
    }

private:
    std::function<std::unique_ptr<ScreenFrame>()> make;
    std::unique_ptr<ScreenFrame> created;
};

namespace {

template <class Screen> std::unique_ptr<ScreenFrame> makeScreen()
{
    return std::make_unique<Screen>();
}

constexpr std::size_t index(ScreenName name)
{
    return static_cast<std::size_t>(name);
}

} // namespace

ScreenSet::ScreenSet()
{
    using enum ScreenName;
    screenSlots[index(Start)] = std::make_unique<Slot>(makeScreen<::Start>);
    screenSlots[index(St)] = std::make_unique<Slot>(makeScreen<::St>);
    screenSlots[index(Var_1)] = std::make_unique<Slot>(makeScreen<::Var_1>);
    screenSlots[index(Var_2)] = std::make_unique<Slot>(makeScreen<::Var_2>);
    screenSlots[index(Var_2gr)] = std::make_unique<Slot>(makeScreen<::Var_2gr>);
    screenSlots[index(Var_1gr)] = std::make_unique<Slot>(makeScreen<::Var_1gr>);
    screenSlots[index(Var_1gr1)] = std::make_unique<Slot>(makeScreen<::Var_1gr1>);
    screenSlots[index(Stp)] = std::make_unique<Slot>(makeScreen<::Stp>);
    for (std::size_t i = 0; i < screenSlots.size(); ++i)
        Module1::registerScreen(static_cast<ScreenName>(i), screenSlots[i].get());
}

ScreenSet::~ScreenSet()
{
    for (std::size_t i = 0; i < screenSlots.size(); ++i) {
        if (Module1::screen(static_cast<ScreenName>(i)) == screenSlots[i].get())
            Module1::registerScreen(static_cast<ScreenName>(i), nullptr);
    }
}

Start &ScreenSet::start()
{
    return static_cast<Start &>(screenSlots[index(ScreenName::Start)]->frame());
}
St &ScreenSet::st()
{
    return static_cast<St &>(screenSlots[index(ScreenName::St)]->frame());
}
Var_1 &ScreenSet::var1()
{
    return static_cast<Var_1 &>(screenSlots[index(ScreenName::Var_1)]->frame());
}
Var_2 &ScreenSet::var2()
{
    return static_cast<Var_2 &>(screenSlots[index(ScreenName::Var_2)]->frame());
}
Var_2gr &ScreenSet::var2gr()
{
    return static_cast<Var_2gr &>(screenSlots[index(ScreenName::Var_2gr)]->frame());
}
Var_1gr &ScreenSet::var1gr()
{
    return static_cast<Var_1gr &>(screenSlots[index(ScreenName::Var_1gr)]->frame());
}
Var_1gr1 &ScreenSet::var1gr1()
{
    return static_cast<Var_1gr1 &>(screenSlots[index(ScreenName::Var_1gr1)]->frame());
}
Stp &ScreenSet::stp()
{
    return static_cast<Stp &>(screenSlots[index(ScreenName::Stp)]->frame());
}

ScreenFrame *ScreenSet::existing(ScreenName name) const
{
    return screenSlots[index(name)]->existing();
}
