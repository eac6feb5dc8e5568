/*
 * Accepts a name only if all of it parses: "12" gives 12, "12a" and "" give -1.
 */
#include "game/menus/name_number.h"

#include <charconv>

namespace rotline {

int nameAsNumber(const std::string& name) {
    int value = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    if (error != std::errc() || end != name.data() + name.size() || value < 0) return -1;
    return value;
}

}  // namespace rotline
