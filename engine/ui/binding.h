#pragma once
// One entry of a button's or slider's event list: an operation called on a component,
// or a message sent to an object, with an optional argument. In scene files:
//   { "target": "/GameManager#GameManager", "op": "btn_resume", "arg": 2 }
// where "arg" is a number, true/false, a text or { "object": "./" } (a scene path).
#include <string>

#include "engine/core/field_traits.h"
#include "engine/core/value.h"

namespace eng::ui {

struct Binding {
    Ref<Object> target;
    std::string op;
    Value arg;

    // Calls the operation with `argument` in a guard; `caller` names the source in error lines.
    void run(const Object& caller, const Value& argument) const;
};

}  // namespace eng::ui

namespace eng {

template <>
struct FieldTraits<ui::Binding> {
    static void read(const nlohmann::json& j, ui::Binding& v, LoadContext& ctx);
    static nlohmann::json write(const ui::Binding& v, const DumpContext& ctx);
    static void copy(ui::Binding& dst, const ui::Binding& src, const CloneMap& map);
};

}  // namespace eng
