/*
 * Turns a class's member pointers into closures that take a plain Component&, so code that knows
 * only a name can read, write, copy or call that member. Describe<C> appends them to the TypeInfo
 * it is given, leaving field conversion to FieldTraits and argument conversion to argumentAs. The
 * closures cast down to C without a check, so a TypeInfo's entries may be used only on components
 * of the class it describes.
 */
#pragma once
// Each component class describes itself once, in a static describe(Describe<C>&):
// its fields (scene files, cloning, the dump) and its operations (messages, delayed
// calls, button and animation-event bindings).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_traits.h"
#include "engine/core/log.h"
#include "engine/core/sequence.h"
#include "engine/core/time.h"
#include "engine/core/value.h"

namespace eng {

class Component;
class Overlay;

// The per-frame hooks a component class may give a body of its own (TypeInfo::hooks):
// the world's passes visit only the components whose class does.
enum HookBits : unsigned {
    // Single bits, so a class's hooks combine with |; kEveryHook is 1 + 2 + 4 + 8 = 15 and has to
    // grow with any hook added.
    kPhysicsStepHook = 1,
    kFrameHook = 2,
    kLateFrameHook = 4,
    kDrawOverlayHook = 8,
    kEveryHook = 15,
};

struct FieldInfo {
    std::string name;
    // For a Ref field this only queues the work: the resolver passed to resolveLater holds a
    // reference to the field, so the component must stay in place until it has run.
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
    std::function<nlohmann::json(const Component&, const DumpContext&)> write;
    std::function<void(Component&, const Component&, const CloneMap&)> copy;
};

struct OpInfo {
    std::string name;
    std::function<void(Component&, const Value&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    // Starts with every bit set, so a class whose hooks were never worked out is visited
    // needlessly rather than skipped.
    unsigned hooks = kEveryHook;  // HookBits the class gives a body of its own

    // Linear search in which the first of two equal names wins. The pointer leads into the vector,
    // so adding another field may invalidate it.
    const FieldInfo* field(std::string_view n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const OpInfo* op(std::string_view n) const {
        for (const auto& o : ops)
            if (o.name == n) return &o;
        return nullptr;
    }
};

namespace detail {
// Tries the exact kind first, then the few conversions allowed for T; whatever matches none of
// them falls through to the throw at the end.
template <class A>
std::decay_t<A> argumentAs(const Value& v) {
    using T = std::decay_t<A>;
    if constexpr (std::is_same_v<T, int>) {
        if (auto* i = std::get_if<int>(&v)) return *i;
        // Drops the fraction toward zero: 2.9 becomes 2 and -2.9 becomes -2.
        if (auto* f = std::get_if<float>(&v)) return static_cast<int>(*f);
        if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    } else if constexpr (std::is_same_v<T, float>) {
        if (auto* f = std::get_if<float>(&v)) return *f;
        if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (auto* b = std::get_if<bool>(&v)) return *b;
        if (auto* i = std::get_if<int>(&v)) return *i != 0;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (auto* s = std::get_if<std::string>(&v)) return *s;
    } else if constexpr (IsRef<T>::value) {
        // An object of another type arrives as a null reference, not as an error, because
        // dynamic_cast yields null.
        if (auto* r = std::get_if<Ref<Object>>(&v)) return T(dynamic_cast<typename IsRef<T>::Target*>(r->get()));
        // An empty Value counts as null for references and pointers, while numbers, bools and
        // texts reject it.
        if (std::holds_alternative<std::monostate>(v)) return T();
    } else if constexpr (std::is_pointer_v<T>) {
        if (auto* r = std::get_if<Ref<Object>>(&v)) return dynamic_cast<T>(r->get());
        if (std::holds_alternative<std::monostate>(v)) return nullptr;
    } else {
        // The condition depends on T, so it fails only when this branch is instantiated for an
        // unsupported type.
        static_assert(sizeof(T) == 0, "unsupported operation argument type");
    }
    throw BadArgument("cannot pass " + describeValue(v) + " here");
}
}  // namespace detail

template <class C>
class Describe {
public:
    explicit Describe(TypeInfo& info) : info_(info) {}

    template <class M, class B>
    Describe& field(const char* name, M B::*member) {
        // B may be a base of C, which lets a class describe fields it inherits.
        static_assert(std::is_base_of_v<B, C>);
        using Traits = FieldTraits<M>;
        info_.fields.push_back(FieldInfo{
            name,
            [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                Traits::read(j, static_cast<C&>(c).*member, ctx);
            },
            [member](const Component& c, const DumpContext& ctx) { return Traits::write(static_cast<const C&>(c).*member, ctx); },
            [member](Component& dst, const Component& src, const CloneMap& map) {
                Traits::copy(static_cast<C&>(dst).*member, static_cast<const C&>(src).*member, map);
            }});
        return *this;
    }

    // An operation that returns a timed sequence runs as one on its component.
    template <class R, class B>
    Describe& op(const char* name, R (B::*fn)()) {
        static_assert(std::is_base_of_v<B, C>);
        // The Value is ignored, so an argument sent to an operation that takes none is dropped.
        info_.ops.push_back(OpInfo{name, [fn](Component& c, const Value&) {
                                       C& self = static_cast<C&>(c);
                                       if constexpr (std::is_same_v<R, Sequence>) self.startSequence((self.*fn)());
                                       else (self.*fn)();
                                   }});
        return *this;
    }

    template <class R, class B, class A>
    Describe& op(const char* name, R (B::*fn)(A)) {
        static_assert(std::is_base_of_v<B, C>);
        // The argument is converted before the call, so when argumentAs throws, the operation has
        // not begun.
        info_.ops.push_back(
            OpInfo{name, [fn](Component& c, const Value& v) { (static_cast<C&>(c).*fn)(detail::argumentAs<A>(v)); }});
        return *this;
    }

private:
    TypeInfo& info_;
};

}  // namespace eng

#include "engine/core/registry.h"
