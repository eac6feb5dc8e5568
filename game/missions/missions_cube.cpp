/*
 * Plays the mission's start banner and its cut-scene as timed steps: onStart and onTriggerEnter
 * queue methods by name through invoke, and those methods switch scene objects and texts on or
 * off. No step waits for another, so their order rests on the delays alone. The switching goes
 * through setShown and hideText, which first ask present whether the reference is set.
 */
#include "game/missions/missions_cube.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

namespace rotline {

void MissionsCube::onStart() {
    setShown(Fading, "Fading", true);
    invoke("StartMissionActive", 4);
    invoke("StartMissionDeActive", 6);
}

// Every entry schedules the whole sequence, so an early second entry overlaps the first.
void MissionsCube::onTriggerEnter(eng::Collider& other) {
    if (!other.object().compareTag("Player")) return;
    // Set on entry rather than at the end of the sequence and never cleared, so ObjectiveLine
    // drops its reach line while the cut-scene is still to come.
    reached_ = true;
    setShown(fadeIn, "fadeIn", true);
    // Delays count from the entry, not from the previous step: the cut-scene stands from 7 to 63,
    // and fadeIn returns at 57, 6 ahead of the swap back.
    invoke("FadeOutf", 7);
    invoke("completeon", 7);
    invoke("FadeInf", 57);
    invoke("completeoff", 63);
    invoke("FadeOutf", 63);
    invoke("CompleteOne", 65);
    invoke("Complete1DeActive", 67);
}

void MissionsCube::StartMissionActive() { setShown(StartMission1, "StartMission1", true); }
void MissionsCube::StartMissionDeActive() { hideText(StartMissionText, "StartMissionText"); }

void MissionsCube::FadeOutf() {
    setShown(FadeOut, "FadeOut", true);
    setShown(fadeIn, "fadeIn", false);
}

void MissionsCube::completeon() {
    setShown(m1anim, "m1anim", true);
    setShown(can, "can", false);
    setShown(player, "player", false);
    setShown(mcube, "mcube", false);
    setShown(spotlight, "spotlight", false);
}

void MissionsCube::FadeInf() {
    setShown(fadeIn, "fadeIn", true);
    setShown(FadeOut, "FadeOut", false);
}

// The marker and its light stay gone: the place has been reached.
void MissionsCube::completeoff() {
    setShown(m1anim, "m1anim", false);
    setShown(can, "can", true);
    setShown(player, "player", true);
}

void MissionsCube::CompleteOne() { setShown(Mission1Complete, "Mission1Complete", true); }
void MissionsCube::Complete1DeActive() { hideText(Mission1CompText, "Mission1CompText"); }

void MissionsCube::setShown(const eng::Ref<eng::SceneObject>& target, const char* field, bool shown) {
    if (present(static_cast<bool>(target), field)) target->setActive(shown);
}

void MissionsCube::hideText(const eng::Ref<eng::ui::Text>& text, const char* field) {
    if (present(static_cast<bool>(text), field)) text->setEnabled(false);
}

bool MissionsCube::present(bool set, const char* field) {
    // A set reference stops at the first test and is never inserted; for an unset one, insert
    // succeeds only the first time, which keeps the log to one line per field.
    if (!set && reported_.insert(field).second)
        eng::logError("missions: " + object().name + "#MissionsCube has no " + field + "; that part of the mission is skipped");
    return set;
}

}  // namespace rotline
