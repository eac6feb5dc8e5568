#include "game/menus/player_touch_layout.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/store/settings_service.h"
#include "game/progress/player_options.h"

namespace rotline {

namespace {

constexpr std::string_view kPrefix = "opt.touchLayout.";

float aspectOf(eng::ScreenSize s) { return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1; }

// The stored text for this shape of screen, or for the nearest shape that has one; and its
// key. A shape reset to the shipped layout holds an empty text, which it keeps.
std::pair<std::string, std::string> storedText(eng::ScreenSize screen) {
    PlayerOptions& options = PlayerOptions::current();
    const eng::StoredSettings& store = eng::World::current().service<eng::Settings>().store();
    std::string key = touchLayoutKey(screen);
    if (store.hasKey(key)) return {key, options.text(key)};
    std::string text;
    const float aspect = aspectOf(screen);
    float nearest = 1e9f;
    for (const std::string& other : store.keysWithPrefix(kPrefix)) {
        const float otherAspect = std::strtof(other.c_str() + kPrefix.size(), nullptr);
        std::string otherText = options.text(other);
        if (otherText.empty() || std::fabs(otherAspect - aspect) >= nearest) continue;
        nearest = std::fabs(otherAspect - aspect);
        key = other;
        text = std::move(otherText);
    }
    return {key, text};
}

// The layout stored under `key` as `text`: the shipped one for an empty text or one that is no layout.
eng::ui::TouchLayout layoutFrom(const std::string& key, const std::string& text) {
    if (text.empty()) return {};
    if (auto layout = eng::ui::TouchLayout::fromText(text)) return *layout;
    eng::logWarn("touch layout: [" + key + "] is no layout, using the shipped one");
    return {};
}

}  // namespace

std::string touchLayoutKey(eng::ScreenSize screen) {
    char key[64];
    std::snprintf(key, sizeof key, "%s%.2f", std::string(kPrefix).c_str(), aspectOf(screen));
    return key;
}

eng::ui::TouchLayout storedTouchLayout(eng::ScreenSize screen) {
    const auto [key, text] = storedText(screen);
    return layoutFrom(key, text);
}

void storeTouchLayout(eng::ScreenSize screen, const eng::ui::TouchLayout& layout) {
    PlayerOptions::current().setText(touchLayoutKey(screen), layout.toText());
}

void forgetTouchLayout(eng::ScreenSize screen) { PlayerOptions::current().setText(touchLayoutKey(screen), ""); }

void PlayerTouchLayout::onFrame() {
    const eng::ScreenSize screen = eng::screenSize();
    const auto [key, text] = storedText(screen);
    // Applied again on a screen of another size too, where each control is kept whole anew.
    std::string now = key + "@" + std::to_string(screen.width) + "x" + std::to_string(screen.height) + " " + text;
    if (now == applied_) return;
    if (auto* controls = object().getComponent<eng::ui::TouchControlsLayout>()) controls->apply(layoutFrom(key, text));
    applied_ = std::move(now);
}

}  // namespace rotline
