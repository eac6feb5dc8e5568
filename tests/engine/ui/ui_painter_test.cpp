/*
 * Checks what the UI draws by reading the vertices, indices and batches of a DrawList. A scene is
 * loaded from JSON, laid out for a screen size and painted into an empty list; tests then measure
 * the bounds or the covered area, or look at vertex colours. Each call to paint lays the scene out
 * again, so a test can change a component and paint once more without running a frame. The last
 * test fills an Overlay by hand and paints that instead.
 */
#include <gtest/gtest.h>

#include "engine/render/overlay.h"
#include "engine/render/texture_library.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_painter.h"
#include "ui_test.h"

namespace {

eng::DrawList paint(ui_test::UiWorld& t, int width = 1280, int height = 720) {
    eng::DrawList out;
    eng::ui::paintUi(eng::ui::layoutUi(t.world(), width, height), out);
    return out;
}

// Screen area covered by the triangles of the list.
float area(const eng::DrawList& list) {
    float total = 0;
    const auto& v = list.vertices();
    const auto& i = list.indices();
    // Every three indices form a triangle. The bound k + 2 also keeps an empty list out of the
    // loop, which then gives an area of 0.
    for (std::size_t k = 0; k + 2 < i.size(); k += 3) {
        eng::Vec2 a = v[i[k]].position, b = v[i[k + 1]].position, c = v[i[k + 2]].position;
        // Half the cross product of two sides is the triangle's area. The absolute value makes
        // winding irrelevant, and overlapping triangles are counted twice.
        total += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return total;
}

// The edges start inside out so that the first vertex replaces them all. An empty list leaves them
// that way, which fails the edge checks instead of passing as a box at zero.
struct Bounds {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
};
Bounds bounds(const eng::DrawList& list) {
    Bounds b;
    for (const auto& v : list.vertices()) {
        b.left = std::min(b.left, v.position.x), b.right = std::max(b.right, v.position.x);
        b.top = std::min(b.top, v.position.y), b.bottom = std::max(b.bottom, v.position.y);
    }
    return b;
}

// Gives a scene with one 200 by 100 image, centred on its canvas. The amount is written with the
// six decimals of std::to_string, enough for the shares used here.
std::string filled(const std::string& method, int origin, float amount) {
    return R"([{ "name": "Canvas", "components": [{ "type": "Canvas" }], "children": [{ "name": "Bar", "components": [
        { "type": "RectTransform", "sizeDelta": [200, 100] },
        { "type": "Image", "imageType": "Filled", "fillMethod": ")" +
           method + R"(", "fillOrigin": )" + std::to_string(origin) + R"(, "fillAmount": )" + std::to_string(amount) +
           " }] }] }]";
}

}  // namespace

TEST(UiPainting, BarFillsCoverTheirShareFromTheirOrigin) {
    // The edges follow from the amount: 0.25 of the 200-pixel width is 50, so origin 0 fills 540
    // to 590 and origin 1 fills 690 to 740. Vertically, 0.2 of 100 pixels from the top is 310 to
    // 330.
    struct Case {
        const char* method;
        int origin;
        float amount;
        float left, top, right, bottom;
    };
    // The bar spans 540..740 by 310..410 on the screen.
    const Case cases[] = {
        {"Horizontal", 0, 0.25f, 540, 310, 590, 410},
        {"Horizontal", 1, 0.25f, 690, 310, 740, 410},
        {"Vertical", 0, 0.5f, 540, 360, 740, 410},  // from the bottom
        {"Vertical", 1, 0.2f, 540, 310, 740, 330},  // from the top
    };
    for (const Case& c : cases) {
        ui_test::UiWorld t;
        t.load("Hud", filled(c.method, c.origin, c.amount));
        Bounds b = bounds(paint(t));
        EXPECT_NEAR(b.left, c.left, 0.01) << c.method << c.origin;
        EXPECT_NEAR(b.top, c.top, 0.01) << c.method << c.origin;
        EXPECT_NEAR(b.right, c.right, 0.01) << c.method << c.origin;
        EXPECT_NEAR(b.bottom, c.bottom, 0.01) << c.method << c.origin;
    }
}

TEST(UiPainting, AnImageThatKeepsItsAspectFitsItsSpriteInsideItsRectangle) {
    // A 400 by 100 sprite is limited by the width of 200 and becomes 50 high, so it spans 335 to
    // 385. A square one is limited by the height and becomes 100 wide, from 590 to 690.
    struct Case {
        int width, height;  // of the sprite
        bool keep;
        float left, top, right, bottom;
    };
    // The rectangle spans 540..740 by 310..410 on the screen.
    const Case cases[] = {
        {400, 100, true, 540, 335, 740, 385},   // wider: bands above and below
        {100, 100, true, 590, 310, 690, 410},   // narrower: bands at the sides
        {100, 100, false, 540, 310, 740, 410},  // stretched, as before
    };
    for (const Case& c : cases) {
        ui_test::UiWorld t;
        // The library is shared beyond this world, so each case puts its own pixels under the same
        // name before painting. The buffer holds four bytes a pixel, all 255, which is opaque
        // white.
        eng::TextureLibrary::current().put(
            "test:sprite", eng::Pixels{c.width, c.height, std::vector<std::uint8_t>(c.width * c.height * 4, 255)});
        t.load("Hud", std::string(R"([{ "name": "Canvas", "components": [{ "type": "Canvas" }], "children": [{ "name": "P",
            "components": [{ "type": "RectTransform", "sizeDelta": [200, 100] },
            { "type": "Image", "sprite": "test:sprite", "preserveAspect": )") +
                          (c.keep ? "true" : "false") + " }] }] }]");
        Bounds b = bounds(paint(t));
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_NEAR(b.left, c.left, 0.01);
        EXPECT_NEAR(b.top, c.top, 0.01);
        EXPECT_NEAR(b.right, c.right, 0.01);
        EXPECT_NEAR(b.bottom, c.bottom, 0.01);
    }
}

TEST(UiPainting, RadialFillsCoverTheirShareOfTheRectangle) {
    for (float amount : {0.f, 0.1f, 0.125f, 0.3f, 0.5f, 0.77f, 1.f})
        for (int origin : {0, 1, 2, 3}) {
            ui_test::UiWorld t;
            t.load("Hud", filled("Radial360", origin, amount));
            // Every eighth ends at a corner or the middle of a side, whatever the rectangle's shape.
            float share = area(paint(t)) / (200 * 100);
            // At an eighth the fill is a triangle from the centre to half a side, such as 100 by
            // 50 / 2 = 2500 of 20000. Between such points equal angles do not sweep equal areas,
            // so there only some cover is required. Comparing floats exactly works because the
            // amounts are the same literals as in the list.
            if (amount == 0.125f || amount == 0.5f || amount == 0.f || amount == 1.f)
                EXPECT_NEAR(share, amount, 1e-3) << amount << " from " << origin;
            else EXPECT_GT(share, 0) << amount;
        }
}

// Growing the other way would fill 640 to 740, so the left and right edges tell the direction.
TEST(UiPainting, ARadialFillGrowsClockwiseFromTheBottom) {
    ui_test::UiWorld t;
    t.load("Hud", filled("Radial360", 0, 0.25f));
    Bounds b = bounds(paint(t));
    // A quarter turn clockwise from straight down covers the lower left quarter.
    EXPECT_NEAR(b.left, 540, 0.01);
    EXPECT_NEAR(b.right, 640, 0.01);
    EXPECT_NEAR(b.top, 360, 0.01);
    EXPECT_NEAR(b.bottom, 410, 0.01);
}

TEST(UiPainting, TextIsAlignedInItsBoxAndWrapsAtItsWidth) {
    ui_test::UiWorld t;
    t.load("Hud", R"([{ "name": "Canvas", "components": [{ "type": "Canvas" }], "children": [
        { "name": "Short", "components": [{ "type": "RectTransform", "sizeDelta": [600, 100] },
            { "type": "Text", "text": "HI", "alignment": "UpperLeft", "fontSize": 40 }] } ] }])");
    // The box spans 340 to 940 by 310 to 410. The ten pixels allowed on the left leave room for
    // the space before the first glyph, and a bottom above 360 means one line at the top.
    Bounds b = bounds(paint(t));
    EXPECT_GE(b.left, 340);
    EXPECT_LT(b.left, 350);
    EXPECT_GE(b.top, 310);
    EXPECT_LT(b.bottom, 360);

