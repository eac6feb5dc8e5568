/*
 * Builds a repeatable game world for one test and drives it. The constructor registers the
 * components, fixes the clock and the random seed, opens the settings in a fresh folder and adds
 * an input source the test controls. The other methods then make scenes and objects, press or tap,
 * and advance the world by frames.
 */
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "engine/app/standard_services.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/store/settings_service.h"
#include "engine/ui/ui_taps.h"
#include "game/register.h"

namespace testing_support {

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("rotline-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code overload reports a file system failure without throwing, which in a
    // destructor would end the process.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

TestWorld::TestWorld() {
    eng::Registry& registry = eng::Registry::instance();
    rotline::registerGameComponents(registry);
    registry.resetClassState();
    world_ = std::make_unique<eng::World>();
    world_->clock().setDeterministic(kFrame);
    world_->random().seed(12345);
    rotline::nameGameLayers(*world_);
    eng::installStandardServices(*world_);
    world_->service<eng::Settings>().open(dataDir_.path());
    auto input = std::make_unique<eng::ManualInput>();
    // The pointer is taken before the move empties the unique_ptr; input_ doesn't own the source.
    input_ = input.get();
    world_->service<eng::Input>().addSource(std::move(input));
}

TestWorld::~TestWorld() {
    // The world goes before the reset, so its teardown can't change the class state afterwards;
    // dataDir_ is a member and outlives both.
    world_.reset();
    eng::Registry::instance().resetClassState();
}

eng::Scene& TestWorld::scene(const std::string& name) {
    // A scene that already exists is returned as it is, not made active.
    if (eng::Scene* existing = world_->findScene(name)) return *existing;
    eng::Scene& s = world_->addScene(std::make_unique<eng::Scene>(name));
    world_->setActiveScene(s);
    return s;
}

eng::SceneObject& TestWorld::object(const std::string& name, eng::Transform* parent) {
    if (!world_->activeScene()) scene();
    return world_->createObject(name, parent);
}

void TestWorld::run(double seconds) { world_->runSeconds(seconds); }

void TestWorld::frames(int count) { world_->runFrames(static_cast<std::uint64_t>(count)); }

void TestWorld::press(const std::string& button, double seconds) {
    input_->hold(button);
    run(seconds);
    // No frame follows the release, so a test of the letting go must run one itself.
    input_->release(button);
}

bool TestWorld::shown(const std::string& path) {
    const eng::SceneObject* o = world_->find(path);
    return o && o->activeInHierarchy();
}

void TestWorld::tap(const std::string& target) {
    EXPECT_TRUE(eng::ui::tapButton(*world_, target)) << target;
    frames(2);
}

void TestWorld::expectNoErrorLines() {
    for (const auto& line : log().lines())
        if (line.level == eng::LogLevel::Error) ADD_FAILURE() << line.text;
}

}  // namespace testing_support
