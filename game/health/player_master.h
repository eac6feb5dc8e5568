#pragma once
#include <string>

#include "engine/core/describe.h"
#include "engine/core/event.h"

namespace rotline {

// The player's hub: shooting enemies hurt the player by raising its deduction event.
class Player_Master : public eng::Component {
public:
    using PlayerHealthEventHandler = eng::Event<int>;

    PlayerHealthEventHandler EventPlayerHealthDeduction;
    PlayerHealthEventHandler EventPlayerHealthIncrease;

    void CallEventPlayerHealthDeduction(int dmg) { EventPlayerHealthDeduction.raise(dmg); }
    void CallEventPlayerHealthIncrease(int Increase) { EventPlayerHealthIncrease.raise(Increase); }

    static void describe(eng::Describe<Player_Master>& d) {
        d.op("CallEventPlayerHealthDeduction", &Player_Master::CallEventPlayerHealthDeduction)
            .op("CallEventPlayerHealthIncrease", &Player_Master::CallEventPlayerHealthIncrease);
    }
};

// The hub of the second pair; its deduction also carries where the blow came from.
class Player_Master2 : public eng::Component {
public:
    using PlayerHealthEventHandler = eng::Event<int, std::string>;

    PlayerHealthEventHandler EventPlayerHealthDeduction;
    PlayerHealthEventHandler EventPlayerHealthIncrease;

    void CallEventPlayerHealthDeduction(int dmg, std::string EffectPosition) {
        EventPlayerHealthDeduction.raise(dmg, std::move(EffectPosition));
    }
};

}  // namespace rotline
