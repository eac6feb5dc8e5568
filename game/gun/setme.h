#pragma once
#include "engine/core/describe.h"

namespace rotline {

// Puts a user-interface element back where it was shown each time it is hidden.
class Setme : public eng::Component {
public:
    eng::Vec2 rec;

    void onEnable() override;
    void onDisable() override;

    static void describe(eng::Describe<Setme>& d) { d.field("rec", &Setme::rec); }
};

}  // namespace rotline
