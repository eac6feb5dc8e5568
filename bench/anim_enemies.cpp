// The animation step for a crowd: 200 enemies, each an animator of 5 states driving a
// rigid-part skeleton of 10 bones, some of them cross-fading between states.
#include <array>

#include "bench/figures.h"
#include "engine/anim/animator.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace {

// Parents come before their children, since anim200 builds the skeleton in this order and looks
// each parent up by its path. The clips name their tracks by the same paths.
constexpr std::array<const char*, 10> kBones = {"Hips",
                                                "Hips/Spine",
                                                "Hips/Spine/Head",
                                                "Hips/Spine/ArmL",
                                                "Hips/Spine/ArmL/HandL",
                                                "Hips/Spine/ArmR",
                                                "Hips/Spine/ArmR/HandR",
                                                "Hips/LegL",
                                                "Hips/LegL/FootL",
                                                "Hips/LegR"};

// Builds one looping clip with a rotation track for each bone and a position track for the hips.
// Key times are fractions of the length, and every curve ends on the value it began with, so the
// loop closes without a jump.
std::shared_ptr<const eng::Clip> swingClip(const std::string& name, float length, float swing) {
    auto clip = std::make_shared<eng::Clip>();
    clip->name = name;
    clip->length = length;
    clip->wrap = eng::WrapMode::Loop;
    for (std::size_t b = 0; b < kBones.size(); ++b) {
        eng::Track track{kBones[b], eng::TrackProperty::Rotation, {}};
        // The swing varies by bone in a cycle of three: with swing 10, Hips gets 10, Spine 20,
        // Head 30 and ArmL 10 again.
        const float a = swing * static_cast<float>(b % 3 + 1);
        track.curves[0] =
            eng::AnimationCurve::smooth({{0, 0}, {length * 0.25f, a}, {length * 0.5f, 0}, {length * 0.75f, -a}, {length, 0}});
        track.curves[1] = eng::AnimationCurve::smooth({{0, 0}, {length * 0.5f, a * 0.3f}, {length, 0}});
        track.curves[2] = eng::AnimationCurve::smooth({{0, 0}, {length, 0}});
        clip->tracks.push_back(std::move(track));
    }
    eng::Track hips{"Hips", eng::TrackProperty::Position, {}};
    hips.curves[1] = eng::AnimationCurve::smooth({{0, 1}, {length * 0.5f, 1.05f}, {length, 1}});
    clip->tracks.push_back(std::move(hips));
    return clip;
}

std::shared_ptr<const eng::Controller> enemyController() {
    auto c = std::make_shared<eng::Controller>();
    c->name = "bench";
    c->parameters = {{"next", eng::ParameterKind::Trigger}};
    const char* names[] = {"idle", "walk", "attack", "hit", "die"};
    // Lengths run from 0.8 to 2.0 and swings from 10 to 30, so no two states share a clip.
    for (int i = 0; i < 5; ++i) c->states.push_back({names[i], swingClip(names[i], 0.8f + 0.3f * i, 10.0f + 5 * i), 1});
    // A ring of states, each left on the trigger with a short blend.
    for (int i = 0; i < 5; ++i) {
        eng::Transition t;
        t.from = names[i];
        // The remainder closes the ring: after "die" comes "idle", so the trigger always has
        // somewhere to lead.
        t.to = names[(i + 1) % 5];
        t.conditions.push_back({"next", eng::Condition::Test::IsTrue, 0});
        t.blend = 0.2f;
        c->transitions.push_back(std::move(t));
    }
    return c;
}

void anim200(benchmark::State& state) {
    eng::World world;
    world.clock().setDeterministic(0.02);
    world.addScene(std::make_unique<eng::Scene>("Bench"));
    auto controller = enemyController();
    std::vector<eng::Animator*> animators;
    for (int e = 0; e < 200; ++e) {
        eng::SceneObject& root = world.createObject("Enemy");
        for (const char* path : kBones) {
            std::string p = path;
            auto slash = p.rfind('/');
            // For "Hips/Spine/ArmL/HandL" this finds "Hips/Spine/ArmL" and creates HandL under it.
            // The result of find is used unchecked, which holds only while kBones lists parents
            // first.
            eng::Transform* parent = slash == std::string::npos ? &root.transform() : &root.find(p.substr(0, slash))->transform();
            world.createObject(slash == std::string::npos ? p : p.substr(slash + 1), parent);
        }
        eng::Animator& a = root.addComponent<eng::Animator>();
        a.useController(controller);
        animators.push_back(&a);
    }
    eng::Animations& animations = world.service<eng::Animations>();
    // One whole step before the timing starts keeps first-frame work out of the figure.
    world.step();
    // Frame 7 triggers enemies 7, 57, 107 and 157, so each enemy has its turn every 50 frames, one
    // second at 0.02. A blend of 0.2 lasts ten frames, and four new ones a frame make about 40 of
    // 200 blending.
    int frame = 0;
    for (auto _ : state) {
        // Each enemy changes state about once a second (walk, attack, hit), so a fifth are blending.
        for (int i = frame % 50; i < 200; i += 50) animators[i]->setTrigger("next");
        ++frame;
        world.clock().beginFrame(0);
        // Called directly in place of world.step(), so the figure holds the animation work and not
        // the rest of a frame.
        animations.beforeFrame();
    }
}

}  // namespace

FIGURE(anim200, benchmark::kMillisecond);
