/*
 * Reads scene and template JSON into plain nodes without creating objects, so it can run on a
 * worker. NodePass walks the document, merges each template under the entries that use it and
 * collects errors with their file and JSON pointer. Field values are not read here: nodes keep
 * pointers into the JSON, and the result's document list keeps that JSON alive until the objects
 * are built. sourceOf() gathers beforehand what the pass needs from the world, and readDetached()
 * makes a single component straight from its node.
 */
#include "engine/scene/scene_nodes.h"

#include <algorithm>
#include <optional>

#include "engine/content/paths.h"
#include "engine/core/field_traits.h"
#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/scene/templates.h"

namespace eng {

using nlohmann::json;

// Types are compared by address. A node can hold several components of one type; this gives the
// first. The pointer is good only until the component list changes.
const ComponentNode* SceneNode::component(const TypeInfo& type) const {
    for (const ComponentNode& c : components)
        if (c.type == &type) return &c;
    return nullptr;
}

// Must run where the world may be touched; the result can then go to a worker. A service that is
// not there gives the default folder, empty layer names or a null template cache.
LoadSource sourceOf(const World& world) {
    const ContentFolder* folder = world.findService<ContentFolder>();
    const Layers* layers = world.findService<Layers>();
    const Templates* templates = world.findService<Templates>();
    return {folder ? folder->dir : defaultContentDir(), layers ? layers->names : LayerNames(),
            templates ? templates->files() : nullptr};
}

// The lock is held while the file is read, so two threads asking for the same template parse it
// once and the second waits. Failures are remembered too: a missing file is not tried again while
// its entry stays, and its problems are added for each caller.
std::shared_ptr<const json> TemplateFiles::read(const std::filesystem::path& file, const std::string& name,
                                                std::vector<std::string>& problems) {
    std::lock_guard lock(mutex_);
    auto it = files_.find(file);
    if (it == files_.end()) {
        File read;
        std::error_code ec;  // a name too long for the file system is just not there
        if (!std::filesystem::exists(file, ec)) {
            read.problems.push_back("no template '" + name + "' (" + file.string() + ")");
        } else if (auto document = readJsonFile(file, read.problems)) {
            read.document = std::make_shared<const json>(std::move(*document));
        }
        it = files_.emplace(file, std::move(read)).first;
    }
    problems.insert(problems.end(), it->second.problems.begin(), it->second.problems.end());
    return it->second.document;
}

namespace {

// One pass over one scene or template. It appends nodes' errors, documents and template numbers to
// `out`, which must outlive it, as must `source`. Problems do not stop the pass; a part that
// cannot be read is left out or keeps its earlier value.
class NodePass : public LoadContext {
public:
    // Without a shared cache the pass gets its own, so a template used many times in one scene is
    // still read once.
    NodePass(const LoadSource& source, SceneNodes& out)
        : source_(source), out_(out), templates_(source.templates ? source.templates : std::make_shared<TemplateFiles>()) {}

    void failAt(const Origin& at, const std::string& what) { out_.errors.push_back(at.line(what)); }
    void fail(const std::string& what) override { failAt(where_, what); }
    // Object keys hold no references; those in fields wait for the objects.
    void resolveLater(std::string, std::function<std::string(Object*)>) override {}
    const LayerNames& layers() const override { return source_.layers; }

    // Null when the node is not an object. `root` is the template root "/" names here.
    std::optional<SceneNode> read(const json& node, const Origin& at, int root) {
        if (!node.is_object()) {
            failAt(at, "expected an object");
            return std::nullopt;
        }
        std::optional<SceneNode> merged;
        // The template is merged first wherever its key stands, so the node's own entries override
        // it: a node giving only a scale keeps the template's position. If the template fails, the
        // node is still read on its own, so its other problems show up too.
        if (auto name = node.find("template"); name != node.end()) merged = fromTemplate(*name, {at.file, at.at / "template"});
        bool templated = merged.has_value();
        if (!merged) merged.emplace();
        apply(*merged, node, at, root, templated);
        return merged;
    }

