#pragma once
// Small encoded pictures for decoder and download tests.
#include <string>

namespace testing_support {

std::string pngBytes(int width, int height);
std::string jpegBytes(int width, int height);

}  // namespace testing_support
