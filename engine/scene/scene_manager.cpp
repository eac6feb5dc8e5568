/*
 * Every load goes through prepare(), which reads the file and runs the load steps without touching
 * the world, and then switchTo(), which builds the scene and swaps it in. load() and loadAsync()
 * leave a single pending request that endOfFrame() carries out; loadNow() does both halves at
 * once. A background load shares an AsyncLoad with its worker, and workDone_ marks when the
 * worker's results may be read.
 */
#include "engine/scene/scene_manager.h"

#include <exception>

#include "engine/content/paths.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/templates.h"

namespace eng {

SceneManager::SceneManager(World& world) : world_(world) {
    // Switches read templates at the end of a frame, while the world walks its
    // services; one created then would grow that list under the walk.
    world.service<Templates>();
}

// Blocks until the remaining workers finish; destroying a thread that is still joinable would end
// the program.
SceneManager::~SceneManager() {
    for (auto& w : workers_) w.second.join();
}

std::filesystem::path SceneManager::sceneFile(const std::string& nameOrFile) {
    if (nameOrFile.find('/') != std::string::npos || nameOrFile.ends_with(".json")) return nameOrFile;
    return contentDir() / "scenes" / (nameOrFile + ".json");
}

LoadSource SceneManager::source() const { return sourceOf(world_); }

void SceneManager::load(const std::string& nameOrFile) { request({sceneFile(nameOrFile), nullptr}); }

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(const std::string& nameOrFile) {
    auto load = std::make_shared<AsyncLoad>();
    load->file_ = sceneFile(nameOrFile);
    // The job holds copies of the source and the steps and shares the load, so it needs nothing
    // from the manager. A step added later does not affect a load already begun.
    auto work = [load, source = source(), steps = steps_] {
        Prepared prepared = prepare(load->file_, source, steps, [&](float done) { load->progress_ = kHeldProgress * done; });
        load->nodes_ = std::move(prepared.nodes);
        load->errors_ = std::move(prepared.errors);
        load->progress_ = kHeldProgress;
        // Must come last: the main thread reads nodes_ and errors_ only after seeing this flag.
        load->workDone_ = true;
    };
    // On the deterministic clock a run must not depend on how fast a worker happens to
    // be, so the work is done at once; otherwise a worker does it, never seeing the world.
    if (world_.clock().deterministic()) work();
    else workers_.emplace_back(load, std::thread(work));
    // Queued even when the work is already done, so the switch still waits for permission and the
    // end of a frame.
    request({load->file_, load});
    return load;
}

bool SceneManager::loadNow(const std::string& nameOrFile) {
    std::filesystem::path file = sceneFile(nameOrFile);
    return switchTo(prepare(file, source(), steps_, [](float) {}));
}

// A weight of zero or less counts as 0: the step still runs but moves no progress.
void SceneManager::addLoadStep(float weight, LoadStep step) { steps_.push_back({weight > 0 ? weight : 0, std::move(step)}); }

void SceneManager::request(Request next) {
    if (pending_) logWarn("scene load of " + pending_->file.string() + " replaced by a later one of " + next.file.string());
    pending_ = std::move(next);
}

// Reading counts 1. With one step of weight 3 the total is 4: 0.25 is reported after reading and
// (1 + 3 * 0.5) / 4 = 0.625 when the step is half done, which a background load shows as 0.9 *
// 0.625 = 0.5625.
SceneManager::Prepared SceneManager::prepare(const std::filesystem::path& file, const LoadSource& source,
                                             const std::vector<Step>& steps, const std::function<void(float)>& report) {
    Prepared prepared;
    auto document = readJsonFile(file, prepared.errors);
    if (!document) return prepared;
    prepared.nodes = readSceneNodes(std::make_shared<const nlohmann::json>(std::move(*document)), file.string(), source);
    // The nodes are returned with their errors; buildScene() adds those to the list and yields no
    // scene.
    if (!prepared.nodes->errors.empty()) return prepared;
    float total = 1;
    for (const Step& s : steps) total += s.weight;
    float finished = 1;
    report(finished / total);
    for (const Step& s : steps) {
        try {
            s.run(*prepared.nodes, source, [&](float done) { report((finished + s.weight * clamp01(done)) / total); });
        } catch (const std::exception& e) {
            prepared.errors.push_back(errorLine(file.string(), JsonPointer(), std::string("while preparing: ") + e.what()));
            // Without nodes switchTo() builds nothing and only logs the errors.
            prepared.nodes.reset();
            return prepared;
        }
        finished += s.weight;
    }
    return prepared;
}

void SceneManager::endOfFrame() {
    joinFinishedWorkers();
    if (!pending_) return;
    // The request stays pending, frame after frame, until the work is done and the switch is
    // allowed.
    if (const auto& load = pending_->async; load && !(load->workDone_ && load->allowSwitch_)) return;
    Request next = std::move(*pending_);
    // Cleared before the switch, since hooks run during it may request another scene and that
    // request must survive.
    pending_.reset();
    if (!next.async) {
        switchTo(prepare(next.file, source(), steps_, [](float) {}));
        return;
    }
    AsyncLoad& load = *next.async;
    if (switchTo({std::move(load.nodes_), std::move(load.errors_)})) {
        load.progress_ = 1;
        load.done_ = true;
    }
}

void SceneManager::joinFinishedWorkers() {
    // Joining is quick here, as setting workDone_ is the last thing the job does.
    std::erase_if(workers_, [](auto& w) {
        if (!w.first->workDone_) return false;
        w.second.join();
        return true;
    });
}

bool SceneManager::switchTo(Prepared prepared) {
    std::unique_ptr<Scene> scene;
    // Built before any scene is unloaded, so a failure leaves the running scenes alone.
    if (prepared.nodes) scene = buildScene(*prepared.nodes, prepared.errors);
    if (!scene) {
        for (const auto& e : prepared.errors) logError(e);
        return false;
    }
    Scene& persistent = world_.persistentScene();
    // Gathered first, so the loop does not walk the world's list while scenes leave it.
    std::vector<Scene*> old;
    for (const auto& s : world_.scenes())
        if (s.get() != &persistent) old.push_back(s.get());
    for (Scene* s : old) world_.unloadScene(*s);
    // A pause or a slow motion belongs to the scene that set it: the next one starts at
    // normal speed, so leaving a paused scene never strands the player in a frozen one.
    world_.clock().setTimeScale(1);
    Scene& loaded = world_.addScene(std::move(scene));
    world_.setActiveScene(loaded);
    world_.notifySceneLoaded(loaded);
    logInfo("loaded scene " + loaded.name());
    return true;
}

void Scenes::load(const std::string& nameOrFile) { World::current().service<SceneManager>().load(nameOrFile); }

std::shared_ptr<AsyncLoad> Scenes::loadAsync(const std::string& name) {
    return World::current().service<SceneManager>().loadAsync(name);
}

bool Scenes::loadNow(const std::string& nameOrFile) { return World::current().service<SceneManager>().loadNow(nameOrFile); }

std::string Scenes::activeName() {
    Scene* scene = World::current().activeScene();
    return scene ? scene->name() : std::string();
}

}  // namespace eng