    auto& text = *t.world().find("/Canvas/Short")->getComponent<eng::ui::Text>();
    // The live component is changed, and the next paint must wrap and align the new text without a
    // reload.
    text.text = "many words that will never fit on one line of six hundred units at this size";
    text.alignment = eng::ui::TextAnchor::MiddleCenter;
    b = bounds(paint(t));
    EXPECT_GE(b.left, 340);
    EXPECT_LE(b.right, 940);
    EXPECT_GT(b.bottom - b.top, 80);  // two lines or more
}

// On a half-size screen the layout shrinks to half; 12-unit print, 12 pixels high on the
// reference screen, grows back to that height where its box has room, only as far as
// the box's width where it has not, and stays as written where it overflows already.
TEST(UiPainting, SmallTextGrowsOnAHalfSizeScreenAsFarAsItsBoxAllows) {
    struct Case {
        const char* what;
        int boxWidth;
        float minShare, maxShare;  // its width at half size, as a share of its width at full size
    };
    // Without growth the share is 0.5, and with full growth it is 1. The 60-unit box is 30 pixels
    // wide at half size, so the text can only grow until it fills those 30, somewhere between the
    // two.
    const Case cases[] = {{"a roomy box", 600, 0.99f, 1.01f},
                          {"a box a little wider than the text", 60, 0.52f, 0.8f},
                          {"a box the text overflows", 20, 0.49f, 0.51f}};
    for (const Case& c : cases) {
        ui_test::UiWorld t;
        t.load("Hud", R"([{ "name": "Canvas", "components": [{ "type": "Canvas" }], "children": [
            { "name": "Label", "components": [{ "type": "RectTransform", "sizeDelta": [)" +
                          std::to_string(c.boxWidth) + R"(, 40] },
                { "type": "Text", "text": "RELOAD", "fontSize": 12 }] } ] }])");
        Bounds full = bounds(paint(t)), half = bounds(paint(t, 640, 360));
        float share = (half.right - half.left) / (full.right - full.left);
        EXPECT_GE(share, c.minShare) << c.what;
        EXPECT_LE(share, c.maxShare) << c.what;
        // The grown text may not pass its box, which is half as wide here. Text that already
        // overflowed may keep its plain half width, hence the larger of the two.
        EXPECT_LE(half.right - half.left, std::max(c.boxWidth / 2.0f, (full.right - full.left) / 2) + 0.01f) << c.what;
    }
}

