#include "game/health/player_health2.h"

#include "engine/ui/image_tweens.h"

namespace rotline {

void Player_Health2::onEnable() {
    playermaster = getComponent<Player_Master2>();
    SetUI();
    playermaster->EventPlayerHealthDeduction.subscribe(this, &Player_Health2::DeductHealth);
}

void Player_Health2::onDisable() {
    if (playermaster) playermaster->EventPlayerHealthDeduction.unsubscribe(this, &Player_Health2::DeductHealth);
}

void Player_Health2::onStart() { SetUI(); }

// The game over is asked for before the feedback, so a scene missing a piece of the
// feedback still ends the game.
void Player_Health2::Damage(float healthCahnge) {
    damage = true;
    const int whole = slivers_.take(healthCahnge);
    if (whole == 0) return;
    PlayerHealth -= whole;
    if (PlayerHealth <= 0) invoke("gameover", 2);
    player_health::lowerSlider(HealthSlider, whole);
    eng::Ref<eng::ui::Image> overlay = DamageImage;
    eng::ui::tweenAlpha(*overlay, 0.7f, 1).onComplete([overlay] {
        if (overlay) eng::ui::tweenAlpha(*overlay, 0, 1);
    });
    if (!myAudioSource->isPlaying()) myAudioSource->play();
}

// Only the hit points: this path shows nothing and never ends the game.
void Player_Health2::DeductHealth(int healthCahnge, std::string) {
    damage = true;
    PlayerHealth -= healthCahnge;
    player_health::lowerSlider(HealthSlider, healthCahnge);
    SetUI();
}

void Player_Health2::IncreaseHealth(int healthCahnge) {
    PlayerHealth = player_health::healed(PlayerHealth, healthCahnge);
    SetUI();
}

void Player_Health2::SetUI() { player_health::setSlider(HealthSlider, PlayerHealth); }
void Player_Health2::gameover() { player_health::gameOver(); }
void Player_Health2::pplace() { player_health::placeOnTerrain(*Player, terpx, terw, terpz, terl); }
void Player_Health2::failedon() { MissionF->setActive(true); }
void Player_Health2::faildeoff() { MissionF->setActive(false); }

void Player_Health2::FadeOuts() {
    FadeOut->setActive(true);
    FadeIn->setActive(false);
}

}  // namespace rotline
