/*
 * Deals damage by touch, in two ways. A triggerdamage zone finds its particle systems at start,
 * and while setOn is true each stay call raises their emission, keeps the sound looping and sends
 * damage upwards; quiet() undoes the effects. A flamedamage sends a fixed amount for each particle
 * hit, with no regard to time.
 */
#include "game/arsenal/damage_zones.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"

namespace rotline {
namespace {

std::vector<eng::Ref<eng::ParticleSystem>> emittersUnder(const eng::Ref<eng::Transform>& parent) {
    std::vector<eng::Ref<eng::ParticleSystem>> emitters;
    if (!parent) return emitters;
    for (eng::ParticleSystem* system : parent->object().getComponentsInChildren<eng::ParticleSystem>(true))
        emitters.emplace_back(system);
    return emitters;
}

}  // namespace

void triggerdamage::onStart() {
    // Without its particles a zone still hurts; it only shows nothing.
    if (!particles || !bloodparticles)
        eng::logWarn("triggerdamage: [" + object().path() + "] has no particle parents, it burns unseen");
    fire_ = emittersUnder(particles);
    blood_ = emittersUnder(bloodparticles);
    myAudioSource->stop();
}

void triggerdamage::setEmission(const Emitters& emitters, float rate) {
    for (const eng::Ref<eng::ParticleSystem>& system : emitters)
        if (system) system->emissionRate = rate;
}

void triggerdamage::onFrame() {
    // Others, such as the chainsaw, clear setOn directly, so the effects are stopped here even
    // when nothing touches the zone.
    if (!setOn) quiet();
}

void triggerdamage::quiet() {
    myAudioSource->stop();
    setEmission(fire_, 0);
    setEmission(blood_, 0);
}

void triggerdamage::onTriggerStay(eng::Collider& other) {
    if (!setOn) {
        quiet();
        return;
    }
    // Raises one set and leaves the other as it is, so flesh and wood inside together show both.
    setEmission(other.object().compareTag("flesh") ? blood_ : fire_, kEmission);
    if (!myAudioSource->isPlaying()) {
        myAudioSource->clip = impactsound;
        myAudioSource->loop = true;
        myAudioSource->volume = 1;
        myAudioSource->play();
    }
    // At 5 damage and a frame time of 0.02 s one call sends 0.1.
    other.object().sendMessageUpwards("Damage", damage * eng::Time::deltaTime(), eng::Receiver::Optional);
}

// One thing leaving quiets the zone even if others remain; their next stay call starts the effects
// again.
void triggerdamage::onTriggerExit(eng::Collider&) { quiet(); }

void flamedamage::onParticleHit(eng::SceneObject& hit) { hit.sendMessageUpwards("Damage", kDamage, eng::Receiver::Optional); }

}  // namespace rotline
