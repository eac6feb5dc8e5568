/*
 * Owns the scenes, drives the component hooks and frees queued objects at a fixed point of the
 * frame. Activation creates, registers and enables components; registration puts them on rosters,
 * and step() walks those rosters in turn: physics steps, starts, frame, sequences, delayed calls,
 * late frame. Hooks may change the tree while it is being walked, so destruction is queued, loops
 * use indices or snapshots, and forgotten components leave null slots that step() removes near its
 * end. An object needs its scene set before its activation is refreshed.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/describe.h"
#include "engine/core/guard.h"
#include "engine/core/roster.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace eng {

namespace {
World* currentWorld = nullptr;
constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";
}  // namespace

// The first four rosters follow the hooks a type has; the last three are for components with a
// start, a sequence or a delayed call pending.
struct World::Passes {
    Roster physicsStep{1}, frame{2}, lateFrame{4}, drawOverlay{8};
    Roster starting{16}, sequenced{32}, invoking{64};
};

// Remembers the world that was current, so worlds can nest and the destructor can hand back both
// the world and its log.
World::World() : passes_(std::make_unique<Passes>()), previous_(currentWorld) {
    currentWorld = this;
    Log::setCurrent(&log_);
    log_.setClock([this] { return clock_.time(); });
}

World::~World() {
    // Scenes go first, with their hooks, while every service they may call still exists.
    while (!scenes_.empty()) unloadScene(*scenes_.back());
    // Cleared while this world is still current, so services can reach it as they shut down.
    services_.clear();
    currentWorld = previous_;
    Log::setCurrent(previous_ ? &previous_->log_ : nullptr);
}

World& World::current() {
    if (!currentWorld) throw std::logic_error("no world is running");
    return *currentWorld;
}

bool World::exists() { return currentWorld != nullptr; }

Random& Random::current() { return World::current().random(); }

// ---- scenes -------------------------------------------------------------------------

Scene& World::addScene(std::unique_ptr<Scene> scene) {
    Scene& s = *scene;
    s.world_ = this;
    scenes_.push_back(std::move(scene));
    if (!active_ || active_ == persistent_) active_ = &s;
    // Hooks may move roots away (objects kept across loads), so walk a snapshot.
    std::vector<Ref<SceneObject>> roots;
    // All roots are attached before the first one is activated, so hooks of an early root already
    // find the later ones in the scene.
    for (auto& root : s.roots_) {
        attachTree(*root, &s);
        roots.emplace_back(root.get());
    }
    for (auto& root : roots)
        if (root) refreshActivation(*root);
    return s;
}

void World::unloadScene(Scene& scene) {
    for (auto& root : scene.roots_) retireTree(*root);
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
    if (active_ == &scene) active_ = nullptr;
    if (persistent_ == &scene) persistent_ = nullptr;
    if (it != scenes_.end()) {
        // Taken out of the list before it is freed, so nothing run by the destructors finds a
        // half-freed scene there.
        std::unique_ptr<Scene> doomed = std::move(*it);
        scenes_.erase(it);
        doomed.reset();
    }
    if (!active_) {
        // The loop runs on to the end, so the last scene in the list wins; with only the
        // persistent scene left, active_ stays null.
        for (auto& s : scenes_)
            if (s.get() != persistent_) active_ = s.get();
    }
}

Scene& World::persistentScene() {
    if (!persistent_) {
        auto scene = std::make_unique<Scene>(kPersistentSceneName);
        Scene* keepActive = active_;
        persistent_ = &addScene(std::move(scene));
        active_ = keepActive ? keepActive : persistent_;
    }
    return *persistent_;
}

Scene* World::findScene(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

SceneObject* World::find(std::string_view path) const {
    if (active_)
        if (SceneObject* o = active_->find(path)) return o;
    for (auto& s : scenes_)
        if (s.get() != active_)
            if (SceneObject* o = s->find(path)) return o;
    return nullptr;
}

SceneObject& World::createObject(std::string name, Transform* parent) {
    auto object = std::make_unique<SceneObject>(std::move(name));
    SceneObject& ref = *object;
    if (parent) {
        ref.transform().parent_ = parent;
        parent->children_.push_back(std::move(object));
        attachTree(ref, parent->object().scene_);
        refreshActivation(ref);
        return ref;
    }
    Scene* scene = active_ ? active_ : &persistentScene();
    return scene->addRoot(std::move(object));
}

// Moves the whole tree under the object's root, not just the object. Objects already there or
// outside any scene are left alone.
void World::keepAcrossLoads(SceneObject& object) {
    SceneObject& root = object.transform().root().object();
    Scene& target = persistentScene();
    if (root.scene_ == &target || !root.scene_) return;
    std::unique_ptr<SceneObject> owned = root.scene_->releaseRoot(root);
    target.roots_.push_back(std::move(owned));
    attachTree(root, &target);
}

void World::attachTree(SceneObject& object, Scene* scene) {
    object.scene_ = scene;
    ++traffic_.changed;
    for (auto& child : object.transform().children_) attachTree(*child, scene);
}

// ---- activation ---------------------------------------------------------------------

void World::refreshActivation(SceneObject& object) {
    Transform* parent = object.transform().parent();
    bool parentActive = parent ? parent->object().activeInHierarchy_ : object.scene_ != nullptr;
    // Active means switched on itself, under an active parent or at a scene root, in a scene and
    // not being destroyed.
    bool active = object.activeSelf_ && parentActive && object.scene_ && !object.destroying_;
    // The children depend on this flag, so no change here means none below.
    if (active == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = active;
    ++traffic_.changed;
    // By index, and with the size read again each time, because a hook may add components.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (active) activateComponent(c);
        else deactivateComponent(c);
    }
    std::vector<SceneObject*> children;
    for (auto& child : object.transform().children_) children.push_back(child.get());
    for (SceneObject* child : children) refreshActivation(*child);
}

void World::activateComponent(Component& c) {
    // Checked again for each component, since a hook of an earlier one may have switched the
    // object off.
    if (!c.object_->activeInHierarchy_ || c.destroying_) return;
    if (&c == &c.object_->transform()) return;
    if (!c.created_) {
        // Set before the hook, so a nested activation cannot send onCreate twice.
        c.created_ = true;
        registerComponent(c);
        guard(&c, "onCreate", [&] { c.onCreate(); });
    }
    // onCreate may have disabled the component or its object, so both are tested afresh.
    if (c.enabled_ && !c.live_ && c.object_->activeInHierarchy_) {
        c.live_ = true;
        becameLive(c);
        guard(&c, "onEnable", [&] { c.onEnable(); });
    }
}

void World::deactivateComponent(Component& c) {
    // Sequences stop even on a component that was not live; onDisable goes only to one that was.
    c.stopAllSequences();
    if (c.live_) {
        c.live_ = false;
        guard(&c, "onDisable", [&] { c.onDisable(); });
    }
}

void World::registerComponent(Component& c) {
    c.world_ = this;
    c.worldIndex_ = components_.size();
    components_.push_back(&c);
    const unsigned hooks = c.type_ ? c.type_->hooks : kEveryHook;
    if (hooks & kPhysicsStepHook) passes_->physicsStep.join(c);
    if (hooks & kFrameHook) passes_->frame.join(c);
    if (hooks & kLateFrameHook) passes_->lateFrame.join(c);
    if (hooks & kDrawOverlayHook) passes_->drawOverlay.join(c);
    if (!c.delayedCalls_.empty()) passes_->invoking.join(c);
}

void World::forgetComponent(Component& c) {
    if (c.worldIndex_ < components_.size() && components_[c.worldIndex_] == &c) {
        // The slot is emptied, not erased, so the indices of other components hold until step()
        // compacts the list.
        components_[c.worldIndex_] = nullptr;
        ++tombstones_;
        Passes& p = *passes_;
        for (Roster* roster : {&p.physicsStep, &p.frame, &p.lateFrame, &p.drawOverlay, &p.starting, &p.sequenced, &p.invoking})
            roster->leave(c);
    }
    c.world_ = nullptr;
}

void World::becameLive(Component& c) {
    // Enabling a component again does not repeat onStart.
    if (!c.started_) passes_->starting.join(c);
}

void World::gotSequence(Component& c) { passes_->sequenced.join(c); }

void World::gotDelayedCall(Component& c) { passes_->invoking.join(c); }

// ---- destruction --------------------------------------------------------------------

void World::destroy(SceneObject& object, float delay) {
    // Due times run on game time, so a time scale of 0 or a suspended world holds them back. A
    // negative delay counts as none.
    pendingDestroys_.push_back({Ref<Object>(&object), clock_.time() + std::max(0.0f, delay)});
}

void World::destroy(Component& component, float delay) {
    if (&component == &component.object().transform()) {
        logError(component.object().name + ": a transform cannot be removed; destroy its object instead");
        return;
    }
    pendingDestroys_.push_back({Ref<Object>(&component), clock_.time() + std::max(0.0f, delay)});
}

void World::destroyPending() {
    // Hooks run during destruction may destroy more; keep going until nothing is due.
    for (;;) {
        std::vector<Ref<Object>> due;
        double now = clock_.time();
        // Targets still alive and not yet due move to the front; due ones and those already freed
        // go behind. The order inside a batch is not kept.
        auto keep = std::partition(pendingDestroys_.begin(), pendingDestroys_.end(),
                                   [&](const PendingDestroy& p) { return p.target && p.due > now + 1e-9; });
        for (auto it = keep; it != pendingDestroys_.end(); ++it) due.push_back(it->target);
        // Erased before hooks run, as they may append to this list.
        pendingDestroys_.erase(keep, pendingDestroys_.end());
        if (due.empty()) break;
        for (auto& target : due) {
            Object* o = target.get();
            // An earlier target in this batch may have owned this one.
            if (!o) continue;
            if (auto* object = dynamic_cast<SceneObject*>(o)) destroyObjectNow(*object);
            else if (auto* component = dynamic_cast<Component*>(o)) destroyComponentNow(*component);
        }
    }
}

// Sends onDisable and onDestroy through a tree that is about to be freed.
void World::retireTree(SceneObject& object) {
    if (object.destroying_) return;
    // Set first, so the refresh sees the tree as inactive and sends onDisable throughout before
    // any onDestroy.
    object.destroying_ = true;
    refreshActivation(object);
    std::vector<SceneObject*> stack{&object};
    std::vector<SceneObject*> order;
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->destroying_ = true;
        ++traffic_.changed;
        order.push_back(o);
        // Pushed in reverse so they pop in order: A with children B and C, and D under B, gives A,
        // B, D, C.
        for (auto it = o->transform().children_.rbegin(); it != o->transform().children_.rend(); ++it) stack.push_back(it->get());
    }
    for (SceneObject* o : order) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            c.destroying_ = true;
            deactivateComponent(c);
            // A component that never got onCreate gets no onDestroy.
            if (c.created_) guard(&c, "onDestroy", [&] { c.onDestroy(); });
        }
    }
}

void World::destroyObjectNow(SceneObject& object) {
    // Hooks run while the tree is still linked in place; only then is it unlinked and freed.
    retireTree(object);
    if (Transform* parent = object.transform().parent()) {
        auto& siblings = parent->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == &object; });
        if (it != siblings.end()) {
            std::unique_ptr<SceneObject> doomed = std::move(*it);
            siblings.erase(it);
        }
    } else if (object.scene_) {
        object.scene_->releaseRoot(object).reset();
    }
}

void World::destroyComponentNow(Component& component) {
    if (component.destroying_) return;
    component.destroying_ = true;
    deactivateComponent(component);
    if (component.created_) guard(&component, "onDestroy", [&] { component.onDestroy(); });
    auto& list = component.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
    }
}

// ---- the frame ----------------------------------------------------------------------

void World::bringToFront(SceneObject& object) { front_ = Ref<SceneObject>(&object); }

bool World::suspended() const { return front_.get() != nullptr; }

// While standing still, only the tree that holds the front object runs. If that object is gone,
// everything runs again.
bool World::runsNow(const Component& c) const {
    const SceneObject* front = front_.get();
    return !standingStill_ || !front || &c.object_->transform().root() == &front->transform().root();
}

template <class F>
void World::forEachStarted(Roster& roster, const char* hook, F&& call) {
    roster.visit(components_.size(), [&](Component& c) {
        // Tested at the moment of the call, so a component disabled by an earlier hook in the pass
        // is skipped.
        if (c.live_ && c.started_ && runsNow(c)) guard(&c, hook, [&] { call(c); });
    });
}

// Comes after the physics steps, so a new component can get onStart and onFrame in the same frame,
// but onPhysicsStep in the next one at the earliest.
void World::runStarts() {
    passes_->starting.visit(components_.size(), [&](Component& c) {
        if (c.live_ && !c.started_ && runsNow(c)) {
            c.started_ = true;
            guard(&c, "onStart", [&] { c.onStart(); });
        }
    });
}

void World::tidyPasses(bool renumbered) {
    Passes& p = *passes_;
    for (Roster* roster : {&p.physicsStep, &p.frame, &p.lateFrame, &p.drawOverlay})
        if (renumbered || roster->hasGaps()) roster->tidy(renumbered, [](Component&) { return true; });
    // A component switched off before its start drops out here and joins again when it becomes
    // live.
    p.starting.tidy(renumbered, [](Component& c) { return c.live_ && !c.started_; });
    p.sequenced.tidy(renumbered, [](Component& c) { return !c.sequences_.empty(); });
    p.invoking.tidy(renumbered, [](Component& c) { return !c.delayedCalls_.empty(); });
}

// Services are walked by index: a hook may create another service, growing the list.
void World::step() {
    auto now = std::chrono::steady_clock::now();
    double measured = firstFrame_ ? 0.0 : std::chrono::duration<double>(now - lastFrame_).count();
    // There is no earlier frame to measure from, so a sixtieth of a second is assumed.
    if (firstFrame_ && !clock_.deterministic()) measured = 1.0 / 60.0;
    firstFrame_ = false;
    lastFrame_ = now;
    traffic_ = {};
    // The frame that brings an object to the front ends as it began; the next stands still.
    standingStill_ = suspended();
    clock_.beginFrame(measured, standingStill_);

    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].second->beforeFrame();

    while (clock_.takeFixedStep()) {
        forEachStarted(passes_->physicsStep, "onPhysicsStep", [](Component& c) { c.onPhysicsStep(); });
        for (std::size_t i = 0; i < services_.size(); ++i) services_[i].second->physicsStep(clock_.fixedDeltaTime());
    }
    clock_.endFixedSteps();

    runStarts();
    forEachStarted(passes_->frame, "onFrame", [](Component& c) { c.onFrame(); });

    passes_->sequenced.visit(components_.size(), [&](Component& c) {
        if (!c.sequences_.empty() && c.object_->activeInHierarchy_ && runsNow(c)) c.resumeSequences();
    });
    passes_->invoking.visit(components_.size(), [&](Component& c) {
        if (!c.delayedCalls_.empty() && runsNow(c)) c.runDueCalls();
    });

    forEachStarted(passes_->lateFrame, "onLateFrame", [](Component& c) { c.onLateFrame(); });
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].second->afterLateFrame();
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].second->render();

    // Comes after rendering, so objects destroyed during the frame still exist while the services
    // render.
    destroyPending();
    const bool renumbered = tombstones_ > 0;
    if (renumbered) {
        std::erase(components_, nullptr);
        // forgetComponent() finds slots by worldIndex_, so the indices must follow the compacted
        // list.
        for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->worldIndex_ = i;
        tombstones_ = 0;
    }
    tidyPasses(renumbered);
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].second->endOfFrame();
    lastTraffic_ = traffic_;
}

void World::runFrames(std::uint64_t frames) {
    for (std::uint64_t i = 0; i < frames; ++i) step();
}

void World::runSeconds(double seconds) {
    // Real time, so it also ends while game time stands still. The slack avoids an extra frame
    // when rounding leaves the sum just short, as with five frames of 0.02 for 0.1.
    double end = clock_.realTime() + seconds - 1e-9;
    while (clock_.realTime() < end) step();
}

void World::forEachLive(const std::function<void(Component&)>& fn) {
    // The size is taken once, so components added by fn are not visited.
    for (std::size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c && c->live_) fn(*c);
    }
}

void World::drawOverlays(Overlay& overlay) {
    passes_->drawOverlay.visit(components_.size(), [&](Component& c) {
        // Neither started_ nor the front object matters here, so overlays keep drawing in a
        // suspended world.
        if (c.live_) guard(&c, "onDrawOverlay", [&] { c.onDrawOverlay(overlay); });
    });
}

std::size_t World::liveComponentCount() const {
    return static_cast<std::size_t>(
        std::count_if(components_.begin(), components_.end(), [](Component* c) { return c && c->live_; }));
}

void World::notifySceneLoaded(Scene& scene) {
    // Reset before services hear of the scene, so they read a level time of 0.
    clock_.resetLevelTime();
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].second->sceneLoaded(scene);
}

}  // namespace eng
