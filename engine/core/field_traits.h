#pragma once
// How one field type reads from a scene file, writes into the dump and copies into a
// clone. Modules add specialisations for their own value types (assets, templates).
#include <array>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace eng {

class LayerNames;

class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Reports a bad value at the JSON path being read.
    virtual void fail(const std::string& what) = 0;
    // Resolves a scene path once the whole tree exists. `target` is the object, or the
    // component when the path ends in "#Type"; `assign` returns an error text or "".
    virtual void resolveLater(std::string path, std::function<std::string(Object* target)> assign) = 0;
    // The layer names the file may use: the running world's, unless the reader works
    // off the main thread with a copy of its own.
    virtual const LayerNames& layers() const;
};

class DumpContext {
public:
    virtual ~DumpContext() = default;
    // Path of an object ("/Canvas/Play"), "path#Type" for a component, null when dead.
    virtual nlohmann::json pathOf(const Object* target) const = 0;
};

class CloneMap {
public:
    virtual ~CloneMap() = default;
    // The copy of `original` when it lies inside the copied tree, else `original`.
    virtual Object* map(Object* original) const = 0;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

// Names of an enum's values in scene files: specialise with a `values` array of pairs.
template <class E>
struct EnumNames;

template <class T, class = void>
struct FieldTraits;

template <class T>
struct PlainFieldCopy {
    static void copy(T& dst, const T& src, const CloneMap&) { dst = src; }
};

template <>
struct FieldTraits<bool> : PlainFieldCopy<bool> {
    static void read(const nlohmann::json& j, bool& v, LoadContext& ctx) {
        if (j.is_boolean()) v = j.get<bool>();
        else ctx.fail("expected true or false");
    }
    static nlohmann::json write(bool v, const DumpContext&) { return v; }
};

template <>
struct FieldTraits<int> : PlainFieldCopy<int> {
    static void read(const nlohmann::json& j, int& v, LoadContext& ctx) {
        if (j.is_number_integer() && j.get<long long>() >= INT32_MIN && j.get<long long>() <= INT32_MAX) v = j.get<int>();
        else ctx.fail("expected a whole number");
    }
    static nlohmann::json write(int v, const DumpContext&) { return v; }
};

template <>
struct FieldTraits<float> : PlainFieldCopy<float> {
    static void read(const nlohmann::json& j, float& v, LoadContext& ctx) {
        if (j.is_number()) v = j.get<float>();
        else ctx.fail("expected a number");
    }
    static nlohmann::json write(float v, const DumpContext&) { return v; }
};

template <>
struct FieldTraits<std::string> : PlainFieldCopy<std::string> {
    static void read(const nlohmann::json& j, std::string& v, LoadContext& ctx) {
        if (j.is_string()) v = j.get<std::string>();
        else ctx.fail("expected a text");
    }
    static nlohmann::json write(const std::string& v, const DumpContext&) { return v; }
};

namespace detail {
bool readFloats(const nlohmann::json& j, float* out, std::size_t n, std::size_t required, LoadContext& ctx);
}

template <>
struct FieldTraits<Vec2> : PlainFieldCopy<Vec2> {
    static void read(const nlohmann::json& j, Vec2& v, LoadContext& ctx) { detail::readFloats(j, &v.x, 2, 2, ctx); }
    static nlohmann::json write(Vec2 v, const DumpContext&) { return {v.x, v.y}; }
};

template <>
struct FieldTraits<Vec3> : PlainFieldCopy<Vec3> {
    static void read(const nlohmann::json& j, Vec3& v, LoadContext& ctx) { detail::readFloats(j, &v.x, 3, 3, ctx); }
    static nlohmann::json write(Vec3 v, const DumpContext&) { return {v.x, v.y, v.z}; }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quat> : PlainFieldCopy<Quat> {
    static void read(const nlohmann::json& j, Quat& q, LoadContext& ctx) {
        Vec3 e;
        if (detail::readFloats(j, &e.x, 3, 3, ctx)) q = Quat::euler(e);
    }
    static nlohmann::json write(Quat q, const DumpContext&) {
        Vec3 e = q.eulerAngles();
        return {e.x, e.y, e.z};
    }
};

// [r, g, b] or [r, g, b, a], each 0..1.
template <>
struct FieldTraits<Color> : PlainFieldCopy<Color> {
    static void read(const nlohmann::json& j, Color& c, LoadContext& ctx) {
        Color read{1, 1, 1, 1};
        if (detail::readFloats(j, &read.r, 4, 3, ctx)) c = read;
    }
    static nlohmann::json write(Color c, const DumpContext&) { return {c.r, c.g, c.b, c.a}; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : PlainFieldCopy<E> {
    static void read(const nlohmann::json& j, E& v, LoadContext& ctx) {
        if (j.is_string()) {
            for (auto& [value, name] : EnumNames<E>::values)
                if (j.get<std::string>() == name) {
                    v = value;
                    return;
                }
        }
        std::string names;
        for (auto& [value, name] : EnumNames<E>::values) names += std::string(names.empty() ? "" : ", ") + name;
        ctx.fail("expected one of " + names);
    }
    static nlohmann::json write(E v, const DumpContext&) {
        for (auto& [value, name] : EnumNames<E>::values)
            if (value == v) return name;
        return static_cast<int>(v);
    }
};

namespace detail {
// Picks what a reference of type T points at, given an object or a component.
template <class T>
T* pickTarget(Object* target) {
    if constexpr (std::is_same_v<T, Object>) {
        return target;
    } else if constexpr (std::is_same_v<T, SceneObject>) {
        if (auto* c = dynamic_cast<Component*>(target)) return &c->object();
        return dynamic_cast<SceneObject*>(target);
    } else {
        if (auto* o = dynamic_cast<SceneObject*>(target)) {
            if constexpr (std::is_same_v<T, Transform>) return &o->transform();
            else return o->template getComponent<T>();
        }
        return dynamic_cast<T*>(target);
    }
}
std::string missingTargetText(const std::type_info& type);
}  // namespace detail

template <class T>
struct FieldTraits<Ref<T>> {
    static void read(const nlohmann::json& j, Ref<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) {
            ctx.fail("expected a scene path or null");
            return;
        }
        ctx.resolveLater(j.get<std::string>(), [&v](Object* target) -> std::string {
            T* picked = detail::pickTarget<T>(target);
            if (!picked) return detail::missingTargetText(typeid(T));
            v = Ref<T>(picked);
            return "";
        });
    }
    static nlohmann::json write(const Ref<T>& v, const DumpContext& ctx) { return ctx.pathOf(v.get()); }
    static void copy(Ref<T>& dst, const Ref<T>& src, const CloneMap& map) {
        Object* mapped = map.map(src.get());
        dst = Ref<T>(mapped ? dynamic_cast<T*>(mapped) : nullptr);
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void read(const nlohmann::json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.fail("expected a list");
            return;
        }
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) FieldTraits<T>::read(j[i], v[i], ctx);
    }
    static nlohmann::json write(const std::vector<T>& v, const DumpContext& ctx) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& item : v) out.push_back(FieldTraits<T>::write(item, ctx));
        return out;
    }
    static void copy(std::vector<T>& dst, const std::vector<T>& src, const CloneMap& map) {
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i) FieldTraits<T>::copy(dst[i], src[i], map);
    }
};

// A vector of bools hands out proxies rather than bool&, so it reads item by item.
template <>
struct FieldTraits<std::vector<bool>> : PlainFieldCopy<std::vector<bool>> {
    static void read(const nlohmann::json& j, std::vector<bool>& v, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.fail("expected a list");
            return;
        }
        v.assign(j.size(), false);
        for (std::size_t i = 0; i < j.size(); ++i) {
            bool item = false;
            FieldTraits<bool>::read(j[i], item, ctx);
            v[i] = item;
        }
    }
    static nlohmann::json write(const std::vector<bool>& v, const DumpContext&) {
        nlohmann::json out = nlohmann::json::array();
        for (bool item : v) out.push_back(item);
        return out;
    }
};

}  // namespace eng
