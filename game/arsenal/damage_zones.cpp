#include "game/arsenal/damage_zones.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"

namespace rotline {
namespace {

void setEmission(const eng::Ref<eng::Transform>& parent, float rate) {
    if (!parent) return;
    for (eng::ParticleSystem* system : parent->object().getComponentsInChildren<eng::ParticleSystem>(true))
        system->emissionRate = rate;
}

}  // namespace

void triggerdamage::onStart() {
    // Without its particles a zone still hurts; it only shows nothing.
    if (!particles || !bloodparticles)
        eng::logWarn("triggerdamage: [" + object().path() + "] has no particle parents, it burns unseen");
    myAudioSource->stop();
}

void triggerdamage::onFrame() {
    if (!setOn) quiet();
}

void triggerdamage::quiet() {
    myAudioSource->stop();
    setEmission(particles, 0);
    setEmission(bloodparticles, 0);
}

void triggerdamage::onTriggerStay(eng::Collider& other) {
    if (!setOn) {
        quiet();
        return;
    }
    setEmission(other.object().compareTag("flesh") ? bloodparticles : particles, kEmission);
    if (!myAudioSource->isPlaying()) {
        myAudioSource->clip = impactsound;
        myAudioSource->loop = true;
        myAudioSource->volume = 1;
        myAudioSource->play();
    }
    other.object().sendMessageUpwards("Damage", damage * eng::Time::deltaTime(), eng::Receiver::Optional);
}

void triggerdamage::onTriggerExit(eng::Collider&) { quiet(); }

void flamedamage::onParticleHit(eng::SceneObject& hit) { hit.sendMessageUpwards("Damage", kDamage, eng::Receiver::Optional); }

}  // namespace rotline