    // The template's root node; `label` names its file in error lines.
    std::optional<SceneNode> templateRoot(const std::string& name, const json& document, const std::string& label) {
        // Each use takes a new number, so two crates from one template get, say, 0 and 1. It is
        // taken before reading, so templates nested inside get higher ones.
        const int root = out_.templateRoots++;
        chain_.push_back(name);
        // The name is on the chain only while its document is read. Side by side uses of one
        // template are therefore fine; only a use inside itself counts as a cycle.
        std::optional<SceneNode> node = read(document, {std::make_shared<const std::string>(label), JsonPointer()}, root);
        chain_.pop_back();
        if (!node) return node;
        // A template "props/crate" without a name gives a node called "crate". A name in the node
        // that uses the template still wins, as it is applied afterwards.
        if (!document.contains("name")) node->name = std::filesystem::path(name).filename().string();
        node->templateRoot = root;
        return node;
    }

    // Null, with `problems`, when the template file is missing or not JSON.
    std::shared_ptr<const json> templateDocument(const std::string& name, std::vector<std::string>& problems) {
        std::shared_ptr<const json> document = templates_->read(templateFile(name), name, problems);
        // Keeps the JSON alive with the result, since field nodes point into it.
        if (document) out_.documents.push_back(document);
        return document;
    }

    std::filesystem::path templateFile(const std::string& name) const {
        return source_.contentDir / "templates" / (name + ".json");
    }

private:
    std::optional<SceneNode> fromTemplate(const json& name, const Origin& at) {
        if (!name.is_string() || name.get<std::string>().empty()) {
            failAt(at, "expected a template name");
            return std::nullopt;
        }
        const std::string text = name.get<std::string>();
        // Checked before the file is read; without it templates using each other would recurse
        // without end. With the chain "room", "a", "b", a use of "a" inside "b" reports "a -> b ->
        // a", leaving out "room".
        if (auto inside = std::find(chain_.begin(), chain_.end(), text); inside != chain_.end()) {
            std::string cycle;
            for (auto it = inside; it != chain_.end(); ++it) cycle += *it + " -> ";
            failAt(at, "templates use each other in a cycle: " + cycle + text);
            return std::nullopt;
        }
        std::vector<std::string> problems;
        std::shared_ptr<const json> document = templateDocument(text, problems);
        // Problems with the file itself are reported at the place that names the template.
        for (const auto& p : problems) failAt(at, p);
        if (!document) return std::nullopt;
        // A problem inside the template names the place that used it, then its own.
        return templateRoot(text, *document, errorLine(*at.file, at.at, templateFile(text).string()));
    }

    template <class T>
    bool readValue(const json& j, T& out, const Origin& at) {
        // The reader reports problems through fail(), which uses where_, so the place is set first
        // and a grown error list means failure.
        const std::size_t before = out_.errors.size();
        where_ = at;
        FieldTraits<T>::read(j, out, *this);
        return out_.errors.size() == before;
    }

    // `templated`: the node came from a template, so entries merge into what it has.
    void apply(SceneNode& node, const json& entries, const Origin& at, int root, bool templated) {
        // Only what the template brought is merged into; entries added here stay separate.
        const std::size_t inheritedComponents = templated ? node.components.size() : 0;
        // Taken before any entry is applied, because the lists grow during the loop. Inherited
        // items come first, so the counts mark where the template's part ends.
        const std::size_t inheritedChildren = templated ? node.children.size() : 0;
        for (const auto& [key, value] : entries.items()) {
            const Origin here{at.file, at.at / key};
            // Already merged by read() before this loop.
            if (key == "template") continue;
            if (key == "name") {
                readValue(value, node.name, here);
            } else if (key == "active") {
                readValue(value, node.active, here);
            } else if (key == "tag") {
                readValue(value, node.tag, here);
            } else if (key == "layer") {
                readLayer(node, value, here);
            } else if (key == "position") {
                readValue(value, node.position, here);
            } else if (key == "rotation") {
                readValue(value, node.rotation, here);
            } else if (key == "scale") {
                readValue(value, node.scale, here);
            } else if (key == "components" || key == "children") {
                if (!value.is_array()) {
                    failAt(here, "expected a list");
                    // Skips only this key; the ones after it are still read.
                    continue;
                }
                for (std::size_t i = 0; i < value.size(); ++i) {
                    const Origin entry{at.file, here.at / i};
                    if (key == "components") readComponent(node, value[i], entry, root, inheritedComponents);
                    else readChild(node, value[i], entry, root, inheritedChildren);
                }
            } else {
                // An error rather than ignored, so a misspelt key stops the load instead of
                // silently doing nothing.
                failAt(here, "unknown key '" + key + "'");
            }
        }
    }

