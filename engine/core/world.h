#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace eng {

class Component;
class Overlay;
class Scene;
class SceneObject;
class Roster;
class Transform;
class World;

// An engine module that takes part in the frame (input, physics, tweens, drawing,
// scene switching). Hooks run in the order services were first asked for.
class Service {
public:
    virtual ~Service() = default;
    virtual void beforeFrame() {}       // input sampled
    virtual void physicsStep(float) {}  // after onPhysicsStep: simulate, report contacts
    virtual void afterLateFrame() {}    // tweens
    virtual void render() {}            // drawing and the overlay
    virtual void endOfFrame() {}        // after pending destroys: scene switches
    virtual void sceneLoaded(Scene&) {}
};

// Runs the frame: input sampled → fixed steps (onPhysicsStep, physics, contacts) →
// onStart of new components → onFrame → sequences → delayed calls → onLateFrame →
// tweens → render → end of frame (pending destroys, then a pending scene switch).
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& current();
    static bool exists();

    Clock& clock() { return clock_; }
    Log& log() { return log_; }
    Random& random() { return random_; }

    // Scenes
    Scene& addScene(std::unique_ptr<Scene> scene);
    void unloadScene(Scene& scene);
    Scene* activeScene() const { return active_; }
    void setActiveScene(Scene& scene) { active_ = &scene; }
    Scene& persistentScene();
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene* findScene(std::string_view name) const;
    // "/Canvas/Play" searched in every loaded scene, active scene first.
    SceneObject* find(std::string_view path) const;

    // A new root object in the active scene (or under `parent`).
    SceneObject& createObject(std::string name, Transform* parent = nullptr);
    // Deferred to the end of the frame, or `delay` seconds of scaled time later.
    void destroy(SceneObject& object, float delay = 0);
    void destroy(Component& component, float delay = 0);
    // The object's root moves to the scene that survives loads.
    void keepAcrossLoads(SceneObject& object);

    // While an object is in front, the world beneath it stands still, as a phone app does
    // behind a full-screen ad: no fixed steps, no scaled time, and only the object's own
    // tree runs its hooks. Real time goes on. Ends when the object is destroyed.
    void bringToFront(SceneObject& object);
    bool suspended() const;

    // Frames
    void step();
    void runFrames(std::uint64_t frames);
    void runSeconds(double seconds);  // of real (unscaled) clock time

    // What a frame did to the scenes' objects: how many its searches walked through
    // (components looked for down a tree, messages broadcast down one) and how many it
    // created, switched on or off, or destroyed. Play that walks a level of thousands of
    // objects each frame for what it could keep shows here.
    struct ObjectTraffic {
        std::size_t walked = 0;
        std::size_t changed = 0;
    };
    const ObjectTraffic& lastFrameTraffic() const { return lastTraffic_; }
    void forEachLive(const std::function<void(Component&)>& fn);
    // onDrawOverlay of every enabled component whose class draws, in order of creation.
    void drawOverlays(Overlay& overlay);
    std::size_t liveComponentCount() const;

    template <class S>
    S& service() {
        for (auto& [type, s] : services_)
            if (type == typeid(S)) return static_cast<S&>(*s);
        auto owned = std::make_unique<S>(*this);
        S& ref = *owned;
        services_.emplace_back(typeid(S), std::move(owned));
        return ref;
    }
    template <class S>
    S* findService() const {
        for (auto& [type, s] : services_)
            if (type == typeid(S)) return static_cast<S*>(s.get());
        return nullptr;
    }
    void notifySceneLoaded(Scene& scene);

private:
    friend class Component;
    friend class SceneObject;
    friend class Transform;
    friend class Scene;

    struct PendingDestroy {
        Ref<Object> target;
        double due;
    };
    struct Passes;  // who each of the frame's passes visits

    void refreshActivation(SceneObject& object);
    void activateComponent(Component& c);
    void deactivateComponent(Component& c);
    void attachTree(SceneObject& object, Scene* scene);
    void registerComponent(Component& c);
    void forgetComponent(Component& c);
    // For Component: it became enabled, started a sequence, or asked for a delayed call.
    void becameLive(Component& c);
    void gotSequence(Component& c);
    void gotDelayedCall(Component& c);
    void destroyPending();
    void destroyObjectNow(SceneObject& object);
    void destroyComponentNow(Component& component);
    void retireTree(SceneObject& object);

    bool runsNow(const Component& c) const;
    template <class F>
    void forEachStarted(Roster& roster, const char* hook, F&& call);
    void runStarts();
    void tidyPasses(bool renumbered);

    ObjectTraffic traffic_, lastTraffic_;
    Clock clock_;
    Log log_;
    Random random_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* persistent_ = nullptr;
    Ref<SceneObject> front_;
    bool standingStill_ = false;          // this frame
    std::vector<Component*> components_;  // creation order; null where one has gone
    std::size_t tombstones_ = 0;
    std::unique_ptr<Passes> passes_;
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<std::pair<std::type_index, std::unique_ptr<Service>>> services_;
    std::chrono::steady_clock::time_point lastFrame_;
    bool firstFrame_ = true;
    World* previous_ = nullptr;
};

}  // namespace eng
