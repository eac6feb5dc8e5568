// The crowd's level of detail: a crowd sent after a player far off behind its back, with
// the agents out of sight stepping every few frames, against the same crowd stepping
// every frame.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/detail_focus.h"
#include "nav_test.h"

using eng::Vec3;

namespace {

constexpr int kAgents = 40;
constexpr float kRadius = 0.5f;
constexpr float kReached = 7;   // metres from the player, flat: the crowd packs round it
constexpr float kCrate = 1.5f;  // half of a crate's side

const Vec3 kCrates[] = {{-6, 1, -14}, {4, 1, -18}, {12, 1, -10}, {-14, 1, -24}};

std::string chaseLevel() {
    std::string crates;
    for (Vec3 c : kCrates)
        crates += R"(, { "name": "Crate", "layer": 8, "position": [)" + std::to_string(c.x) + ", 1, " + std::to_string(c.z) +
                  R"(], "components": [ { "type": "BoxCollider", "size": [3, 2, 3] } ] })";
    return R"({ "objects": [ { "name": "Level", "components": [ { "type": "NavMeshSurface", "obstacleLayers": [8] } ],
        "children": [ { "name": "Floor", "position": [0, -0.5, 0],
            "components": [ { "type": "BoxCollider", "size": [120, 1, 120] } ] })" +
           crates + " ] } ] }";
}

float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct Chase {
    std::vector<float> arrivals;  // seconds until each agent first came within kReached
    float closest = 1e9f;         // of two agents still far off, centre to centre, at any frame
    int throughCrates = 0, offMesh = 0;
    std::uint64_t stepsToFirstArrival = 0;  // agent updates the crowd made until then
};

// The player stands at the origin looking along +z; the crowd starts 25 to 45 m behind it.
Chase chase(bool detail) {
    testing_support::TempDir content;
    testing_support::TestWorld t;
    t.world().service<eng::ContentFolder>().dir = content.path();
    std::filesystem::create_directories(content.path() / "scenes");
    std::ofstream(content.path() / "scenes/Yard.json") << chaseLevel();
    EXPECT_TRUE(eng::Scenes::loadNow("Yard"));
    eng::Navigation& nav = t.world().service<eng::Navigation>();
    std::vector<eng::NavMeshAgent*> crowd;
    eng::Random placing(5);
    for (int i = 0; i < kAgents; ++i) {
        eng::SceneObject& o = t.object("Walker");
        o.setActive(false);
        o.transform().setPosition({placing.range(-20.f, 20.f), 0, placing.range(-45.f, -25.f)});
        auto& a = o.addComponent<eng::NavMeshAgent>();
        a.radius = kRadius;
        a.speed = 3.5f;
        a.stoppingDistance = 1.5f;
        o.setActive(true);
        crowd.push_back(&a);
    }
    t.frames(1);
    for (auto* a : crowd) a->setDestination({0, 0, 0});
    Chase result;
    result.arrivals.assign(kAgents, 0);
    for (int frame = 1; frame <= 1500; ++frame) {
        if (detail) t.world().service<eng::DetailFocus>().set({0, 1.6f, 0}, {0, 0, 1});
        t.frames(1);
        for (int i = 0; i < kAgents; ++i) {
            Vec3 p = crowd[i]->transform().position();
            if (result.arrivals[i] == 0 && flat(p, {}) <= kReached) result.arrivals[i] = static_cast<float>(frame * t.kFrame);
            if (result.stepsToFirstArrival == 0 && result.arrivals[i] > 0) result.stepsToFirstArrival = nav.agentSteps();
            for (int j = i + 1; j < kAgents; ++j) {
                Vec3 q = crowd[j]->transform().position();
                if (std::min(flat(p, {}), flat(q, {})) > eng::DetailFocus::kNearDistance)
                    result.closest = std::min(result.closest, flat(p, q));
            }
            for (Vec3 c : kCrates)
                result.throughCrates += std::fabs(p.x - c.x) < kCrate - 0.05f && std::fabs(p.z - c.z) < kCrate - 0.05f;
            eng::NavMeshHit hit;
            result.offMesh += !nav.samplePosition(p, hit, 0.3f);
        }
    }
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
    return result;
}

float mean(const std::vector<float>& v) {
    float sum = 0;
    for (float x : v) sum += x;
    return sum / static_cast<float>(v.size());
}

}  // namespace

TEST(CrowdDetail, AgentsOutOfSightStepLessOftenYetArriveAsSoonAndWalkThroughNothing) {
    const Chase full = chase(false), detail = chase(true);
    for (const Chase* c : {&full, &detail}) {
        EXPECT_GT(c->closest, kRadius) << "no agent walked through another";
        EXPECT_EQ(std::count(c->arrivals.begin(), c->arrivals.end(), 0.0f), 0) << "every agent reached the player";
        EXPECT_EQ(c->throughCrates, 0);
        EXPECT_EQ(c->offMesh, 0);
    }
    EXPECT_NEAR(mean(detail.arrivals), mean(full.arrivals), 0.05f * mean(full.arrivals));
    EXPECT_LT(detail.stepsToFirstArrival, full.stepsToFirstArrival / 2) << "out of sight, the crowd stepped less often";
}
