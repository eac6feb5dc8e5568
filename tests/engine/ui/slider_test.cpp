/*
 * Sends values through a Slider and checks both the stored value and the calls its binding makes
 * on a receiver.
 */
#include <gtest/gtest.h>

#include "engine/ui/slider.h"
#include "ui_test.h"

using Calls = std::vector<std::string>;

TEST(UiSlider, ClampsRoundsAndPassesEachNewValueToItsBindings) {
    ui_test::UiWorld t;
    auto& receiver = t.object("Options").addComponent<ui_test::Receiver>();
    auto& slider = t.object("Volume").addComponent<eng::ui::Slider>();
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    // The binding's own argument is replaced by the slider's value.
    slider.onValueChanged = {{eng::Ref<eng::Object>(&receiver), "scale", std::string("ignored")}};

    // 3.6 rounds to 4 and is passed on; 4.2 also rounds to 4, so no second call follows; 25 is
    // clamped to 10.
    slider.setValue(3.6f);
    slider.setValue(4.2f);
    slider.setValue(25);
    EXPECT_EQ(slider.value(), 10);
    EXPECT_EQ(receiver.calls, (Calls{"scale 4.00", "scale 10.0"}));

    slider.maxValue = 5;
    EXPECT_EQ(slider.value(), 5);
}
