/*
 * Checks where layoutUi puts elements on the screen. Scenes are written as JSON, loaded into a
 * world and laid out for a given screen size; the resulting elements carry a rectangle in their
 * own space and a mapping to screen pixels. Most tests turn that into an upright box and compare
 * its edges, while others ask about list order, hit tests or the reverse step from a screen point
 * to a local position. Layout y runs up and screen y runs down, which is why expected tops and
 * bottoms look swapped against the JSON.
 */
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "ui_test.h"

namespace {

struct Box {
    float left, top, right, bottom;  // screen pixels
};

// The screen box of the element named `name`, from its corners.
Box boxOf(const std::vector<eng::ui::UiElement>& elements, const std::string& name) {
    // The first element with the name wins, so a test scene should use a measured name once.
    for (const auto& e : elements)
        if (e.object->name == name) {
            // Two opposite corners are enough for an unrotated element. They are sorted because
            // the mapping turns y over.
            eng::Vec2 a = e.toScreen.apply(e.min), b = e.toScreen.apply(e.max);
            return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        }
    // The failure does not stop the test; the zero box returned here will usually fail the
    // comparison as well.
    ADD_FAILURE() << "no element " << name;
    return {};
}

void expectBox(Box got, Box want, const std::string& what) {
    EXPECT_NEAR(got.left, want.left, 0.01) << what;
    EXPECT_NEAR(got.top, want.top, 0.01) << what;
    EXPECT_NEAR(got.right, want.right, 0.01) << what;
    EXPECT_NEAR(got.bottom, want.bottom, 0.01) << what;
}

// The child is pasted in as JSON text, so it must be one complete object, or several separated by
// commas.
std::string canvasWith(const std::string& child) {
    return R"([{ "name": "Canvas", "components": [{ "type": "Canvas" }], "children": [)" + child + "] }]";
}

}  // namespace

TEST(UiLayout, PlacesRectanglesByAnchorsPivotsSizesAndPositions) {
    struct Case {
        const char* what;
        const char* element;
        Box screen;
    };
    // sizeDelta is added to the span between the anchors. The first box has both anchors in the
    // middle, so 200 by 100 around 640, 360 gives 540 to 740 and 310 to 410. The lower left one
    // occupies 20 to 70 units above the bottom, which is 650 to 700 on the screen. In the last
    // case the group without a RectTransform fills the canvas, so its child gets the lower right
    // quarter.
    const Case cases[] = {
        {"a centred box",
         R"({ "name": "E", "components": [{ "type": "RectTransform", "sizeDelta": [200, 100] }] })",
         {540, 310, 740, 410}},
        {"stretched to the parent",
         R"({ "name": "E", "components": [{ "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1] }] })",
         {0, 0, 1280, 720}},
        {"pinned to the lower left by its corner",
         R"({ "name": "E", "components": [{ "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
              "pivot": [0, 0], "anchoredPosition": [10, 20], "sizeDelta": [100, 50] }] })",
         {10, 650, 110, 700}},
        {"a top bar stretched across",
         R"({ "name": "E", "components": [{ "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
              "pivot": [0.5, 1], "sizeDelta": [0, 80] }] })",
         {0, 0, 1280, 80}},
        {"moved up by its transform",
         R"({ "name": "E", "position": [0, 60, 0], "components": [{ "type": "RectTransform", "sizeDelta": [100, 100] }] })",
         {590, 250, 690, 350}},
        {"scaled about its pivot",
         R"({ "name": "E", "scale": [2, 0.5, 1], "components": [{ "type": "RectTransform", "sizeDelta": [100, 100] }] })",
         {540, 335, 740, 385}},
        {"inside a parent without a RectTransform",
         R"({ "name": "Group", "children": [{ "name": "E", "components": [{ "type": "RectTransform", "anchorMin": [0.5, 0],
              "anchorMax": [1, 0.5] }] }] })",
         {640, 360, 1280, 720}},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps the elements called E apart.
        ui_test::UiWorld t;
        t.load("Ui", canvasWith(c.element));
        expectBox(boxOf(eng::ui::layoutUi(t.world(), 1280, 720), "E"), c.screen, c.what);
    }
}

TEST(UiLayout, ScalesTheReferenceResolutionToFitTheScreen) {
    ui_test::UiWorld t;
    t.load("Ui", canvasWith(R"({ "name": "E", "components": [{ "type": "RectTransform", "sizeDelta": [200, 100] }] })"));
    // The scale is the smaller of 640/1280 and 360/720, both 0.5, so 200 by 100 becomes 100 by 50
    // around 320, 180. At 640 by 720 the width still gives 0.5 and only the middle moves down, to
    // 360.
    expectBox(boxOf(eng::ui::layoutUi(t.world(), 640, 360), "E"), {270, 155, 370, 205}, "half size");
    // A taller screen keeps the width's scale and grows the canvas vertically.
    expectBox(boxOf(eng::ui::layoutUi(t.world(), 640, 720), "E"), {270, 335, 370, 385}, "portrait");
}

