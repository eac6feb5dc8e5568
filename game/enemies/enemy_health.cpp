/*
 * Keeps an enemy's hit points, shows them on a bar that follows it across the screen, and settles
 * the kill. The hub's damage event reaches DeductHealth, which lowers the points, shows the bar
 * for a moment and calls die once nothing is left. die pays the reward, raises the death event,
 * clears away the markers and schedules the removal of the body. The bar hangs under a canvas
 * object and not under the enemy, so this component must hide and destroy it itself.
 */
#include "game/enemies/enemy_health.h"

#include <charconv>

#include "engine/anim/tweens.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/rigidbody_2d.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_layout.h"
#include "game/enemies/destroy_me.h"
#include "game/progress/level_manager.h"
#include "game/progress/preferences.h"
#include "game/progress/run_stats.h"

namespace rotline {
namespace {

// Puts a user-interface object over the screen point of a world position.
void placeOver(eng::SceneObject& marker, eng::Vec3 world) {
    eng::Camera* camera = eng::Camera::main();
    // Without a main camera the marker stays where it was.
    if (!camera) return;
    eng::Vec3 screen = camera->worldToScreenPoint(world);
    marker.transform().setLocalPosition(eng::ui::localPositionAtScreenPoint(marker, {screen.x, screen.y}));
}

eng::ui::Slider* barSlider(const eng::Ref<eng::SceneObject>& bar) { return bar ? bar->getComponent<eng::ui::Slider>() : nullptr; }

}  // namespace

int Enemy_Health::KillsCounter = 0;

void Enemy_Health::onEnable() {
    EnemyMaster = getComponent<Enemy_Master>();
    // On a second enable the existing bar is kept, and a dead enemy, whose bar is already
    // destroyed, gets no new one.
    if (!power2 && !dead) makeHealthBar();
    EnemyMaster->EventEnemyDeductHealth.subscribe(this, &Enemy_Health::DeductHealth);
}

void Enemy_Health::onDisable() {
    if (EnemyMaster) EnemyMaster->EventEnemyDeductHealth.unsubscribe(this, &Enemy_Health::DeductHealth);
    // A bar left showing would hang frozen on the screen while its enemy is away.
    if (power2) power2->setActive(false);
}

void Enemy_Health::onDestroy() {
    if (power2) eng::World::current().destroy(*power2);
}

// A scene without the bar still has enemies that take damage and die, just unmarked.
void Enemy_Health::makeHealthBar() {
    eng::World& world = eng::World::current();
    eng::SceneObject* bar = world.find(kBarPath);
    eng::SceneObject* parent = world.find(kBarParentPath);
    if (!bar || !parent) {
        eng::logError("enemy: [" + object().name + "] no health bar at " + kBarPath + " under " + kBarParentPath);
        return;
    }
    Power = bar;
    power2 = &eng::instantiate(*bar, &parent->transform());
    if (auto* slider = barSlider(power2)) {
        // The full length is the hit points at the moment the bar is made; later hits move only
        // the value.
        slider->maxValue = static_cast<float>(EnemyHealth);
        slider->setValue(static_cast<float>(EnemyHealth));
    }
}

// A hidden bar is not placed: most of a crowd shows none.
void Enemy_Health::onFrame() {
    if (power2 && sphere && power2->activeSelf()) placeOver(*power2, sphere->transform().position());
}

void Enemy_Health::DeductHealth(int healthchange) {
    // Once dead is set, hits on the body are ignored, so it is not paid for again. A hit of zero
    // does not even show the bar.
    if (healthchange == 0 || dead) return;
    EnemyHealth -= healthchange;
    showHealthBar();
    invoke("OffPower", 1.5f);
    // Zero already counts as dead: 100 points survive a hit of 99 but not one of 100.
    if (EnemyHealth > 0) return;
    die();
}

void Enemy_Health::showHealthBar() {
    if (!power2) return;
    power2->setActive(true);
    // Placed at once, because onFrame skips hidden bars and this one may still stand where the
    // enemy was last hit.
    if (sphere) placeOver(*power2, sphere->transform().position());
    if (auto* body = power2->getComponent<eng::ui::Rigidbody2D>()) body->constraints = eng::ui::FreezeAll2D;
    if (auto* slider = barSlider(power2)) slider->setValue(static_cast<float>(EnemyHealth));
}

void Enemy_Health::OffPower() {
    if (power2) power2->setActive(false);
}

void Enemy_Health::die() {
    eng::World& world = eng::World::current();
    // Without a level manager the kill still counts but pays nothing.
    int pay = LevelManager::instance ? LevelManager::instance->ZombieKillReawrd : 0;
    // Has to come before sphere is destroyed below, since the pop-up is placed over it.
    if (RewardText) showReward(pay);
    // Sight, attack and the collision field switch themselves off on this event; the body itself
    // stays until the delayed removal.
    EnemyMaster->CallEventEnemyDie();
    payKill(pay);
    if (power2) world.destroy(*power2);
    if (sphere) world.destroy(*sphere);
    ++KillsCounter;
    RunStats::enemyKilled();
    if (auto* capsule = getComponent<eng::CapsuleCollider>()) capsule->setEnabled(false);
    if (Blood) Blood->setActive(true);
    dead = true;
    invoke("DetroyEnemy", 10);
}

// The pop-up template is the label's parent; each kill shows a short-lived copy of it.
void Enemy_Health::showReward(int pay) {
    // Written to the template before it is copied, so the copy carries the amount: a pay of 50
    // shows as "+50".
    RewardText->text = "+" + std::to_string(pay);
    eng::Transform* popup = RewardText->transform().parent();
    if (!popup) return;
    eng::SceneObject& copy = eng::instantiate(popup->object(), popup->parent());
    if (sphere) placeOver(copy, sphere->transform().position());
    copy.addComponent<destroyMe>().deathtimer = 1.1f;
    copy.setActive(true);
    reward = &copy;
}

void Enemy_Health::payKill(int pay) {
    Preferences& prefs = Preferences::Instance();
    if (cashtext) {
        // The label should hold the cash as a number; if not, it restarts from the saved total.
        const std::string& shown = cashtext->text;
        int cash = 0;
        auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), cash);
        // The whole text must be a number: "250" is taken, while "$250" fails at once and "250 $"
        // stops early, so both use the saved total.
        if (error != std::errc() || end != shown.data() + shown.size()) cash = prefs.Cash();
        cashtext->text = std::to_string(Preferences::Sum(cash, pay, "cash"));
        // The callback runs after the first tween, when the label may be gone, so it holds a Ref
        // and tests it before scaling back.
        eng::Ref<eng::Transform> label(cashtext->transform());
        eng::Tweens::current().scale(*label, eng::Vec3::one(), 0.5f).ease(eng::Ease::OutElastic).onComplete([label] {
            if (label) eng::Tweens::current().scale(*label, {0.8f, 0.8f, 0.8f}, 0.5f).ease(eng::Ease::InElastic);
        });
    }
    // Saved only after the label is done, because the fallback above reads the saved total. With
    // 200 saved and a pay of 50 the label shows 250; saving first would make it 300.
    prefs.AddCash(pay);
    RunStats::cashEarned(pay);
}

void Enemy_Health::DetroyEnemy() { eng::World::current().destroy(object()); }

}  // namespace rotline
