#include "game/gun/register_gun.h"

#include "engine/core/registry.h"
#include "game/gun/call_smooth_curve.h"
#include "game/gun/lightflicker.h"
#include "game/gun/setme.h"

namespace rotline {

void registerGunComponents(eng::Registry& registry) {
    registry.add<Call_SmoothCurve>("Call_SmoothCurve");
    registry.add<Lightflicker>("Lightflicker");
    registry.add<Setme>("Setme");
}

}  // namespace rotline
