#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/core/value.h"

namespace eng {

class SceneObject;
class Transform;
class World;
struct TypeInfo;
class Collider;
struct Contact;
struct ControllerHit;
class Overlay;

// A piece of behaviour on a scene object. The engine calls the hooks (see World for
// the frame order); every call runs in a guard so one failing hook never stops the frame.
class Component : public Object {
public:
    Component();
    ~Component() override;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    const std::string& name() const;
    const TypeInfo& type() const { return *type_; }
    std::string describeForLog() const override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onLateFrame() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onContact(const Contact&) {}
    virtual void onControllerHit(const ControllerHit&) {}
    virtual void onParticleHit(SceneObject&) {}
    virtual void onDrawOverlay(Overlay&) {}
    virtual void onDestroy() {}

    // Timed sequences: run at once up to the first co_await, then after each frame's onFrame.
    SequenceId startSequence(Sequence sequence);
    void stopSequence(SequenceId id);
    void stopAllSequences();
    std::size_t runningSequences() const;

    // Delayed calls of this component's own operations, by name, on scaled time.
    void invoke(std::string_view op, float delay);
    void invokeRepeating(std::string_view op, float delay, float rate);
    void cancelInvoke();
    void cancelInvoke(std::string_view op);
    bool isInvoking(std::string_view op) const;

    template <class T>
    T* getComponent() const;

    void sendMessage(std::string_view op, const Value& arg = {}, Receiver receiver = Receiver::Required) const;

private:
    friend class SceneObject;
    friend class World;
    friend class Registry;
    friend class Roster;

    struct RunningSequence {
        SequenceId id;
        Sequence sequence;
        bool stopped = false;
    };
    struct DelayedCall {
        std::string op;
        double due;
        float rate;  // 0 for a single call
        std::uint64_t scheduledFrame;
    };

    void resumeSequences();
    void runDueCalls();
    bool hasPendingWork() const { return !sequences_.empty() || !delayedCalls_.empty(); }

    SceneObject* object_ = nullptr;
    World* world_ = nullptr;
    const TypeInfo* type_ = nullptr;
    std::size_t worldIndex_ = 0;
    std::uint8_t rosters_ = 0;  // the world's rosters this one is on, by bit
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;  // onEnable delivered, onDisable not yet
    bool destroying_ = false;
    int resuming_ = 0;
    SequenceId nextSequenceId_ = 1;
    std::vector<std::unique_ptr<RunningSequence>> sequences_;
    std::vector<DelayedCall> delayedCalls_;
};

}  // namespace eng

#include "engine/core/scene_object.h"

template <class T>
T* eng::Component::getComponent() const {
    return object().getComponent<T>();
}
