/*
 * Keeps the first pair's hit points and holds the player_health helpers that both pairs call. The
 * hub's two events, subscribed in onEnable, lead to DeductHealth and IncreaseHealth; both change
 * PlayerHealth and then copy it to the slider through SetUI. DeductHealth also raises the damage
 * flag, which onFrame turns into the flash and the sound and then lowers.
 */
#include "game/health/player_health.h"

#include <algorithm>
#include <stdexcept>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "game/progress/game_manager.h"

namespace rotline {
namespace player_health {
namespace {

// Searches the live components on each call and keeps the first terrain collider met; null when
// there is none.
eng::TerrainCollider* activeTerrain() {
    eng::TerrainCollider* found = nullptr;
    eng::World::current().forEachLive([&](eng::Component& c) {
        if (!found) found = dynamic_cast<eng::TerrainCollider*>(&c);
    });
    return found;
}

}  // namespace

// Capped at the top only: 90 healed by 25 gives 100, while a negative change passes straight
// through.
int healed(int health, int change) { return std::min(health + change, kMaxHealth); }

// The area starts at terpx, terpz and stretches terw along x and terl along z. The height is
// sampled at the chosen point, so the player lands on the surface there. Throws if no terrain is
// live.
void placeOnTerrain(eng::SceneObject& player, int terpx, int terw, int terpz, int terl) {
    eng::TerrainCollider* ground = activeTerrain();
    if (!ground) throw std::runtime_error("no active terrain to place the player on");
    eng::Random& random = eng::Random::current();
    auto x = static_cast<float>(random.range(terpx, terpx + terw));
    auto z = static_cast<float>(random.range(terpz, terpz + terl));
    player.transform().setPosition({x, ground->sampleHeight({x, 0, z}), z});
}

void setSlider(const eng::Ref<eng::ui::Slider>& slider, int value) {
    if (slider) slider->setValue(static_cast<float>(value));
}

// Moves the slider relative to where it stands, unlike setSlider; a slider that is not set is
// skipped.
void lowerSlider(const eng::Ref<eng::ui::Slider>& slider, int change) {
    if (slider) slider->setValue(slider->value() - static_cast<float>(change));
}

void gameOver() { GameManager::instance->GameOver(); }

}  // namespace player_health

// The hub has to be fetched before the subscriptions, which go through it. onDisable undoes both,
// so disabling and enabling again does not leave the handlers subscribed twice.
void Player_Health::onEnable() {
    playermaster = getComponent<Player_Master>();
    SetUI();
    playermaster->EventPlayerHealthDeduction.subscribe(this, &Player_Health::DeductHealth);
    playermaster->EventPlayerHealthIncrease.subscribe(this, &Player_Health::IncreaseHealth);
}

void Player_Health::onDisable() {
    if (!playermaster) return;
    playermaster->EventPlayerHealthDeduction.unsubscribe(this, &Player_Health::DeductHealth);
    playermaster->EventPlayerHealthIncrease.unsubscribe(this, &Player_Health::IncreaseHealth);
}

void Player_Health::onStart() { player_health::setSlider(HealthSlider, player_health::kMaxHealth); }

void Player_Health::onFrame() {
    if (damage) {
        if (DamageImage) DamageImage->color = flashcolor;
        if (DamageClip) {
            mytranform = &transform();
            eng::Audio::current().playClipAtPoint(DamageClip, mytranform->position(), 0.7f);
        }
    } else if (DamageImage) {
        // Only the alpha falls: taking the colour down with it would darken the flash to
        // black on its way out instead of fading the red.
        eng::Color& c = DamageImage->color;
        // At flashspeed 5 a frame of 0.02 s takes off a tenth of the alpha, 0.1 to 0.09. The clamp
        // keeps a frame longer than 0.2 s from carrying it below zero.
        c.a = eng::lerp(c.a, 0, eng::clamp01(flashspeed * eng::Time::deltaTime()));
    }
    // Lowered at the end of the frame, so several hits before one onFrame give a single flash and
    // a single sound.
    damage = false;
}

// Hit points keep falling below zero; each deduction there asks for the game over
// again, and the level controller honours only the first.
void Player_Health::DeductHealth(int healthCahnge) {
    damage = true;
    PlayerHealth -= healthCahnge;
    player_health::lowerSlider(HealthSlider, healthCahnge);
    if (PlayerHealth <= 0) invoke("gameover", 2);
    SetUI();
}

void Player_Health::IncreaseHealth(int healthCahnge) {
    PlayerHealth = player_health::healed(PlayerHealth, healthCahnge);
    SetUI();
}

void Player_Health::SetUI() { player_health::setSlider(HealthSlider, PlayerHealth); }
void Player_Health::gameover() { player_health::gameOver(); }
void Player_Health::pplace() { player_health::placeOnTerrain(*Player, terpx, terw, terpz, terl); }
void Player_Health::failedon() { MissionF->setActive(true); }
void Player_Health::faildeoff() { MissionF->setActive(false); }

void Player_Health::FadeOuts() {
    FadeOut->setActive(true);
    FadeIn->setActive(false);
}

void Player_Health::TestHealthDeduction() { startSequence(testDeduction()); }

// From full health the 100 points bring PlayerHealth to 0, so the game over follows two seconds
// after the four waited here.
eng::Sequence Player_Health::testDeduction() {
    co_await eng::wait(4);
    DeductHealth(100);
    player_health::setSlider(HealthSlider, 0);
}

}  // namespace rotline
