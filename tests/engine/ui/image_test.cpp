/*
 * Checks that an image clamps its fill amount on both ways in: 3 read from a scene becomes 1, and
 * -0.5 given to the setter becomes 0.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "ui_test.h"

TEST(UiImage, KeepsItsFillAmountBetweenZeroAndOne) {
    ui_test::UiWorld t;
    t.load("Hud", R"([{ "name": "Bar", "components": [{ "type": "Image", "fillAmount": 3 }] }])");
    auto& image = *t.world().find("/Bar")->getComponent<eng::ui::Image>();
    EXPECT_EQ(image.fillAmount(), 1);
    image.setFillAmount(-0.5f);
    EXPECT_EQ(image.fillAmount(), 0);
    image.setFillAmount(0.4f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.4f);
}
