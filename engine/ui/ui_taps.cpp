/*
 * Finds a button from a text target and clicks it. tapButton and canTap share findTarget, so they
 * agree on what can be tapped; it takes either a scene path or an "op:" pattern, which
 * findByOperation checks against the buttons' bindings. Only tapButton logs the reason for a miss.
 */
#include "engine/ui/ui_taps.h"

#include <optional>
#include <string_view>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"

namespace eng::ui {

namespace {

// An argument that holds no object reference, or one whose target is gone, counts as no match.
bool argumentIsObjectNamed(const Value& arg, std::string_view name) {
    auto* ref = std::get_if<Ref<Object>>(&arg);
    auto* object = ref ? detail::pickTarget<SceneObject>(ref->get()) : nullptr;
    return object && object->name == name;
}

// Without an objectName the op alone decides; with one, the same binding must satisfy both.
bool matches(const Button& button, std::string_view op, const std::optional<std::string_view>& objectName) {
    if (!button.interactable || !button.isActiveAndEnabled()) return false;
    for (const Binding& b : button.onClick)
        if (b.op == op && (!objectName || argumentIsObjectNamed(b.arg, *objectName))) return true;
    return false;
}

Button* findByOperation(const World& world, std::string_view op, const std::optional<std::string_view>& objectName) {
    // The active scene goes first and is skipped in the loop, so it is not searched twice; with
    // none active, the world's order stands.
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

// The button `target` names, or null with `why` saying what is wrong.
Button* findTarget(const World& world, const std::string& target, std::string& why) {
    std::string_view rest = target;
    if (rest.starts_with("op:")) {
        rest.remove_prefix(3);
        // Only the first colon splits: "op:Load:Door:2" gives the op "Load" and the object
        // "Door:2".
        auto colon = rest.find(':');
        std::optional<std::string_view> objectName;
        if (colon != std::string_view::npos) objectName = rest.substr(colon + 1);
        Button* button = findByOperation(world, rest.substr(0, colon), objectName);
        if (!button) why = "no active, interactable button has that binding";
        return button;
    }
    SceneObject* object = world.find(target);
    Button* button = object ? object->getComponent<Button>() : nullptr;
    // The order matters: each test relies on the pointers the earlier ones found non-null.
    if (!object) why = "no such object";
    else if (!button) why = "the object has no Button";
    else if (!button->interactable) why = "the button is not interactable";
    else if (!button->isActiveAndEnabled()) why = "the button is not active";
    else return button;
    return nullptr;
}

}  // namespace

bool tapButton(World& world, const std::string& target) {
    std::string why;
    Button* button = findTarget(world, target, why);
    if (!button) {
        logError("tap " + target + ": " + why);
        return false;
    }
    // Finding a button is not enough for true; click() has the last word.
    return button->click();
}

bool canTap(const World& world, const std::string& target) {
    std::string why;
    return findTarget(world, target, why) != nullptr;
}

}  // namespace eng::ui
