/*
 * Records x and y on enable; on disable restores them with z at 0.
 */
#include "game/gun/setme.h"

namespace rotline {

void Setme::onEnable() {
    eng::Vec3 p = transform().position();
    rec = {p.x, p.y};
}

void Setme::onDisable() { transform().setPosition({rec.x, rec.y, 0}); }

}  // namespace rotline
