#pragma once
// Every call from the engine into game code goes through guard(): an exception ends
// that one call with an error line naming the object, component and hook.
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace eng {

void reportGuardedFailure(const Object* who, const char* hook, const char* what);

template <class F>
bool guard(const Object* who, const char* hook, F&& f) noexcept {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        reportGuardedFailure(who, hook, e.what());
    } catch (...) {
        reportGuardedFailure(who, hook, "unknown exception");
    }
    return false;
}

}  // namespace eng
