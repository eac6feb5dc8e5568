#pragma once
// The settings page's controls: each shows one player option and sets it when the player
// moves or taps it, and follows the option when it changes elsewhere (reset to defaults).
#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/ui/text.h"

namespace rotline {

// Beside a slider: its range is the option's, its caption shows the value in `unit`
// ("x" a factor, "deg" degrees, "%" a share of 1 as a percentage, "%whole" a whole percentage).
class OptionSlider : public eng::Component {
public:
    std::string key;
    std::string unit;
    eng::Ref<eng::ui::Text> valueText;

    void onEnable() override;
    void onDisable() override;
    // Bound to the slider's onValueChanged.
    void SetValue(float value);
    void optionChanged(const std::string& changedKey);

    static void describe(eng::Describe<OptionSlider>& d) {
        d.field("key", &OptionSlider::key)
            .field("unit", &OptionSlider::unit)
            .field("valueText", &OptionSlider::valueText)
            .op("SetValue", &OptionSlider::SetValue);
    }

private:
    void show();
};

// Beside a button: each tap takes the option to the next of `values`; the label shows its name.
class OptionChoice : public eng::Component {
public:
    std::string key;
    std::vector<int> values;
    std::vector<std::string> names;
    eng::Ref<eng::ui::Text> label;

    void onEnable() override;
    void onDisable() override;
    void Next();
    void optionChanged(const std::string& changedKey);

    static void describe(eng::Describe<OptionChoice>& d) {
        d.field("key", &OptionChoice::key)
            .field("values", &OptionChoice::values)
            .field("names", &OptionChoice::names)
            .field("label", &OptionChoice::label)
            .op("Next", &OptionChoice::Next);
    }

private:
    int current() const;
    void show();
};

}  // namespace rotline
