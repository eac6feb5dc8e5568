#pragma once
#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/ui/text.h"

namespace rotline {

// What the end cards tell of a run of a level: kills, cash earned, time and accuracy, and
// on game over what killed the player. A shot is a round the player's guns spend; it hits
// when anything of the player's hurts an enemy before the next round, so a shotgun's
// pellets or a rocket's blast count once.
class RunStats : public eng::Component {
public:
    // Kills, cash, time and accuracy, in that order, on each card.
    std::vector<eng::Ref<eng::ui::Text>> levelCompleteFigures;
    std::vector<eng::Ref<eng::ui::Text>> gameOverFigures;
    eng::Ref<eng::ui::Text> causeOfDeath;
    static eng::Ref<RunStats> instance;

    void onCreate() override;

    // From the guns, the enemies and the end of the level; nothing without a run in play.
    static void shotFired();
    static void enemyHit();
    static void enemyKilled();
    // Cash paid to the player; what the player spends in the level (rounds, a reload) is not taken off.
    static void cashEarned(int amount);
    static void playerHurtBy(const std::string& attacker);
    static void runEnded(bool gameOver);

    static void describe(eng::Describe<RunStats>& d) {
        d.field("levelCompleteFigures", &RunStats::levelCompleteFigures)
            .field("gameOverFigures", &RunStats::gameOverFigures)
            .field("causeOfDeath", &RunStats::causeOfDeath);
    }

private:
    void show(const std::vector<eng::Ref<eng::ui::Text>>& figures) const;

    int cash_ = 0;
    int kills_ = 0;
    int shots_ = 0;
    int hits_ = 0;
    bool shotHit_ = true;  // the last round has hit already, or none was fired
    std::string lastAttacker_;
    bool ended_ = false;
};

}  // namespace rotline
