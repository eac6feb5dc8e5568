#pragma once
#include <set>
#include <string>

#include "engine/core/describe.h"
#include "engine/ui/text.h"

namespace rotline {

// A place to reach: walking into its trigger fades to the mission's cut-scene, fades
// back to play a minute later and shows the mission-complete banner. It does not end
// the level; the kill watchers do.
class MissionsCube : public eng::Component {
public:
    eng::Ref<eng::SceneObject> StartMission1;
    eng::Ref<eng::SceneObject> Mission1Complete;
    eng::Ref<eng::ui::Text> StartMissionText;
    eng::Ref<eng::ui::Text> Mission1CompText;
    eng::Ref<eng::SceneObject> Fading;
    eng::Ref<eng::SceneObject> fadeIn;
    eng::Ref<eng::SceneObject> FadeOut;
    eng::Ref<eng::SceneObject> m1anim;
    eng::Ref<eng::SceneObject> can;
    eng::Ref<eng::SceneObject> player;
    eng::Ref<eng::SceneObject> mcube;
    eng::Ref<eng::SceneObject> spotlight;

    void StartMissionActive();
    void StartMissionDeActive();
    void FadeOutf();
    void completeon();
    void FadeInf();
    void completeoff();
    void CompleteOne();
    void Complete1DeActive();

    // Whether the player has walked in (what the HUD and the built-in player go by).
    bool reached() const { return reached_; }

    void onStart() override;
    void onTriggerEnter(eng::Collider& other) override;

    static void describe(eng::Describe<MissionsCube>& d) {
        d.field("StartMission1", &MissionsCube::StartMission1)
            .field("Mission1Complete", &MissionsCube::Mission1Complete)
            .field("StartMissionText", &MissionsCube::StartMissionText)
            .field("Mission1CompText", &MissionsCube::Mission1CompText)
            .field("Fading", &MissionsCube::Fading)
            .field("fadeIn", &MissionsCube::fadeIn)
            .field("FadeOut", &MissionsCube::FadeOut)
            .field("m1anim", &MissionsCube::m1anim)
            .field("can", &MissionsCube::can)
            .field("player", &MissionsCube::player)
            .field("mcube", &MissionsCube::mcube)
            .field("spotlight", &MissionsCube::spotlight)
            .op("StartMissionActive", &MissionsCube::StartMissionActive)
            .op("StartMissionDeActive", &MissionsCube::StartMissionDeActive)
            .op("FadeOutf", &MissionsCube::FadeOutf)
            .op("completeon", &MissionsCube::completeon)
            .op("FadeInf", &MissionsCube::FadeInf)
            .op("completeoff", &MissionsCube::completeoff)
            .op("CompleteOne", &MissionsCube::CompleteOne)
            .op("Complete1DeActive", &MissionsCube::Complete1DeActive);
    }

private:
    // An unset reference skips its part of a step with one error line for the field;
    // the rest of the sequence runs.
    void setShown(const eng::Ref<eng::SceneObject>& target, const char* field, bool shown);
    void hideText(const eng::Ref<eng::ui::Text>& text, const char* field);
    bool present(bool set, const char* field);

    bool reached_ = false;
    std::set<std::string> reported_;
};

}  // namespace rotline
