/*
 * Carries a UI event to its receiver and moves such bindings between JSON and memory. run() calls
 * a named operation on a component or, for a scene object, sends it as a message. Reading has two
 * stages: plain fields are filled in at once, while scene paths are left to the load context to
 * resolve later, so the binding has to stay at the same address until then. Copying passes object
 * references through the clone map.
 */
#include "engine/ui/binding.h"

#include <climits>

#include "engine/core/describe.h"
#include "engine/core/guard.h"

namespace eng::ui {

void Binding::run(const Object& caller, const Value& argument) const {
    // A null target fails both casts below and so ends at the last error line.
    Object* o = target.get();
    if (auto* component = dynamic_cast<Component*>(o)) {
        const OpInfo* info = component->type().op(op);
        if (!info) {
            logError(caller.describeForLog() + ": " + component->describeForLog() + " has no operation '" + op + "'");
            return;
        }
        guard(component, info->name.c_str(), [&] { info->call(*component, argument); });
    } else if (auto* object = dynamic_cast<SceneObject*>(o)) {
        object->sendMessage(op, argument, Receiver::Required);
    } else {
        logError(caller.describeForLog() + ": the binding for '" + op + "' has no target");
    }
}

}  // namespace eng::ui

namespace eng {

namespace {

constexpr const char* kArgShape = "\"arg\" must be a number, true/false, a text or {\"object\": PATH}";

void readArgument(const nlohmann::json& j, Value& arg, LoadContext& ctx) {
    if (j.is_boolean()) {
        arg = j.get<bool>();
    } else if (j.is_number_integer()) {
        // Compared as JSON before the conversion, since get<int>() would quietly wrap 3000000000.
        if (j >= INT_MIN && j <= INT_MAX) arg = j.get<int>();
        else ctx.fail("\"arg\" is out of range for a whole number");
    } else if (j.is_number()) {
        arg = j.get<float>();
    } else if (j.is_string()) {
        arg = j.get<std::string>();
    } else if (j.is_object() && j.size() == 1 && j.contains("object")) {
        const nlohmann::json& path = j["object"];
        // Set to an empty reference at once, so that the argument keeps its object kind even when
        // the path is null.
        arg = Ref<Object>();
        if (path.is_string()) {
            ctx.resolveLater(path.get<std::string>(), [&arg](Object* target) -> std::string {
                arg = Ref<Object>(detail::pickTarget<SceneObject>(target));
                return "";
            });
        } else if (!path.is_null()) {
            ctx.fail(kArgShape);
        }
    } else if (!j.is_null()) {
        ctx.fail(kArgShape);
    }
}

struct ArgumentWriter {
    const DumpContext& ctx;
    nlohmann::json operator()(std::monostate) const { return nullptr; }
    nlohmann::json operator()(const Ref<Object>& r) const { return {{"object", ctx.pathOf(r.get())}}; }
    nlohmann::json operator()(const auto& plain) const { return plain; }
};

}  // namespace

void FieldTraits<ui::Binding>::read(const nlohmann::json& j, ui::Binding& v, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("target") || !j.contains("op") || !j["op"].is_string()) {
        ctx.fail("expected {\"target\": PATH, \"op\": NAME}");
        return;
    }
    for (const auto& [key, value] : j.items()) {
        if (key != "target" && key != "op" && key != "arg") {
            ctx.fail("unknown key \"" + key + "\" in a binding");
            return;
        }
    }
    // Comes after the checks above, so a malformed binding leaves v as it was, while a well-formed
    // one without "arg" cannot inherit an old argument.
    v = ui::Binding{};
    v.op = j["op"].get<std::string>();
    if (const nlohmann::json& target = j["target"]; target.is_string()) {
        ctx.resolveLater(target.get<std::string>(), [&v](Object* found) -> std::string {
            v.target = Ref<Object>(found);
            return "";
        });
    } else if (!target.is_null()) {
        ctx.fail("\"target\" must be a scene path or null");
    }
    if (j.contains("arg")) readArgument(j["arg"], v.arg, ctx);
}

nlohmann::json FieldTraits<ui::Binding>::write(const ui::Binding& v, const DumpContext& ctx) {
    nlohmann::json out = {{"target", ctx.pathOf(v.target.get())}, {"op", v.op}};
    // A binding with no argument gets no "arg" key, and read() turns that absence back into the
    // same empty value.
    if (!std::holds_alternative<std::monostate>(v.arg)) out["arg"] = std::visit(ArgumentWriter{ctx}, v.arg);
    return out;
}

void FieldTraits<ui::Binding>::copy(ui::Binding& dst, const ui::Binding& src, const CloneMap& map) {
    dst.target = Ref<Object>(map.map(src.target.get()));
    dst.op = src.op;
    // Without the map, a cloned button's argument would still refer to the source's object.
    if (auto* object = std::get_if<Ref<Object>>(&src.arg)) dst.arg = Ref<Object>(map.map(object->get()));
    else dst.arg = src.arg;
}

}  // namespace eng
