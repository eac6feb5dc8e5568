#pragma once
// Layers are numbers 0-31; scene files may use a name instead. The engine names a
// few; game modules add theirs when they register.
#include <string>
#include <string_view>

namespace eng {

constexpr int kLayerCount = 32;

// -1 when no layer has that name.
int layerIndex(std::string_view name);
// "" for an unnamed or out-of-range layer.
std::string layerName(int index);
// False when the index is out of range.
bool addLayerName(int index, std::string name);
// "Default, TransparentFX, ...": for error texts.
std::string layerNames();

}  // namespace eng
