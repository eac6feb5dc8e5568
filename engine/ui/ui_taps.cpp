#include "engine/ui/ui_taps.h"

#include <optional>
#include <string_view>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"

namespace eng::ui {

namespace {

bool argumentIsObjectNamed(const Value& arg, std::string_view name) {
    auto* ref = std::get_if<Ref<Object>>(&arg);
    auto* object = ref ? detail::pickTarget<SceneObject>(ref->get()) : nullptr;
    return object && object->name == name;
}

bool matches(const Button& button, std::string_view op, const std::optional<std::string_view>& objectName) {
    if (!button.interactable || !button.isActiveAndEnabled()) return false;
    for (const Binding& b : button.onClick)
        if (b.op == op && (!objectName || argumentIsObjectNamed(b.arg, *objectName))) return true;
    return false;
}

Button* findByOperation(const World& world, std::string_view op, const std::optional<std::string_view>& objectName) {
    std::vector<const Scene*> scenes;
    if (world.activeScene()) scenes.push_back(world.activeScene());
    for (const auto& s : world.scenes())
        if (s.get() != world.activeScene()) scenes.push_back(s.get());
    for (const Scene* scene : scenes)
        for (const auto& root : scene->roots())
            for (Button* button : root->getComponentsInChildren<Button>())
                if (matches(*button, op, objectName)) return button;
    return nullptr;
}

bool fail(const std::string& target, const std::string& why) {
    logError("tap " + target + ": " + why);
    return false;
}

}  // namespace

bool tapButton(World& world, const std::string& target) {
    std::string_view rest = target;
    if (rest.starts_with("op:")) {
        rest.remove_prefix(3);
        auto colon = rest.find(':');
        std::optional<std::string_view> objectName;
        if (colon != std::string_view::npos) objectName = rest.substr(colon + 1);
        Button* button = findByOperation(world, rest.substr(0, colon), objectName);
        if (!button) return fail(target, "no active, interactable button has that binding");
        return button->click();
    }
    SceneObject* object = world.find(target);
    if (!object) return fail(target, "no such object");
    Button* button = object->getComponent<Button>();
    if (!button) return fail(target, "the object has no Button");
    if (!button->interactable) return fail(target, "the button is not interactable");
    if (!button->isActiveAndEnabled()) return fail(target, "the button is not active");
    return button->click();
}

}  // namespace eng::ui
