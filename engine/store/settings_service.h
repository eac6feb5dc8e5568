#pragma once
#include <filesystem>
#include <memory>

#include "engine/core/world.h"
#include "engine/store/stored_settings.h"

namespace eng {

// The world's stored settings: settings.db in the data folder. Scene loads are the
// safe moments for a backup and a WAL checkpoint.
class Settings : public Service {
public:
    explicit Settings(World&) {}

    void open(const std::filesystem::path& dataDir);
    bool isOpen() const { return store_ != nullptr; }
    // Opens the default data folder when nothing was opened yet.
    StoredSettings& store();
    void sceneLoaded(Scene&) override;

    static StoredSettings& current();

private:
    std::unique_ptr<StoredSettings> store_;
};

}  // namespace eng
