/*
 * Turns values and failed hooks into log text. describeValue() picks the wording by the type the
 * variant holds.
 */
#include "engine/core/value.h"

#include "engine/core/guard.h"

namespace eng {

std::string describeValue(const Value& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "nothing"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        // Six decimals: 0.5 reads 0.500000.
        std::string operator()(float f) const { return std::to_string(f); }
        std::string operator()(const std::string& s) const { return '"' + s + '"'; }
        std::string operator()(const Ref<Object>& r) const { return r ? r->describeForLog() : "null"; }
    };
    return std::visit(Visitor{}, value);
}

// Without an object the line starts with "engine", for example "engine.onFrame: " followed by the
// message.
void reportGuardedFailure(const Object* who, const char* hook, const char* what) {
    logError((who ? who->describeForLog() : std::string("engine")) + "." + hook + ": " + what);
}

}  // namespace eng
