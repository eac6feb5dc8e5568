#pragma once
// Layers are numbers 0-31; scene files may use a name instead. The engine names a
// few; the game adds its own to each world it sets up.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace eng {

constexpr int kLayerCount = 32;

class LayerNames {
public:
    LayerNames();  // the engine's names

    // -1 when no layer has that name.
    int index(std::string_view name) const;
    // "" for an unnamed or out-of-range layer.
    std::string name(int index) const;
    // False when the index is out of range.
    bool add(int index, std::string name);
    // "Default, TransparentFX, ...": for error texts.
    std::string list() const;

private:
    std::array<std::string, kLayerCount> names_;
};

// A world's layer names.
class Layers : public Service {
public:
    explicit Layers(World&) {}
    LayerNames names;
};

// The running world's names (the engine's alone without one).
const LayerNames& currentLayerNames();
int layerIndex(std::string_view name);
std::string layerName(int index);

}  // namespace eng
