/*
 * Ties sliders and choice buttons to player options by key. A control reads its option when
 * enabled and then listens to the options' changed event until disabled. Input is written to the
 * option, and the caption or label is redrawn from the option's value, so the option stays the one
 * source of what is shown.
 */
#include "game/menus/option_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ui/slider.h"
#include "game/progress/player_options.h"

namespace rotline {

namespace {

// A share of 0.5 with "%" and a value of 50 with "%whole" both read "50 %". An unknown unit falls
// back to two decimals.
std::string shownValue(double v, const std::string& unit) {
    char text[32];
    if (unit == "x") std::snprintf(text, sizeof text, "%.1f\u00d7", v);
    else if (unit == "deg") std::snprintf(text, sizeof text, "%d\u00b0", static_cast<int>(std::lround(v)));
    else if (unit == "%") std::snprintf(text, sizeof text, "%d %%", static_cast<int>(std::lround(v * 100)));
    else if (unit == "%whole") std::snprintf(text, sizeof text, "%d %%", static_cast<int>(std::lround(v)));
    else std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

}  // namespace

void OptionSlider::onEnable() {
    const OptionSpec* spec = PlayerOptions::spec(key);
    auto* slider = getComponent<eng::ui::Slider>();
    if (!spec || !slider) return;
    // The range and whole-number mode are set before the value, so the slider takes the value
    // under this option's limits.
    slider->minValue = static_cast<float>(spec->min);
    slider->maxValue = static_cast<float>(spec->max);
    slider->wholeNumbers = spec->kind == OptionSpec::Kind::Whole;
    slider->setValue(static_cast<float>(PlayerOptions::current().value(key)));
    show();
    PlayerOptions::current().changed.subscribe(this, &OptionSlider::optionChanged);
}

void OptionSlider::onDisable() { PlayerOptions::current().changed.unsubscribe(this, &OptionSlider::optionChanged); }

void OptionSlider::SetValue(float value) {
    PlayerOptions& options = PlayerOptions::current();
    // The slider says its value back when the page sets it from the option.
    if (static_cast<float>(options.value(key)) == value) return;
    options.set(key, value);
}

void OptionSlider::optionChanged(const std::string& changedKey) {
    if (changedKey != key) return;
    if (auto* slider = getComponent<eng::ui::Slider>()) slider->setValue(static_cast<float>(PlayerOptions::current().value(key)));
    show();
}

void OptionSlider::show() {
    if (valueText) valueText->text = shownValue(PlayerOptions::current().value(key), unit);
}

void OptionChoice::onEnable() {
    show();
    PlayerOptions::current().changed.subscribe(this, &OptionChoice::optionChanged);
}

void OptionChoice::onDisable() { PlayerOptions::current().changed.unsubscribe(this, &OptionChoice::optionChanged); }

// Rounded so that a stored double can be matched against the int values.
int OptionChoice::current() const { return static_cast<int>(std::lround(PlayerOptions::current().value(key))); }

void OptionChoice::Next() {
    if (values.empty()) return;
    const auto at = std::find(values.begin(), values.end(), current());
    // With values 30, 60, 120, a current 120 gives (2 + 1) % 3 = 0 and wraps to 30. A value not in
    // the list also goes to the first.
    const std::size_t next = at == values.end() ? 0 : (static_cast<std::size_t>(at - values.begin()) + 1) % values.size();
    PlayerOptions::current().set(key, values.at(next));
}

void OptionChoice::optionChanged(const std::string& changedKey) {
    if (changedKey == key) show();
}

void OptionChoice::show() {
    if (!label) return;
    const auto at = std::find(values.begin(), values.end(), current());
    // names runs parallel to values and needs an entry for each, or at() throws; an unlisted value
    // shows an empty label.
    label->text = at == values.end() ? "" : names.at(static_cast<std::size_t>(at - values.begin()));
}

}  // namespace rotline
