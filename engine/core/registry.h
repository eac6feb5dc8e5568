#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/describe.h"

namespace eng {

std::string readableTypeName(const std::type_info& type);

// The per-frame hooks C (or a class between it and Component) gives a body of its own.
// A hook named through C that is still Component's has Component's type; one that C
// keeps out of reach counts as its own.
template <class C>
constexpr unsigned ownHooks() {
    unsigned hooks = 0;
    if (!requires {
            { &C::onPhysicsStep } -> std::same_as<void (Component::*)()>;
        })
        hooks |= kPhysicsStepHook;
    if (!requires {
            { &C::onFrame } -> std::same_as<void (Component::*)()>;
        })
        hooks |= kFrameHook;
    if (!requires {
            { &C::onLateFrame } -> std::same_as<void (Component::*)()>;
        })
        hooks |= kLateFrameHook;
    if (!requires {
            { &C::onDrawOverlay } -> std::same_as<void (Component::*)(Overlay&)>;
        })
        hooks |= kDrawOverlayHook;
    return hooks;
}

// Every component class the engine can build by name. Filled explicitly by each
// module's register function; adding a class twice keeps the first entry. Classes are
// added on the main thread and looked up from loaders' workers too.
class Registry {
public:
    static Registry& instance();

    template <class C>
    TypeInfo& add(std::string name) {
        if (TypeInfo* known = stored(typeid(C))) return *known;
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(C);
        info->create = [] { return std::unique_ptr<Component>(new C()); };
        info->hooks = ownHooks<C>();
        Describe<C> d(*info);
        if constexpr (requires { C::describe(d); }) C::describe(d);
        return store(std::move(info));
    }

    template <class C>
    const TypeInfo& ensure() {
        if (const TypeInfo* info = find(typeid(C))) return *info;
        return add<C>(readableTypeName(typeid(C)));
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(const std::type_info& type) const;

    // Class-wide state (single instances, counters) a fresh world must start without.
    void addReset(std::function<void()> reset) { resets_.push_back(std::move(reset)); }
    void resetClassState() const;

private:
    TypeInfo& store(std::unique_ptr<TypeInfo> info);
    TypeInfo* stored(const std::type_info& type) const;

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::vector<std::function<void()>> resets_;
    mutable std::mutex mutex_;  // guards the tables; a TypeInfo never changes once stored
};

template <class T>
T& SceneObject::addComponent() {
    return static_cast<T&>(adopt(std::make_unique<T>(), Registry::instance().ensure<T>()));
}

}  // namespace eng
