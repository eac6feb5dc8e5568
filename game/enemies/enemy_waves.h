#pragma once
#include <vector>

#include "engine/core/describe.h"
#include "engine/ui/text.h"

namespace rotline {

// Sends a scene's enemies in waves: a live copy of each waiting group in turn, the
// next a pause after every enemy of the last has fallen, from the first again after
// the last.
class EnemyWaves : public eng::Component {
public:
    std::vector<eng::Ref<eng::SceneObject>> Waves;  // inactive groups of enemies
    float pause = 4;
    eng::Ref<eng::ui::Text> label;  // says which wave is coming
    int wave = 0;                   // waves sent so far

    void onStart() override;
    void onFrame() override;

    static void describe(eng::Describe<EnemyWaves>& d) {
        d.field("Waves", &EnemyWaves::Waves)
            .field("pause", &EnemyWaves::pause)
            .field("label", &EnemyWaves::label)
            .field("wave", &EnemyWaves::wave);
    }

private:
    eng::Sequence next(float wait);
    int killsToClear_ = 0;  // the kill count at which the wave on the field is down
    bool coming_ = false;
};

}  // namespace rotline
