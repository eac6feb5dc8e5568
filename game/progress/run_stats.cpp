/*
 * Counts what happens during a run of a level and writes the figures to an end card. Guns, enemies
 * and the level's end report through static calls, which reach the current component through
 * `instance` and do nothing when there is none. Once runEnded has set ended_, later reports are
 * ignored.
 */
#include "game/progress/run_stats.h"

#include <cmath>
#include <cstdio>

#include "engine/core/time.h"

namespace rotline {
namespace {

std::string minutesAndSeconds(double seconds) {
    // Rounds before splitting, so 59.6 seconds becomes 60 and shows as "1:00", not "0:60".
    const long whole = std::lround(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

}  // namespace

eng::Ref<RunStats> RunStats::instance;

void RunStats::onCreate() { instance = eng::Ref<RunStats>(this); }

void RunStats::shotFired() {
    RunStats* s = instance.get();
    if (!s || s->ended_) return;
    ++s->shots_;
    s->shotHit_ = false;
}

void RunStats::enemyHit() {
    RunStats* s = instance.get();
    // After the first hit shotHit_ blocks further ones until shotFired clears it, so hits_ cannot
    // exceed shots_.
    if (!s || s->ended_ || s->shotHit_) return;
    ++s->hits_;
    s->shotHit_ = true;
}

void RunStats::enemyKilled() {
    if (RunStats* s = instance.get(); s && !s->ended_) ++s->kills_;
}

void RunStats::cashEarned(int amount) {
    if (RunStats* s = instance.get(); s && !s->ended_) s->cash_ += amount;
}

void RunStats::playerHurtBy(const std::string& attacker) {
    if (RunStats* s = instance.get(); s && !s->ended_ && !attacker.empty()) s->lastAttacker_ = attacker;
}

// The figures stop where the level ended, on whichever card it shows.
void RunStats::runEnded(bool gameOver) {
    RunStats* s = instance.get();
    if (!s || s->ended_) return;
    s->ended_ = true;
    s->show(gameOver ? s->gameOverFigures : s->levelCompleteFigures);
    if (gameOver && s->causeOfDeath)
        s->causeOfDeath->text = s->lastAttacker_.empty() ? "Killed in action" : "Killed by " + s->lastAttacker_;
}

void RunStats::show(const std::vector<eng::Ref<eng::ui::Text>>& figures) const {
    // The order must match the card's figures. Two hits in three shots give "67%"; with no shots a
    // dash avoids dividing by zero.
    const std::string values[] = {std::to_string(kills_), "$" + std::to_string(cash_), minutesAndSeconds(eng::Time::levelTime()),
                                  shots_ ? std::to_string(std::lround(100.0 * hits_ / shots_)) + "%" : "-"};
    for (std::size_t i = 0; i < figures.size() && i < std::size(values); ++i)
        if (figures[i]) figures[i]->text = values[i];
}

}  // namespace rotline
