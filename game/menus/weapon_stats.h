#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/ui/text.h"

namespace rotline {

// The shop's detail page as bars: the shown weapon's damage, fire rate, clip and handling
// from content/data/weapons.json, each bar marked where the equipped weapon stands and
// green where the shown one does better, red where it does worse.
class WeaponStats : public eng::Component {
public:
    std::vector<eng::Ref<eng::SceneObject>> bars;  // damage, fire rate, clip, handling; children "Fill" and "Mark"
    eng::Ref<eng::ui::Text> handling;
    eng::Ref<eng::ui::Text> versus;
    eng::Color better{0.45f, 0.8f, 0.4f, 1};
    eng::Color worse{0.85f, 0.35f, 0.25f, 1};
    eng::Color same{0.97f, 0.79f, 0.32f, 1};

    void onCreate() override;
    void onFrame() override;

    static void describe(eng::Describe<WeaponStats>& d) {
        d.field("bars", &WeaponStats::bars)
            .field("handling", &WeaponStats::handling)
            .field("versus", &WeaponStats::versus)
            .field("better", &WeaponStats::better)
            .field("worse", &WeaponStats::worse)
            .field("same", &WeaponStats::same);
    }

private:
    struct Figures {
        std::string name;
        std::vector<float> shares;  // of the bars' full length, in the order of `bars`
        int handling = 0;
    };
    std::map<int, Figures> catalogue_;  // by weapon number
};

}  // namespace rotline
