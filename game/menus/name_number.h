#pragma once
#include <string>

namespace rotline {

// A decimal number written as an object's name ("3" for a weapon tile, "300" for a
// price child); -1 when the name is anything else.
int nameAsNumber(const std::string& name);

}  // namespace rotline