TEST(UiLayout, LeavesOutInactiveElementsAndOrdersCanvasesBySortOrder) {
    ui_test::UiWorld t;
    t.load("Ui", R"([
        { "name": "Front", "components": [{ "type": "Canvas", "sortOrder": 5 }],
          "children": [{ "name": "Hidden", "active": false, "children": [{ "name": "Inside" }] }] },
        { "name": "Back", "components": [{ "type": "Canvas", "sortOrder": -1 }], "children": [{ "name": "Shown" }] } ])");
    std::vector<std::string> names;
    for (const auto& e : eng::ui::layoutUi(t.world(), 1280, 720)) names.push_back(e.object->name);
    // Back comes first by its sort order of -1 although it is written second. Inside is not marked
    // inactive itself but drops out with its parent, and the canvases are elements too.
    EXPECT_EQ(names, (std::vector<std::string>{"Back", "Shown", "Front"}));
}

TEST(UiLayout, HitTestsFollowRotation) {
    ui_test::UiWorld t;
    t.load("Ui", canvasWith(R"({ "name": "E", "rotation": [0, 0, 90],
        "components": [{ "type": "RectTransform", "sizeDelta": [400, 20] }] })"));
    auto elements = eng::ui::layoutUi(t.world(), 1280, 720);
    // E is the last element, after its canvas. The list is kept in a variable because this
    // reference points into it.
    const auto& e = elements.back();
    // Turned a quarter, the 400 by 20 bar covers 630 to 650 across and 160 to 560 down. The point
    // 820, 360 would be inside the unturned bar and is now outside.
    EXPECT_TRUE(e.contains({640, 360}));
    EXPECT_TRUE(e.contains({640, 540}));  // the long side now runs up and down
    EXPECT_FALSE(e.contains({820, 360}));
}

TEST(UiLayout, PutsAnElementsPivotOnAScreenPointInsideScaledAndOffsetParents) {
    ui_test::UiWorld t;
    t.load("Ui", canvasWith(R"({ "name": "Group", "scale": [2, 2, 1], "components": [{ "type": "RectTransform",
        "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [100, 50], "sizeDelta": [300, 200] }],
        "children": [{ "name": "E", "position": [0, 0, 3], "components": [{ "type": "RectTransform", "anchorMin": [1, 1],
        "anchorMax": [1, 1], "sizeDelta": [20, 20] }] }] })"));
    eng::SceneObject& e = *t.world().find("Canvas/Group/E");
    // The group covers 600 by 400 pixels from 100, 50 above the lower left corner, so E's anchor,
    // its upper right corner, is at 700, 270 on the screen. To reach 640, 360 E must go 60 left
    // and 90 down, which is -30, -45 in the group's doubled units. Later points start from a moved
    // E, so the answer must not depend on where it stands.
    for (eng::Vec2 point : {eng::Vec2{640, 360}, eng::Vec2{10, 700}, eng::Vec2{1200, 30}}) {
        e.transform().setLocalPosition(eng::ui::localPositionAtScreenPoint(e, point));
        // Only x and y are solved for; the depth set in the scene has to survive.
        EXPECT_FLOAT_EQ(e.transform().localPosition().z, 3);
        Box b = boxOf(eng::ui::layoutUi(t.world(), 1280, 720), "E");
        // E keeps its pivot in the middle, so the centre of its box is the pivot's screen point.
        EXPECT_NEAR((b.left + b.right) / 2, point.x, 0.01);
        EXPECT_NEAR((b.top + b.bottom) / 2, point.y, 0.01);
    }
}

// Four cells in rows of three under a 940-unit strip: the cells share its width (300 each
// on the reference screen, the widest allowed on a wide phone, centred), a hidden child
// takes no cell, and the fourth starts the next row.
TEST(UiLayout, AGridSharesItsWidthAmongItsColumnsAndSkipsHiddenChildren) {
    ui_test::UiWorld t;
    t.load("Menu", canvasWith(R"({ "name": "Grid", "components": [
        { "type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "sizeDelta": [940, 200] },
        { "type": "GridLayout", "columns": 3, "cellHeight": 80, "maxCellWidth": 320, "spacing": [20, 10] }],
      "children": [
        { "name": "A", "position": [0, 5, 0] }, { "name": "Hidden", "active": false }, { "name": "B" }, { "name": "C" },
        { "name": "D" }] })"));
    // The strip starts at 640 - 470 = 170. Two gaps of 20 leave 900 units, or 300 for each of
    // three cells, so the second starts at 170 + 300 + 20 = 490. The next row starts at 80 + 10 =
    // 90.
    auto at720 = eng::ui::layoutUi(t.world(), 1280, 720);
    expectBox(boxOf(at720, "A"), {170, -5, 470, 75}, "first cell, moved up by its transform");
    expectBox(boxOf(at720, "B"), {490, 0, 790, 80}, "second cell: the hidden child left no gap");
    expectBox(boxOf(at720, "C"), {810, 0, 1110, 80}, "third cell");
    expectBox(boxOf(at720, "D"), {170, 90, 470, 170}, "the next row");

    // An equal share would now be 1160 / 3, about 387, so the limit of 320 applies. The row takes
    // 3 * 320 + 40 = 1000 of 1200 units, and half the remaining 200 moves it from 40 to 140.
    t.world().find("/Canvas/Grid")->getComponent<eng::ui::RectTransform>()->sizeDelta = {1200, 200};
    auto wide = eng::ui::layoutUi(t.world(), 1280, 720);
    expectBox(boxOf(wide, "A"), {140, -5, 460, 75}, "no wider than the widest cell, the row centred");
}
