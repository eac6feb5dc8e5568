/*
 * Holds the record behind the game's settings: store() opens it on first use, and a scene load
 * checkpoints and then backs up a record that is already open.
 */
#include "engine/store/settings_service.h"

#include "engine/content/paths.h"
#include "engine/core/log.h"

namespace eng {

void Settings::open(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) logError("settings: [" + dataDir.string() + "] cannot create the data folder: " + ec.message());
    // make_unique runs before the assignment, so without this the old record would still hold its
    // lock.
    store_.reset();
    store_ = std::make_unique<StoredSettings>(dataDir / "settings.db");
}

StoredSettings& Settings::store() {
    if (!store_) open(defaultDataDir());
    return *store_;
}

void Settings::sceneLoaded(Scene&) {
    if (!store_) return;
    store_->checkpoint();
    store_->backup();
}

StoredSettings& Settings::current() { return World::current().service<Settings>().store(); }

}  // namespace eng
