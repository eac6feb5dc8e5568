// rotline: the game's command line (see the README).
#include <csignal>
#include <cstdio>
#include <thread>

#include "app/options.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/platform/paths.h"
#include "engine/platform/standard_services.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world_dump.h"
#include "engine/store/settings_service.h"
#include "game/progress/preferences.h"
#include "game/register.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void requestStop(int) { stopRequested = 1; }

constexpr double kWallFrame = 1.0 / 60.0;

int fail(int code, const std::string& line) {
    std::fprintf(stderr, "rotline: %s\n", line.c_str());
    return code;
}

bool timeIsUp(eng::World& w, const rotline::Options& o) {
    if (o.frames) return w.clock().frameCount() >= *o.frames;
    if (o.seconds) return w.clock().realTime() + 1e-9 >= *o.seconds;
    return false;
}

void run(eng::World& world, const rotline::Options& o) {
    auto next = std::chrono::steady_clock::now();
    while (!stopRequested && !timeIsUp(world, o)) {
        world.step();
        if (!world.clock().deterministic()) {
            // Real time: hold the loop near 60 frames a second.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(kWallFrame));
            std::this_thread::sleep_until(next);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    rotline::Options o;
    if (auto problem = rotline::parseOptions({argv + 1, argv + argc}, o)) return fail(2, *problem);

    eng::World world;
    if (o.fixedDt) world.clock().setDeterministic(*o.fixedDt);
    world.random().seed(o.seed);
    world.log().echoTo(stdout);
    if (!o.logFile.empty() && !world.log().openFile(o.logFile))
        return fail(2, "cannot write the log file '" + o.logFile + "'");

    rotline::registerGameComponents(eng::Registry::instance());
    eng::installStandardServices(world);
    world.service<eng::Settings>().open(o.dataDir.empty() ? eng::defaultDataDir() : std::filesystem::path(o.dataDir));
    eng::Input& input = world.service<eng::Input>();

    if (!o.inputScript.empty()) {
        std::string problem;
        auto script = eng::loadInputScript(o.inputScript, problem);
        if (!script) return fail(2, "--input-script " + o.inputScript + ": " + problem);
        input.addSource(std::move(script));
    }
    if (o.level) rotline::Preferences::Instance().Level(*o.level);
    if (!o.headless) eng::logInfo("window: no display backend in this build yet, running headless");

    if (!eng::Scenes::loadNow(o.scene)) return fail(1, "the start scene '" + o.scene + "' did not load");

    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    run(world, o);

    if (!o.dumpFile.empty() && !eng::writeDump(world, o.dumpFile))
        return fail(1, "cannot write the dump to '" + o.dumpFile + "'");
    return 0;
}
