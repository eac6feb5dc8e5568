#pragma once
// A world for one test: deterministic 0.02 s frames, every game class registered and
// its class-wide state reset, a seeded random source, a temporary data folder, and
// the null backends the headless game uses.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/describe.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/input/manual_input.h"

namespace testing_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class TestWorld {
public:
    static constexpr double kFrame = 0.02;

    TestWorld();
    ~TestWorld();

    eng::World& world() { return *world_; }
    eng::Log& log() { return world_->log(); }
    eng::ManualInput& input() { return *input_; }
    const std::filesystem::path& dataDir() const { return dataDir_.path(); }

    // An empty scene, made active, for objects built by hand.
    eng::Scene& scene(const std::string& name = "Test");
    eng::SceneObject& object(const std::string& name = "Object", eng::Transform* parent = nullptr);

    void run(double seconds);  // whole frames of kFrame until `seconds` of unscaled time have passed
    void frames(int count);
    // Holds the input button for `seconds` of frames, then lets it go.
    void press(const std::string& button, double seconds);

    // Screens as the player goes through them. Whether something is at `path` and shows.
    bool shown(const std::string& path);
    // Taps the button `target` names (a failure when nothing takes the tap), then gives the
    // screen two frames to answer.
    void tap(const std::string& target);
    // A failure naming each error line logged so far.
    void expectNoErrorLines();

private:
    TempDir dataDir_;
    std::unique_ptr<eng::World> world_;
    eng::ManualInput* input_ = nullptr;
};

}  // namespace testing_support