TEST(UiPainting, RichTextColoursOnlyItsTaggedWords) {
    ui_test::UiWorld t;
    t.load("Hud", R"([{ "name": "Canvas", "components": [{ "type": "Canvas" }], "children": [
        { "name": "Cash", "components": [{ "type": "RectTransform", "sizeDelta": [600, 100] },
            { "type": "RichText", "text": "ab<color=red>cd</color>", "color": [1, 1, 1, 1] }] } ] }])");
    auto list = paint(t);
    // Each glyph has four vertices, so 16 also proves that the tags themselves are not drawn.
    ASSERT_EQ(list.vertices().size(), 16u);  // four glyphs
    for (std::size_t v = 0; v < 16; ++v) {
        // The first eight vertices belong to the two untagged letters and keep the component's own
        // colour.
        eng::Color want = v < 8 ? eng::Color{1, 1, 1, 1} : eng::Color{1, 0, 0, 1};
        EXPECT_EQ(list.vertices()[v].color, want) << v;
    }
}

TEST(UiPainting, ButtonsTintTheirImageByTheirLook) {
    ui_test::UiWorld t;
    t.load("Menu", R"([{ "name": "Canvas", "components": [{ "type": "Canvas" }], "children": [
        { "name": "Play", "components": [{ "type": "Image", "color": [1, 0.5, 0.5, 1] }, { "type": "Button" }] } ] }])");
    auto& button = *t.world().find("/Canvas/Play")->getComponent<eng::ui::Button>();
    EXPECT_EQ(paint(t).vertices().front().color, (eng::Color{1, 0.5f, 0.5f, 1}));
    button.interactable = false;
    // The image's alpha is 1, so 0.5 comes from the look of a button that cannot be used.
    EXPECT_FLOAT_EQ(paint(t).vertices().front().color.a, 0.5f);
}

TEST(UiPainting, TheOverlayDrawsLowerDepthsLast) {
    eng::Overlay overlay;
    overlay.begin(1280, 720);
    // The depth is a setting that applies to the draws after it. The call with the lower depth is
    // made first, so the order of calls alone would give the wrong result.
    overlay.depth = -5;
    overlay.drawTexture({0, 0, 10, 10}, eng::TextureRef{"black"});
    overlay.depth = 3;
    overlay.drawTexture({0, 0, 10, 10}, eng::TextureRef{"white"});
    eng::DrawList list;
    eng::ui::paintOverlay(overlay, list);
    // Two different textures need two batches, which makes the drawing order readable from the
    // batch list.
    ASSERT_EQ(list.batches().size(), 2u);
    EXPECT_EQ(list.batches()[0].texture, "white");
    EXPECT_EQ(list.batches()[1].texture, "black");
}
