#pragma once
// Small encoded pictures for decoder and download tests.
#include <string>

namespace testing_support {

// A grey PNG when `grey`, else RGBA.
std::string pngBytes(int width, int height, bool grey = false);
std::string jpegBytes(int width, int height);

}  // namespace testing_support
