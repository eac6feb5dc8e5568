/*
 * Declares the component that holds an enemy's hit points, its bar on the screen and the state of
 * its death. Damage arrives through DeductHealth, while OffPower and DetroyEnemy run later through
 * delayed calls by name.
 */
#pragma once
#include "engine/core/describe.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "game/enemies/enemy_master.h"

namespace rotline {

// An enemy's hit points and its floating health bar; on death it pays the kill, counts
// it, tells the hub and removes the body a while later.
class Enemy_Health : public eng::Component {
public:
    eng::Ref<Enemy_Master> EnemyMaster;
    int EnemyHealth = 100;
    // The scene's own bar, used only as the template for power2.
    eng::Ref<eng::SceneObject> Power;
    // Shared by all enemies and counted up once in each die.
    static int KillsCounter;
    // Marks the point that the bar and the reward pop-up are placed over; destroyed at death.
    eng::Ref<eng::SceneObject> sphere;
    // This enemy's own copy of the bar, empty if the scene has none.
    eng::Ref<eng::SceneObject> power2;
    eng::Ref<eng::SceneObject> Blood;
    eng::Ref<eng::SceneObject> fire;
    // Set at the end of die; from then on hits are ignored and no new bar is made.
    bool dead = false;
    eng::Ref<eng::ui::Text> RewardText;
    eng::Ref<eng::ui::RichText> cashtext;
    eng::Ref<eng::SceneObject> reward;

    static constexpr const char* kBarPath = "TouchControlRig/TouchCanvas/Slider";
    static constexpr const char* kBarParentPath = "TouchControlRig/TouchCanvas/Powers";

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    void onDestroy() override;

    void DeductHealth(int healthchange);
    void OffPower();
    void DetroyEnemy();

    // The delayed calls pass "OffPower" and "DetroyEnemy" as strings, so keep those names in step
    // with the ones here.
    static void describe(eng::Describe<Enemy_Health>& d) {
        d.field("EnemyMaster", &Enemy_Health::EnemyMaster)
            .field("EnemyHealth", &Enemy_Health::EnemyHealth)
            .field("Power", &Enemy_Health::Power)
            .field("sphere", &Enemy_Health::sphere)
            .field("power2", &Enemy_Health::power2)
            .field("Blood", &Enemy_Health::Blood)
            .field("fire", &Enemy_Health::fire)
            .field("dead", &Enemy_Health::dead)
            .field("RewardText", &Enemy_Health::RewardText)
            .field("cashtext", &Enemy_Health::cashtext)
            .field("reward", &Enemy_Health::reward)
            .op("DeductHealth", &Enemy_Health::DeductHealth)
            .op("OffPower", &Enemy_Health::OffPower)
            .op("DetroyEnemy", &Enemy_Health::DetroyEnemy);
    }

private:
    void makeHealthBar();
    void showHealthBar();
    void die();
    void showReward(int pay);
    void payKill(int reward);
};

}  // namespace rotline
