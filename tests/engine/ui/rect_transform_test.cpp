/*
 * Checks where rect transforms end up on the screen and how they are read from authored data. Most
 * tests build rects under the fixture's 1080x1920 canvas, set anchors, pivot, size and position,
 * and compare the resulting screen rect in pixels. Others change a parent, a canvas scale or the
 * screen size and expect dependent rects to follow, or map screen points back into a rect. The
 * last two load objects from JSON and check the rect values, the log messages and a copy. Layout
 * values count y upwards, while screen rects count it downwards from the top.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/describe.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui_fixture.h"

namespace {

using engine::Rect2D;
using engine::RectTransform;
using ui_test::RectNear;

// For point_bottom_left the 100x50 rect has its pivot 10 right of and 20 above the canvas's
// bottom-left corner, so its top on the screen is 1920 - 20 - 50 = 1850.
struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect2D screen;  // expected, pixels from the top-left, directly under a 1080x1920 canvas
};

// The TEST_F cases below share this fixture only for its canvas; they must not call GetParam,
// which has no value there.
class RectLayout : public ui_test::UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayout, places_the_rect_on_the_screen) {
    const LayoutCase& c = GetParam();
    auto& rect = world.CreateObject("R", &canvas->transform())->UseTransform<RectTransform>();
    rect.SetLayout(c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.anchoredPosition);
    EXPECT_TRUE(RectNear(rect.GetScreenRect(), c.screen));
    // Only the size is compared, with zeros for the position, because the local rect is not
    // measured from the screen's corner.
    EXPECT_TRUE(RectNear({0, 0, rect.rect().width, rect.rect().height}, {0, 0, c.screen.width, c.screen.height}));
}

// Where the anchors differ on an axis, sizeDelta is added to the distance between them.
// stretch_with_margins is 1080 - 100 = 980 wide, with 50 on each side. bottom_bar stretches in x
// only: 1080 - 40 = 1040 wide, a fixed 150 high, with its top at 1920 - 30 - 150 = 1740.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayout,
    ::testing::Values(
        LayoutCase{"point_centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100}, {0, 0}, {440, 910, 200, 100}},
        LayoutCase{"point_bottom_left", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {10, 1850, 100, 50}},
        LayoutCase{"point_top_right", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-30, -40}, {950, 40, 100, 50}},
        LayoutCase{"pivot_at_top_left_corner", {.5f, .5f}, {.5f, .5f}, {0, 1}, {200, 100}, {0, 0}, {540, 960, 200, 100}},
        LayoutCase{"stretch_full", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
        LayoutCase{"stretch_with_margins", {0, 0}, {1, 1}, {.5f, .5f}, {-100, -200}, {0, 0}, {50, 100, 980, 1720}},
        LayoutCase{"stretch_offset_by_position", {0, 0}, {1, 1}, {.5f, .5f}, {-100, -200}, {10, 10},
                   {60, 90, 980, 1720}},
        LayoutCase{"bottom_bar", {0, 0}, {1, 0}, {.5f, 0}, {-40, 150}, {0, 30}, {20, 1740, 1040, 150}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RectLayout, children_lay_out_in_their_parents_rect_and_follow_its_changes) {
    auto& panel = world.CreateObject("Panel", &canvas->transform())->UseTransform<RectTransform>();
    panel.SetLayout({0, 0}, {1, 1}, {.5f, .5f}, {-100, -200}, {0, 0});  // 50, 100, 980 x 1720
    auto& corner = world.CreateObject("Corner", &panel)->UseTransform<RectTransform>();
    corner.SetLayout({1, 1}, {1, 1}, {1, 1}, {100, 100}, {-10, -10});
    auto& fill = world.CreateObject("Fill", &corner)->UseTransform<RectTransform>();
    fill.Stretch();
    // The panel's top-right corner is at (1030, 100). Ten in from both edges puts the corner's
    // right side at 1020 and its top at 110, so its left side is at 920.
    EXPECT_TRUE(RectNear(corner.GetScreenRect(), {920, 110, 100, 100}));
    EXPECT_TRUE(RectNear(fill.GetScreenRect(), {920, 110, 100, 100}));

    // The parent shrinks: the corner follows its top-right, the fill its parent.
    panel.SetSizeDelta({-300, -200});
    // The panel is now 780 wide, from 150 to 930, so its right edge and the corner both move 100
    // to the left.
    EXPECT_TRUE(RectNear(corner.GetScreenRect(), {820, 110, 100, 100}));
    EXPECT_TRUE(RectNear(fill.GetScreenRect(), {820, 110, 100, 100}));

    // Scale and rotation of a parent apply around its pivot.
    panel.SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_TRUE(RectNear(panel.GetScreenRect(), {540 - 195, 960 - 430, 390, 860}));
    // Half scale shrinks the inset as well as the size: the corner ends 5 px inside the panel's
    // edge and is 50 px wide, hence 55.
    EXPECT_TRUE(RectNear(corner.GetScreenRect(), {540 + 195 - 55, 960 - 430 + 5, 50, 50}));
    panel.SetLocalScale({1, 1, 1});
    panel.SetLocalEulerAngles({0, 0, 90});  // counter-clockwise on the screen
    // The screen rect is the upright box around the turned panel, so 780 by 1720 becomes 1720 by
    // 780 and reaches past the screen's sides.
    EXPECT_TRUE(RectNear(panel.GetScreenRect(), {540 - 860, 960 - 390, 1720, 780}));

    // Setting the size keeps the anchors; moving under another parent lays out again.
    corner.SetSize({40, 30});
    EXPECT_EQ(corner.sizeDelta(), glm::vec2(40, 30));
    auto& other = world.CreateObject("Other", &canvas->transform())->UseTransform<RectTransform>();
    other.SetLayout({0, 0}, {0, 0}, {0, 0}, {400, 400}, {0, 0});
    corner.SetParent(&other, false);
    // Other covers y from 1520 to 1920. The corner keeps its anchors and its offset of ten: left
    // is 400 - 10 - 40 = 350, top is 1520 + 10 = 1530.
    EXPECT_TRUE(RectNear(corner.GetScreenRect(), {350, 1530, 40, 30}));
}

TEST_F(RectLayout, screen_points_map_into_the_rect_through_scale_and_rotation) {
    auto& rect = world.CreateObject("R", &canvas->transform())->UseTransform<RectTransform>();
    rect.SetLayout({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100}, {0, 0});
    rect.SetLocalEulerAngles({0, 0, 90});  // now 100 wide and 200 tall on the screen
    // Both answers depend on the turn: unturned, the rect reaches only 50 px up but 100 px
    // sideways, so each check would give the opposite result.
    EXPECT_TRUE(rect.ContainsScreenPoint({540, 960 - 95}));
    EXPECT_FALSE(rect.ContainsScreenPoint({540 + 60, 960}));
    glm::vec2 local;
    ASSERT_TRUE(rect.ScreenPointToLocal({540, 960 - 50}, local));  // 50 px up the screen: +x after the turn
    EXPECT_NEAR(local.x, 50, 1e-3);
    EXPECT_NEAR(local.y, 0, 1e-3);
    // A zero scale flattens the rect to a point, so no local position can be worked back from the
    // screen and both calls must return false.
    rect.SetLocalScale({0, 0, 1});
    EXPECT_FALSE(rect.ScreenPointToLocal({540, 960}, local));
    EXPECT_FALSE(rect.ContainsScreenPoint({540, 960}));
}

struct ScalerCase {
    const char* name;
    int width, height;
    float match;
    float scale;
};

class Scaler : public ui_test::UiFixture, public ::testing::WithParamInterface<ScalerCase> {};

// A button authored at 1080x1920: 400x160, centred, 120 above the bottom edge.
TEST_P(Scaler, scales_reference_pixels_to_the_screen) {
    const ScalerCase& c = GetParam();
    engine::Screen::SetSize(c.width, c.height);
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = c.match;
    auto& button = world.CreateObject("Button", &canvas->transform())->UseTransform<RectTransform>();
    button.SetLayout({.5f, 0}, {.5f, 0}, {.5f, 0}, {400, 160}, {0, 120});
    auto& page = world.CreateObject("Page", &canvas->transform())->UseTransform<RectTransform>();
    page.Stretch();
    // No frame is ticked in this test, so the layout is refreshed by hand after the scaler is set
    // up.
    engine::UiSystem::Of(world).RefreshLayout();

    auto* c0 = canvas->GetComponent<engine::Canvas>();
    EXPECT_NEAR(c0->scaleFactor(), c.scale, 1e-4);
    // Inside the canvas the page is measured in scaled units: at tablet_width, 1536 / 1.4222 =
    // 1080 wide and 2048 / 1.4222 = 1440 high. Its screen rect still covers the full pixel size.
    EXPECT_NEAR(page.rect().width, c.width / c.scale, 1e-2);
    EXPECT_NEAR(page.rect().height, c.height / c.scale, 1e-2);
    EXPECT_TRUE(RectNear(page.GetScreenRect(), {0, 0, float(c.width), float(c.height)}));
    float s = c.scale;
    EXPECT_TRUE(RectNear(button.GetScreenRect(),
                         {c.width / 2.0f - 200 * s, c.height - 120 * s - 160 * s, 400 * s, 160 * s}, 0.1f));
}

// The tablet's ratios are 1536 / 1080 = 1.4222 and 2048 / 1920 = 1.0667. A match of 0 takes the
// first, 1 the second, and 0.5 their geometric mean, sqrt(1.4222 * 1.0667) = 1.2317, not the plain
// average of 1.2444.
INSTANTIATE_TEST_SUITE_P(Screens, Scaler,
                         ::testing::Values(ScalerCase{"phone_width", 1080, 1920, 0.0f, 1.0f},
                                           ScalerCase{"phone_blend", 1080, 1920, 0.5f, 1.0f},
                                           ScalerCase{"phone_height", 1080, 1920, 1.0f, 1.0f},
                                           ScalerCase{"tablet_width", 1536, 2048, 0.0f, 1.4222222f},
                                           ScalerCase{"tablet_blend", 1536, 2048, 0.5f, 1.2316805f},
                                           ScalerCase{"tablet_height", 1536, 2048, 1.0f, 1.0666667f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RectLayout, a_screen_resize_reaches_the_layout_at_the_next_refresh) {
    auto& page = world.CreateObject("Page", &canvas->transform())->UseTransform<RectTransform>();
    page.Stretch();
    engine::Screen::SetSize(720, 1280);
    world.Tick(1.0f / 60.0f);
    EXPECT_TRUE(RectNear(page.GetScreenRect(), {0, 0, 720, 1280}));
}

TEST(RectTransformData, authored_rect_values_load_and_survive_copies) {
    engine::Screen::SetSize(1080, 1920);
    engine::World world;
    engine::Assets assets;
    engine::LogCapture log;
    // The "size" entry is there on purpose: an unknown rect field must cost one warning, while the
    // fields beside it still load.
    auto roots = assets.LoadObjects(R"({
        "name": "Canvas", "rect": {},
        "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}],
        "children": [{
            "name": "Play",
            "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                     "sizeDelta": [400, 160], "anchoredPosition": [0, 120], "size": [1, 2]},
            "components": [{"type": "Image", "color": "#FF8000"}],
            "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}]
        }]
    })",
                                    world, nullptr, "ui.json");
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                        "[Assets] ui.json: /children/0/rect/size: RectTransform has no such field (ignored)"));
    // The streamed text is evaluated only when the check fails, so the [0] is read only when there
    // is an error to show.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Texts(engine::LogLevel::Error)[0];
    EXPECT_FALSE(log.HasFragment(engine::LogLevel::Warning, "unknown object key"));

    auto* play = dynamic_cast<RectTransform*>(&world.Find("Canvas/Play")->transform());
    ASSERT_NE(play, nullptr);
    // Left is 540 - 200 = 340 and top is 1920 - 120 - 160 = 1640. The label stretches over its
    // parent with no margins, so it must match exactly.
    EXPECT_TRUE(RectNear(play->GetScreenRect(), {340, 1640, 400, 160}));
    auto* label = dynamic_cast<RectTransform*>(&world.Find("Canvas/Play/Label")->transform());
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(RectNear(label->GetScreenRect(), {340, 1640, 400, 160}));

    // Printing shows the rect values under the same key.
    std::string printed = engine::DescribeObject(*world.Find("Canvas/Play"), false);
    EXPECT_NE(printed.find("\"rect\": {"), std::string::npos) << printed;
    // The match includes the line break and indent, so a change in how arrays are printed fails it
    // too.
    EXPECT_NE(printed.find("\"sizeDelta\": [\n      400"), std::string::npos) << printed;

    // A copy keeps the kind and the values, and lays out under its new parent.
    auto* copy = engine::Instantiate(*world.Find("Canvas/Play"), &roots[0]->transform());
    ASSERT_NE(copy, nullptr);
    auto* copied = dynamic_cast<RectTransform*>(&copy->transform());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->sizeDelta(), glm::vec2(400, 160));
    EXPECT_EQ(copied->anchoredPosition(), glm::vec2(0, 120));
    EXPECT_TRUE(RectNear(copied->GetScreenRect(), {340, 1640, 400, 160}));
    ASSERT_NE(dynamic_cast<RectTransform*>(copy->transform().Find("Label")), nullptr);
}

TEST(RectTransformData, a_rect_that_is_not_an_object_is_reported) {
    engine::World world;
    engine::Assets assets;
    engine::LogCapture log;
    assets.LoadObjects(R"({"name": "A", "rect": [1, 2]})", world, nullptr, "bad.json");
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "[Assets] bad.json: /rect: expected an object of RectTransform fields"));
    // The object must exist despite the error, since the result of Find is dereferenced; it just
    // keeps an ordinary transform.
    EXPECT_EQ(dynamic_cast<RectTransform*>(&world.Find("A")->transform()), nullptr);
}

}  // namespace
