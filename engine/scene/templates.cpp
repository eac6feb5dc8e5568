/*
 * Turns template files into prototype trees and reads and writes the fields that name them. A
 * "template:NAME" field goes through check() to prototype(), which builds the tree on first use
 * and answers from entries_ afterwards. Building can read further template fields and so re-enter
 * prototype(); reading_ is the stack of names in progress that stops this from running forever.
 */
#include "engine/scene/templates.h"

#include <algorithm>

#include "engine/scene/node_reader.h"

namespace eng {

namespace {
constexpr std::string_view kPrefix = "template:";
}

const SceneObject* Templates::prototype(const std::string& name, std::vector<std::string>& problems) {
    if (std::find(reading_.begin(), reading_.end(), name) != reading_.end()) {
        std::string chain;
        // The chain starts at the repeated name, not the outermost: with x, a, b being read,
        // asking for a reports "a -> b -> a".
        for (auto it = std::find(reading_.begin(), reading_.end(), name); it != reading_.end(); ++it) chain += *it + " -> ";
        problems.push_back("templates use each other in a cycle: " + chain + name);
        return nullptr;
    }
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        // The entry is stored only after the read, so until then reading_ alone marks the name as
        // in progress.
        reading_.push_back(name);
        Entry entry = read(name);
        reading_.pop_back();
        it = entries_.emplace(name, std::move(entry)).first;
    }
    // Failed reads are cached too, so each later call repeats the same problems without reading
    // the file again.
    problems.insert(problems.end(), it->second.problems.begin(), it->second.problems.end());
    return it->second.prototype.get();
}

bool Templates::check(const std::string& name, std::vector<std::string>& problems) {
    if (std::find(reading_.begin(), reading_.end(), name) != reading_.end()) return true;
    return prototype(name, problems) != nullptr;
}

Templates::Entry Templates::read(const std::string& name) {
    Entry entry;
    const SceneNodes nodes = readTemplateNodes(name, sourceOf(world_));
    entry.problems = nodes.errors;
    if (nodes.roots.empty()) return entry;
    NodeReader reader(entry.problems);
    auto root = reader.build(nodes.roots.front());
    reader.resolve([](std::string_view) { return nullptr; });  // every "/" in a template names its root
    // A tree built in spite of errors is dropped here, leaving the prototype null.
    if (nodes.errors.empty() && !reader.failed()) entry.prototype = std::move(root);
    return entry;
}

void FieldTraits<TemplateRef>::read(const nlohmann::json& j, TemplateRef& v, LoadContext& ctx) {
    if (j.is_null()) {
        v.name.clear();
        return;
    }
    if (!j.is_string() || !j.get<std::string>().starts_with(kPrefix) || j.get<std::string>().size() == kPrefix.size()) {
        ctx.fail("expected \"template:NAME\" or null");
        return;
    }
    if (!World::exists()) {
        ctx.fail("templates need a running world");
        return;
    }
    std::string name = j.get<std::string>().substr(kPrefix.size());
    std::vector<std::string> problems;
    // On failure v keeps the name it had, and each reason is passed on to the load.
    if (World::current().service<Templates>().check(name, problems)) v.name = std::move(name);
    for (const auto& p : problems) ctx.fail(p);
}

nlohmann::json FieldTraits<TemplateRef>::write(const TemplateRef& v, const DumpContext&) {
    if (v.name.empty()) return nullptr;
    return std::string(kPrefix) + v.name;
}

}  // namespace eng
