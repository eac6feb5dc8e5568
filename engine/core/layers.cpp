/*
 * Maps layer numbers to names in a fixed array where an empty string marks an unnamed layer. The
 * free functions go through currentLayerNames(), which picks the running world's table or the
 * built-in one.
 */
#include "engine/core/layers.h"

namespace eng {

LayerNames::LayerNames() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

int LayerNames::index(std::string_view name) const {
    // Without this, an empty name would match the first unnamed layer, 3.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

std::string LayerNames::name(int index) const { return index >= 0 && index < kLayerCount ? names_[index] : std::string(); }

// Replaces any name already at that number. Duplicates are accepted, and index() then finds the
// lowest.
bool LayerNames::add(int index, std::string name) {
    if (index < 0 || index >= kLayerCount) return false;
    names_[index] = std::move(name);
    return true;
}

std::string LayerNames::list() const {
    std::string out;
    for (const auto& n : names_)
        if (!n.empty()) out += (out.empty() ? "" : ", ") + n;
    return out;
}

const LayerNames& currentLayerNames() {
    static const LayerNames engineNames;
    // Found, never created: a lookup may come while the world walks its services.
    const Layers* layers = World::exists() ? World::current().findService<Layers>() : nullptr;
    return layers ? layers->names : engineNames;
}

int layerIndex(std::string_view name) { return currentLayerNames().index(name); }
std::string layerName(int index) { return currentLayerNames().name(index); }

}  // namespace eng
