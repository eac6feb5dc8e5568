/*
 * Runs waves as sequences: each shows its label, waits, puts a copy of a group into the scene and
 * sets the kill count that clears it. onFrame compares that count with the shared KillsCounter and
 * starts the next.
 */
#include "game/enemies/enemy_waves.h"

#include <stdexcept>
#include <string>

#include "engine/scene/instantiate.h"
#include "game/enemies/enemy_health.h"

namespace rotline {

void EnemyWaves::onStart() {
    if (Waves.empty()) throw std::out_of_range("no waves to send");
    startSequence(next(0));
}

void EnemyWaves::onFrame() {
    if (coming_ || Enemy_Health::KillsCounter < killsToClear_) return;
    startSequence(next(pause));
}

eng::Sequence EnemyWaves::next(float wait) {
    // Set before the first wait, so that onFrame does not start another wave meanwhile.
    coming_ = true;
    ++wave;
    if (label) {
        label->text = "WAVE " + std::to_string(wave);
        label->object().setActive(true);
    }
    co_await eng::wait(wait);
    // Wraps round: with 3 groups, wave 3 takes index 2 and wave 4 index 0.
    const eng::SceneObject& group = *Waves.at(static_cast<std::size_t>((wave - 1) % static_cast<int>(Waves.size())));
    eng::SceneObject& copy = eng::instantiate(group);
    copy.setActive(true);
    // With 12 kills so far and 5 enemies in the copy, the wave is down at 17.
    killsToClear_ = Enemy_Health::KillsCounter + static_cast<int>(copy.getComponentsInChildren<Enemy_Health>().size());
    co_await eng::wait(2);
    if (label) label->object().setActive(false);
    coming_ = false;
}

}  // namespace rotline
