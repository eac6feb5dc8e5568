#pragma once
#include "engine/core/asset_ref.h"
#include "engine/core/describe.h"
#include "engine/physics/terrain_collider.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/health/player_master.h"

namespace rotline {

// What both player health pairs share.
namespace player_health {
// Healing never takes the player above this.
constexpr int kMaxHealth = 100;
int healed(int health, int change);
// Puts `player` on the active terrain at a random whole-metre point of the area.
void placeOnTerrain(eng::SceneObject& player, int terpx, int terw, int terpz, int terl);
void setSlider(const eng::Ref<eng::ui::Slider>& slider, int value);
void lowerSlider(const eng::Ref<eng::ui::Slider>& slider, int change);
// Tells the level controller the player is dead.
void gameOver();
}  // namespace player_health

// The player's hit points, hurt through the hub: a red flash, a hurt sound, and the
// game over two seconds after they run out.
class Player_Health : public eng::Component {
public:
    eng::Ref<Player_Master> playermaster;
    int PlayerHealth = player_health::kMaxHealth;
    eng::Ref<eng::ui::Slider> HealthSlider;
    eng::Ref<eng::ui::Image> DamageImage;
    float flashspeed = 5;
    eng::Color flashcolor{1, 0, 0, 0.1f};
    bool damage = false;
    eng::SoundRef DamageClip;
    eng::Ref<eng::Transform> mytranform;
    eng::Ref<eng::SceneObject> FadeIn;
    eng::Ref<eng::SceneObject> FadeOut;
    eng::Ref<eng::SceneObject> MissionF;
    eng::Ref<eng::TerrainCollider> terrain;
    eng::Ref<eng::SceneObject> Player;
    int terw = 0;
    int terl = 0;
    int terpx = 0;
    int terpz = 0;

    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onFrame() override;

    void DeductHealth(int healthCahnge);
    void IncreaseHealth(int healthCahnge);
    void SetUI();
    void gameover();
    void pplace();
    void failedon();
    void faildeoff();
    void FadeOuts();
    void TestHealthDeduction();

    static void describe(eng::Describe<Player_Health>& d) {
        d.field("playermaster", &Player_Health::playermaster)
            .field("PlayerHealth", &Player_Health::PlayerHealth)
            .field("HealthSlider", &Player_Health::HealthSlider)
            .field("DamageImage", &Player_Health::DamageImage)
            .field("flashspeed", &Player_Health::flashspeed)
            .field("flashcolor", &Player_Health::flashcolor)
            .field("damage", &Player_Health::damage)
            .field("DamageClip", &Player_Health::DamageClip)
            .field("mytranform", &Player_Health::mytranform)
            .field("FadeIn", &Player_Health::FadeIn)
            .field("FadeOut", &Player_Health::FadeOut)
            .field("MissionF", &Player_Health::MissionF)
            .field("terrain", &Player_Health::terrain)
            .field("Player", &Player_Health::Player)
            .field("terw", &Player_Health::terw)
            .field("terl", &Player_Health::terl)
            .field("terpx", &Player_Health::terpx)
            .field("terpz", &Player_Health::terpz)
            .op("DeductHealth", &Player_Health::DeductHealth)
            .op("IncreaseHealth", &Player_Health::IncreaseHealth)
            .op("SetUI", &Player_Health::SetUI)
            .op("gameover", &Player_Health::gameover)
            .op("pplace", &Player_Health::pplace)
            .op("failedon", &Player_Health::failedon)
            .op("faildeoff", &Player_Health::faildeoff)
            .op("FadeOuts", &Player_Health::FadeOuts)
            .op("TestHealthDeduction", &Player_Health::TestHealthDeduction);
    }

private:
    eng::Sequence testDeduction();
};

// Kept for the scenes that carry it; it does nothing.
class Player_Death : public eng::Component {};

}  // namespace rotline
