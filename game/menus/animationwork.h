#pragma once
#include "engine/core/describe.h"

namespace rotline {

// Pops its panel in with a bounce each time it is shown.
class Animationwork : public eng::Component {
public:
    void onEnable() override;
    void onDisable() override;

    static void describe(eng::Describe<Animationwork>&) {}
};

}  // namespace rotline