    // Takes a whole number in range or a known layer name. Anything else, such as 3.5 or 32,
    // leaves the index at -1, is reported, and keeps the layer the node had.
    void readLayer(SceneNode& node, const json& value, const Origin& at) {
        int index = -1;
        if (value.is_number_integer() && value.get<long long>() >= 0 && value.get<long long>() < kLayerCount)
            index = value.get<int>();
        else if (value.is_string()) index = layers().index(value.get<std::string>());
        if (index < 0) failAt(at, "expected a layer number 0-31 or one of " + layers().list());
        else node.layer = index;
    }

    void readComponent(SceneNode& node, const json& entry, const Origin& at, int root, std::size_t inheritedComponents) {
        if (!entry.is_object()) {
            failAt(at, "expected an object");
            return;
        }
        const Origin typeAt{at.file, at.at / "type"};
        auto typeName = entry.find("type");
        // The error points at "type" even when that key is absent, to show where it belongs.
        if (typeName == entry.end() || !typeName->is_string()) {
            failAt(typeAt, "expected the name of a component type");
            return;
        }
        const TypeInfo* type = Registry::instance().find(typeName->get<std::string>());
        if (!type) {
            failAt(typeAt, "unknown component type '" + typeName->get<std::string>() + "'");
            return;
        }
        if (type->type == typeid(Transform)) {
            failAt(typeAt, "the transform is set through position, rotation and scale");
            return;
        }
        // Worked out afresh for each entry, since adding a component can move the list and
        // invalidate iterators.
        auto inherited = node.components.begin() + static_cast<long>(inheritedComponents);
        auto same = std::find_if(node.components.begin(), inherited, [&](const ComponentNode& c) { return c.type == type; });
        // Only inherited components are merged into. If the template has one Light, two Light
        // entries both change that one; if it has none, they become two separate components.
        ComponentNode& component = same != inherited ? *same : node.components.emplace_back(ComponentNode{type, {}});
        for (const auto& [key, value] : entry.items()) {
            const Origin here{at.file, at.at / key};
            if (key == "type") continue;
            // Fields are appended, not replaced. With speed 1 from the template and 2 here, both
            // are kept and read in order when the object is built, so 2 stands. "enabled" is let
            // through by name because it is handled apart from the type's fields. The root number
            // stored with each field decides what a leading "/" means in it.
            if (key == "enabled" || type->field(key)) component.fields.push_back({key, &value, here, root});
            else failAt(here, "unknown field '" + key + "' of " + type->name);
        }
    }

    // Decides between changing an inherited child and adding a new one. An entry {"name": "Lamp"}
    // changes the template's first child called Lamp; with a "template" key, or with no such
    // child, it becomes another child even if the names match.
    void readChild(SceneNode& parent, const json& entry, const Origin& at, int root, std::size_t inheritedChildren) {
        // A named entry without a template of its own refines the template's child of that name.
        if (entry.is_object() && !entry.contains("template")) {
            if (auto name = entry.find("name"); name != entry.end() && name->is_string()) {
                for (std::size_t i = 0; i < inheritedChildren; ++i) {
                    if (parent.children[i].name == name->get<std::string>()) {
                        // Passes the root of the document the entry stands in, so its references
                        // are read from there, while inherited fields keep the root they came
                        // with. Passing true lets the child's own components and children be
                        // merged in the same way.
                        apply(parent.children[i], entry, at, root, true);
                        return;
                    }
                }
            }
        }
        // A child that is not an object has been reported by now and is left out.
        if (auto child = read(entry, at, root)) parent.children.push_back(std::move(*child));
    }

