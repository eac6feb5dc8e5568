// rotline: the game's command line (see the README).
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <thread>

#include "app/options.h"
#include "engine/app/open_link.h"
#include "engine/app/quit.h"
#include "engine/app/standard_services.h"
#include "engine/app/touch_events.h"
#include "engine/app/window.h"
#include "engine/audio/audio.h"
#include "engine/audio/sound_cache.h"
#include "engine/content/paths.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/sdl_desktop_input.h"
#include "engine/input/sdl_gamepad_input.h"
#include "engine/nav/navigation.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world_dump.h"
#include "engine/store/settings_service.h"
#include "engine/ui/touch_controls.h"
#include "game/ads/main_pop.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/player/aim_aids.h"
#include "game/progress/player_options.h"
#include "game/progress/preferences.h"
#include "game/register.h"

namespace {

// A signal handler may portably write little more than a flag of this type. run() reads it between
// frames, so Ctrl+C lets the current step finish, and main still writes the dump.
volatile std::sig_atomic_t stopRequested = 0;
void requestStop(int) { stopRequested = 1; }

// Returns the code it is given, so main can report and leave in one statement. Code 2 goes with an
// argument that cannot be used, code 1 with a failure of the setup or of the run.
int fail(int code, const std::string& line) {
    std::fprintf(stderr, "rotline: %s\n", line.c_str());
    return code;
}

// The screenshots still to take, the next first; the renderer holds one request at a time.
struct Screenshots {
    std::vector<rotline::Options::Screenshot> queue;
    // Index of the first picture not yet handed to the renderer. At queue.size() all are handed
    // over, though the last may still be pending, which is why done() asks the renderer too.
    std::size_t next = 0;

    bool done(eng::Renderer& renderer) const { return next == queue.size() && !renderer.screenshotPending(); }
    void requestNext(eng::Renderer& renderer) {
        if (next == queue.size() || renderer.screenshotPending()) return;
        renderer.requestScreenshot(queue[next].file, queue[next].at);
        ++next;
    }
    // A picture whose time has not come when the run ends shows the run's last frame.
    void takeTheRestNow(eng::World& world) {
        eng::Renderer& renderer = world.service<eng::Renderer>();
        // A pending request was already counted by requestNext, so step back and ask for it again
        // without its time. With three pictures and the second pending, next goes from 2 to 1 and
        // the loop takes the second and the third.
        if (renderer.screenshotPending()) --next;
        for (; next < queue.size(); ++next) {
            // Time 0 is already past, so the step below can take the picture. Each one costs a
            // step of its own, and a dump written afterwards shows the world after those steps.
            renderer.requestScreenshot(queue[next].file, 0);
            world.step();
        }
    }
};

// Asked before each step. A close or quit request wins over every limit; with no pictures, frames
// or seconds given, only such a request or a signal ends the run.
bool timeIsUp(eng::World& w, const rotline::Options& o, const Screenshots& shots) {
    if (w.service<eng::Window>().closeRequested() || w.service<eng::QuitRequest>().requested()) return true;
    // A screenshot run without a length ends with its last picture.
    if (!shots.queue.empty() && !o.frames && !o.seconds) return shots.done(w.service<eng::Renderer>());
    if (o.frames) return w.clock().frameCount() >= *o.frames;
    // Steps added up in floating point can land just short of the limit: ten of 0.1 make
    // 0.9999999999999999, and without the slack a one-second run could get an eleventh frame.
    if (o.seconds) return w.clock().realTime() + 1e-9 >= *o.seconds;
    return false;
}

// Keyboard, mouse and gamepads come with the window, which hands them its events.
void addDesktopInput(eng::World& world, eng::Window& window) {
    eng::Input& input = world.service<eng::Input>();
    auto desktop = std::make_unique<eng::SdlDesktopInput>(input);
    auto pads = std::make_unique<eng::SdlGamepadInput>(input);
    // The raw pointers are taken before the moves below empty the two locals. Input then owns the
    // sources, so they must stay there for as long as the window can still send events.
    window.addListener([desktop = desktop.get(), pads = pads.get()](const SDL_Event& e) {
        desktop->handleEvent(e);
        pads->handleEvent(e);
    });
    pads->open();
    input.addSource(std::move(desktop));
    input.addSource(std::move(pads));
}

// A window drawn with GL, or the null renderer with one info line.
bool openDisplay(eng::World& world, const rotline::Options& o) {
    std::string problem;
    eng::Window& window = world.service<eng::Window>();
    if (window.open({"Rotline", o.width, o.height, o.fullscreen}, problem)) {
        if (world.service<eng::Renderer>().attach(window, problem)) {
            eng::forwardTouches(world);
            addDesktopInput(world, window);
            return true;
        }
        // The window opened but the renderer could not attach to it; close it so that no blank
        // window stays up during a run without drawing.
        window.close();
    }
    eng::logInfo("window: " + problem + ", running with the null renderer");
    return false;
}

// The limit is tested before the step, and the next picture is requested before it too, so that
// same step can already serve the request.
void run(eng::World& world, const rotline::Options& o, Screenshots& shots) {
    auto next = std::chrono::steady_clock::now();
    while (!stopRequested && !timeIsUp(world, o, shots)) {
        shots.requestNext(world.service<eng::Renderer>());
        world.step();
        // With a fixed time step, game time does not depend on the wall clock, so the loop runs as
        // fast as it can.
        if (world.clock().deterministic()) continue;
        // Real time: hold the loop at the player's frame rate limit, when there is one. A
        // frame that overran starts the count afresh rather than being caught up on.
        const int cap = world.service<rotline::PlayerOptions>().whole("opt.frameCap");
        const auto now = std::chrono::steady_clock::now();
        if (cap <= 0) {
            next = now;
            continue;
        }
        // Counts from the previous deadline, not from the moment of waking, so small oversleeps do
        // not add up. At a cap of 60 the deadlines lie 16.7 ms apart; a frame that ends 20 ms
        // after the last one makes next equal to now and does not sleep.
        next = std::max(now, next + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                        std::chrono::duration<double>(1.0 / cap)));
        std::this_thread::sleep_until(next);
    }
}

}  // namespace

