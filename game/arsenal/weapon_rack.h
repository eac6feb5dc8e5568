#pragma once
#include <string>
#include <vector>

#include "engine/core/describe.h"

namespace rotline {

class weaponselector;

// A rack of the weapon range holding one weapon of the player's rig: it shows that
// weapon's model, and a player standing at it who presses "Action" takes the weapon into
// the selector for this visit, owned or not. The rack is then empty.
class WeaponRack : public eng::Component {
public:
    int weaponNumber = 0;               // the rig's slot
    eng::Ref<eng::Transform> mount;     // where the model lies, barrel along its forward
    std::vector<std::string> leaveOut;  // names of the model's objects not shown: the hands
    eng::Ref<eng::SceneObject> player;  // the object named "playerController" unless set
    bool taken = false;

    void onStart() override;
    void onFrame() override;
    void onTriggerStay(eng::Collider& other) override;

    static void describe(eng::Describe<WeaponRack>& d) {
        d.field("weaponNumber", &WeaponRack::weaponNumber)
            .field("mount", &WeaponRack::mount)
            .field("leaveOut", &WeaponRack::leaveOut)
            .field("player", &WeaponRack::player)
            .field("taken", &WeaponRack::taken);
    }

private:
    void showModel(const eng::SceneObject& weapon);

    eng::Ref<weaponselector> selector_;
    eng::Ref<eng::SceneObject> shown_;  // the copy of the model on the mount
    double playerStayedAt_ = -1;
};

}  // namespace rotline
