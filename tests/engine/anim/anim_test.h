#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/clip_reader.h"

namespace anim_test {

// A clip from a document written in the test, as a content file would hold it.
inline std::shared_ptr<const eng::Clip> clip(const std::string& name, const nlohmann::json& document) {
    std::vector<std::string> errors;
    auto c = eng::readClip(document, name, name + ".json", errors);
    for (const auto& e : errors) ADD_FAILURE() << e;
    return c;
}

// A once-clip of `length` seconds moving its object's x from 0 to 1.
inline std::shared_ptr<const eng::Clip> slide(const std::string& name, float length, const char* wrap = "once") {
    return clip(name, {{"length", length},
                       {"wrap", wrap},
                       {"tracks", {{{"property", "position"}, {"keys", {{0, 0, 0, 0}, {length, 1, 0, 0}}}}}}});
}

}  // namespace anim_test