int main(int argc, char** argv) {
    rotline::Options o;
    if (auto problem = rotline::parseOptions({argv + 1, argv + argc}, o)) return fail(2, *problem);
    if (o.help) {
        std::fputs(rotline::kUsage, stdout);
        return 0;
    }
    const std::filesystem::path content = o.contentDir.empty() ? eng::defaultContentDir() : std::filesystem::path(o.contentDir);
    if (!std::filesystem::is_directory(content))
        return fail(o.contentDir.empty() ? 1 : 2, "no content folder at " + content.string());

    // Loaded before the world is built, so a bad script ends the program early; it is handed to
    // the input service further down.
    std::unique_ptr<eng::InputSource> script;
    if (!o.inputScript.empty()) {
        std::string problem;
        script = eng::loadInputScript(o.inputScript, problem);
        if (!script) return fail(2, "--input-script " + o.inputScript + ": " + problem);
    }

    eng::World world;
    if (o.fixedDt) world.clock().setDeterministic(*o.fixedDt);
    world.random().seed(o.seed);
    world.log().echoTo(stdout);
    // Opened ahead of the registration and the services, so that what they log can reach the file
    // as well.
    if (!o.logFile.empty() && !world.log().openFile(o.logFile)) return fail(2, "cannot write the log file '" + o.logFile + "'");

    rotline::registerGameComponents(eng::Registry::instance());
    world.service<eng::ContentFolder>().dir = content;
    rotline::nameGameLayers(world);
    if (!o.headless) eng::Audio::useDeviceOutput();
    eng::installStandardServices(world);
    const std::filesystem::path dataDir = o.dataDir.empty() ? eng::defaultDataDir() : std::filesystem::path(o.dataDir);
    world.service<eng::Settings>().open(dataDir);
    // Two copies on one folder would overwrite each other's progress.
    if (world.service<eng::Settings>().store().heldElsewhere())
        return fail(1, "another copy of the game is using the data folder " + dataDir.string());
    // Each bad stored option is said once, at start.
    world.service<rotline::PlayerOptions>().check();
    world.service<eng::Navigation>().setCacheFolder(dataDir / "navcache");
    world.service<eng::SoundCacheFolder>().dir = dataDir / "soundcache";
    eng::Input& input = world.service<eng::Input>();

    if (script) input.addSource(std::move(script));
    if (o.autoplay) input.addSource(std::make_unique<rotline::AutoplayBot>());
    // After the bot, which plays as a keyboard-and-mouse player, so auto-fire never fires for it.
    input.addSource(std::make_unique<rotline::AutoFire>());
    if (o.level) rotline::Preferences::Instance().Level(*o.level);
    if (o.weapon) rotline::Preferences::Instance().EquipWeaponId(*o.weapon);
    world.service<eng::LocalAdNetwork>().setMode(o.ads);
    rotline::MainPop::feedUrl = o.promoFeed.empty() ? rotline::MainPop::kDefaultFeed : o.promoFeed;
    if (o.touch) world.service<eng::ui::TouchMode>().touched();
    bool drawing = !o.headless && openDisplay(world, o);
    eng::setLinksOpenBrowser(drawing);
    Screenshots shots{o.screenshots};
    // parseOptions already refuses pictures with --headless; this catches a window or renderer
    // that failed to open.
    if (!shots.queue.empty() && !drawing) return fail(1, "--screenshot needs a window and there is none");

    if (!eng::Scenes::loadNow(o.scene)) return fail(1, "the start scene '" + o.scene + "' did not load");

    // Installed only now, so a signal during loading still ends the process in the default way.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    run(world, o, shots);
    if (!stopRequested) shots.takeTheRestNow(world);

    if (!o.dumpFile.empty() && !eng::writeDump(world, o.dumpFile))
        return fail(1, "cannot write the dump to '" + o.dumpFile + "'");
    return 0;
}
