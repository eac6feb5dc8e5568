#pragma once
// The shipped clips and controllers, read once from the running world's
// anim/{clips,controllers}/NAME.json and shared by every world that reads the same file
// (they never change while the game runs).
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/clip.h"

namespace eng {

class AnimLibrary {
public:
    // Null, with `errors` extended, when the file is missing or not valid; a failure is remembered.
    static std::shared_ptr<const Clip> clip(const std::string& name, std::vector<std::string>& errors);
    static std::shared_ptr<const Controller> controller(const std::string& name, std::vector<std::string>& errors);
    // Null with one error line in the log.
    static std::shared_ptr<const Clip> clip(const std::string& name);
    static std::shared_ptr<const Controller> controller(const std::string& name);
};

}  // namespace eng