    const LoadSource& source_;
    SceneNodes& out_;
    // Place of the value being read, for fail(), which is not given one.
    Origin where_;
    std::vector<std::string> chain_;  // templates being merged, outermost first
    std::shared_ptr<TemplateFiles> templates_;
};

}  // namespace

namespace {
// Reads the top level of a scene file. A bad name is reported and the name already in `out` stays.
void readDocument(NodePass& pass, const json& document, const std::string& file, SceneNodes& out) {
    const Origin whole{std::make_shared<const std::string>(file), JsonPointer()};
    if (!document.is_object()) {
        pass.failAt(whole, "expected an object with \"name\" and \"objects\"");
        return;
    }
    for (const auto& [key, value] : document.items()) {
        const Origin at{whole.file, JsonPointer() / key};
        if (key == "name") {
            if (value.is_string() && !value.get<std::string>().empty()) out.name = value.get<std::string>();
            else pass.failAt(at, "expected a scene name");
        } else if (key == "objects") {
            if (!value.is_array()) {
                pass.failAt(at, "expected a list");
                continue;
            }
            // Root -1 marks nodes outside any template, whose "/" paths start from the scene's
            // roots.
            for (std::size_t i = 0; i < value.size(); ++i)
                if (auto root = pass.read(value[i], {whole.file, at.at / i}, -1)) out.roots.push_back(std::move(*root));
        } else {
            pass.failAt(at, "unknown key '" + key + "'");
        }
    }
}
}  // namespace

// Does not throw for a bad scene but returns what could be read, so callers must look at `errors`
// before using the nodes. The file's stem is set as the name first and a valid name in the
// document replaces it: "content/scenes/cave.json" starts as "cave".
SceneNodes readSceneNodes(std::shared_ptr<const json> document, const std::string& file, const LoadSource& source) {
    SceneNodes out;
    out.name = std::filesystem::path(file).stem().string();
    out.documents.push_back(document);
    NodePass pass(source, out);
    readDocument(pass, *document, file, out);
    return out;
}

// Gives at most one root, and none when the file cannot be read or does not hold an object. A root
// can come together with errors, so having one does not mean the template is good.
SceneNodes readTemplateNodes(const std::string& name, const LoadSource& source) {
    SceneNodes out;
    out.name = name;
    NodePass pass(source, out);
    // Problems go straight into the result, as there is no place using the template to name.
    std::shared_ptr<const json> document = pass.templateDocument(name, out.errors);
    if (document)
        if (auto root = pass.templateRoot(name, *document, pass.templateFile(name).string()))
            out.roots.push_back(std::move(*root));
    return out;
}

// Makes one component that belongs to no object. References are dropped, since there is no tree to
// find them in, and problems are not described: any failed field makes the result null.
std::unique_ptr<Component> readDetached(const ComponentNode& node, const LayerNames& layers) {
    struct Reader : LoadContext {
        explicit Reader(const LayerNames& names) : names(names) {}
        const LayerNames& names;
        bool failed = false;
        void fail(const std::string&) override { failed = true; }
        void resolveLater(std::string, std::function<std::string(Object*)>) override {}
        const LayerNames& layers() const override { return names; }
    } reader(layers);
    DetachedObjects detached;
    std::unique_ptr<Component> component = node.type->create();
    for (const FieldNode& f : node.fields) {
        if (f.name == "enabled") {
            bool enabled = true;
            FieldTraits<bool>::read(*f.value, enabled, reader);
            component->setEnabled(enabled);
            continue;
        }
        try {
            // Relies on the node pass having let through only names the type has. A throwing field
            // is noted and the rest are still read.
            node.type->field(f.name)->read(*component, *f.value, reader);
        } catch (const std::exception&) {
            reader.failed = true;
        }
    }
    if (reader.failed) return nullptr;
    return component;
}

}  // namespace eng
