#include "engine/core/layers.h"

#include <array>

namespace eng {

namespace {
std::array<std::string, kLayerCount>& names() {
    static std::array<std::string, kLayerCount> table = [] {
        std::array<std::string, kLayerCount> t;
        t[0] = "Default";
        t[1] = "TransparentFX";
        t[2] = "Ignore Raycast";
        t[4] = "Water";
        t[5] = "UI";
        return t;
    }();
    return table;
}
}  // namespace

int layerIndex(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (names()[i] == name) return i;
    return -1;
}

std::string layerName(int index) { return index >= 0 && index < kLayerCount ? names()[index] : std::string(); }

bool addLayerName(int index, std::string name) {
    if (index < 0 || index >= kLayerCount) return false;
    names()[index] = std::move(name);
    return true;
}

std::string layerNames() {
    std::string out;
    for (const auto& n : names())
        if (!n.empty()) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace eng
