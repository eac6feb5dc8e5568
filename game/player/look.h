#pragma once
#include "engine/core/describe.h"

namespace rotline {

// What both look components share: the sensitivity of the moment, the eased turn
// towards a target, and the Escape toggle that frees the cursor.
class LookBase : public eng::Component {
public:
    float aimSens = 2;
    float normalSens = 6;
    float smoothFactor = 2;
    bool stop = false;

    void onStart() override;
    // Degrees turned per unit of this look's axis: its own speed for the moment, scaled
    // by the player's sensitivity option (and turned round for an inverted vertical look).
    float turnPerUnit(bool aiming) const;

protected:
    // The option scaling this look's speed while not aiming, and whether it may be inverted.
    virtual const char* sensitivityOption() const = 0;
    virtual bool invertible() const { return false; }
    float sensitivity() const;
    void turnTowards(eng::Quat target);
    void toggleCursorOnEscape();

    template <class C>
    static void describeLook(eng::Describe<C>& d) {
        d.field("aimSens", &LookBase::aimSens)
            .field("normalSens", &LookBase::normalSens)
            .field("smoothFactor", &LookBase::smoothFactor)
            .field("stop", &LookBase::stop);
    }

    eng::Quat startRotation;
};

// Turns the player's body about the vertical axis; on a ladder it faces the ladder.
class playerrotate : public LookBase {
public:
    float minimumX = -360;
    float maximumX = 360;
    float rotationX = 0;
    bool climbing = false;
    eng::Vec3 ladderforward;

    void onFrame() override;

    static void describe(eng::Describe<playerrotate>& d) {
        describeLook(d);
        d.field("minimumX", &playerrotate::minimumX)
            .field("maximumX", &playerrotate::maximumX)
            .field("rotationX", &playerrotate::rotationX)
            .field("climbing", &playerrotate::climbing)
            .field("ladderforward", &playerrotate::ladderforward);
    }

protected:
    const char* sensitivityOption() const override { return "opt.lookSensitivityX"; }
};

// Tilts the view up and down, with a faint idle sway, and takes the weapons' kick.
class camerarotate : public LookBase {
public:
    float minimumY = -70;
    float maximumY = 70;
    float rotationY = 0;

    void onStart() override;
    void onFrame() override;
    void dorecoil(float recoil);

    static void describe(eng::Describe<camerarotate>& d) {
        describeLook(d);
        d.field("minimumY", &camerarotate::minimumY)
            .field("maximumY", &camerarotate::maximumY)
            .field("rotationY", &camerarotate::rotationY)
            .op("dorecoil", &camerarotate::dorecoil);
    }

protected:
    const char* sensitivityOption() const override { return "opt.lookSensitivityY"; }
    bool invertible() const override { return true; }
};

}  // namespace rotline
