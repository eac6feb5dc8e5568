#pragma once
// The argument of a named message, a button binding or a delayed call. Ints and
// floats convert into each other on delivery.
#include <string>
#include <variant>

#include "engine/core/object.h"

namespace eng {

enum class Receiver { Required, Optional };

using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

struct BadArgument : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string describeValue(const Value& value);

}  // namespace eng
