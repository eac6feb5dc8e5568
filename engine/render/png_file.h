#pragma once
#include <optional>
#include <string>

#include "engine/core/pixels.h"

namespace eng {

// Screenshots out, and back in for the tests that read them. Reading is for our own
// files only: downloaded pictures go through the checked decoder of the net module.
bool writePng(const std::string& path, const Pixels& image);
std::optional<Pixels> readPng(const std::string& path);

}  // namespace eng
