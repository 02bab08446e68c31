// The scroll view as a finger uses it, the grid layout that fills it and the
// scrollbar that follows it. One fixture: a 600 px wide viewport at the top-left
// of the screen holding a 1500 px wide content with a button in it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/effects.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/scrollbar.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::PointerPhase;

// The content is 1500 wide in a 600 viewport, so its x runs from 0 at the start to -900 at the
// end. Before scrolling, the button covers 100..300 by 150..350 on the screen.
class ScrollViewFixture : public ui_test::UiFixture {
protected:
    engine::ScrollView* scroll = nullptr;
    engine::RectTransform* content = nullptr;
    engine::Button* button = nullptr;
    int clicks = 0;

    ScrollViewFixture() {
        engine::Image* viewport = MakeImage(canvas, "Viewport", 0, 100, 600, 300);
        viewport->object().AddComponent<engine::RectMask>();
        engine::SceneObject* moved = MakeRect(&viewport->object(), "Content", 0, 0, 1500, 300);
        content = &moved->UseTransform<engine::RectTransform>();
        scroll = viewport->object().AddComponent<engine::ScrollView>();
        scroll->content = content;
        engine::Image* face = MakeImage(moved, "Button", 100, 50, 200, 200);
        button = face->object().AddComponent<engine::Button>();
        button->onClick.Subscribe([this] { ++clicks; });
    }

    float ContentX() const { return content->anchoredPosition().x; }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
    // A finger drag from x0 to x1 at y = 250, one move per frame.
    void Drag(float x0, float x1, int steps, bool release = true) {
        Pointer(PointerPhase::Down, x0, 250);
        // A frame follows the down and each move, so the step count sets the finger's speed: 200
        // px in 4 steps is 50 px a frame.
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            Pointer(PointerPhase::Drag, x0 + (x1 - x0) * static_cast<float>(i) / steps, 250);
            Frames(1);
        }
        // With release false the finger stays down, and the caller must send the Up itself.
        if (release) Pointer(PointerPhase::Up, x1, 250);
    }
};

TEST_F(ScrollViewFixture, a_tap_on_a_button_inside_clicks_and_scrolls_nothing) {
    Tap(200, 250);
    Frames(10);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ContentX(), 0.0f);
}

TEST_F(ScrollViewFixture, a_drag_that_starts_on_a_button_scrolls_and_does_not_click) {
    // The button travels with the finger and covers -50..150 at the release, so x = 100 is still
    // on it. The click is missing because the drag took over, not because the finger left the
    // button.
    Drag(250, 100, 10);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(ContentX(), -150.0f, 0.5f) << "inside the ends the content follows the finger exactly";
}

TEST_F(ScrollViewFixture, past_an_end_the_content_moves_less_than_the_finger_and_springs_back) {
    Drag(100, 400, 10, false);
    EXPECT_GT(ContentX(), 0.0f);
    EXPECT_LT(ContentX(), 300.0f * 0.6f) << "rubber band";
    Pointer(PointerPhase::Up, 400, 250);
    Frames(60);
    EXPECT_NEAR(ContentX(), 0.0f, 0.5f);
    EXPECT_EQ(scroll->velocity().x, 0.0f);
}

TEST_F(ScrollViewFixture, a_flick_glides_on_slows_down_and_stops_inside_the_ends) {
    Drag(500, 300, 4);  // 50 px a frame: 3000 px/s
    // This is near -200, so the checks below expect the content to come to rest roughly between
    // -500 and -900.
    const float released = ContentX();
    Frames(1);
    EXPECT_LT(ContentX(), released) << "keeps going the finger's way";
    EXPECT_LT(scroll->velocity().x, 0.0f);
    Frames(600);
    EXPECT_EQ(scroll->velocity().x, 0.0f);
    EXPECT_LT(ContentX(), released - 300.0f) << "a flick carries the list well past the release";
    EXPECT_GE(ContentX(), -900.0f - 0.5f) << "and settles inside its ends";
}

TEST_F(ScrollViewFixture, a_disabled_scroll_view_takes_no_drag_and_the_button_gets_its_click) {
    scroll->SetEnabled(false);
    // Nothing scrolls, so the button stays at 100..300 and the release at x = 100 falls right on
    // its left edge, which counts as inside.
    Drag(250, 100, 10);
    EXPECT_EQ(ContentX(), 0.0f);
    EXPECT_EQ(clicks, 1) << "the release lands on the button that was pressed";
}

TEST_F(ScrollViewFixture, the_normalised_position_places_the_content_and_a_short_content_rests_at_its_start) {
    scroll->SetNormalizedPosition({0.5f, 1.0f});
    EXPECT_NEAR(ContentX(), -450.0f, 0.01f);
    // At 400 the content is narrower than the 600 viewport, so there is no distance left to scroll
    // and the position must read 0, not a division by a zero or negative range.
    content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, 400.0f);
    Frames(60);
    EXPECT_NEAR(ContentX(), 0.0f, 0.01f);
    EXPECT_EQ(scroll->normalizedPosition().x, 0.0f);
}

TEST_F(ScrollViewFixture, the_scrollbar_follows_in_steps_and_dragging_it_scrolls) {
    engine::SceneObject* barObject = &MakeImage(canvas, "Bar", 0, 450, 600, 20)->object();
    engine::SceneObject* handle = MakeRect(barObject, "Handle", 0, 0, 0, 0);
    auto* bar = barObject->AddComponent<engine::Scrollbar>();
    bar->handleRect = &handle->UseTransform<engine::RectTransform>();
    bar->SetNumberOfSteps(3);
    scroll->horizontalScrollbar = bar;

    // Three steps give the values 0, 0.5 and 1, so the switch from 0 to 0.5 lies at 0.25; input
    // above 1 is held at 1.
    EXPECT_EQ(bar->Snap(0.2f), 0.0f);
    EXPECT_EQ(bar->Snap(0.3f), 0.5f);
    EXPECT_EQ(bar->Snap(1.7f), 1.0f);

    scroll->SetNormalizedPosition({0.7f, 1.0f});
    EXPECT_EQ(bar->value(), 0.5f) << "the nearest of the three steps";
    EXPECT_NEAR(bar->size, 600.0f / 1500.0f, 1e-4f);
    // The handle takes 0.4 of the bar, which leaves 0.6 for travel; at value 0.5 its left edge is
    // at 0.3.
    EXPECT_NEAR(handle->UseTransform<engine::RectTransform>().anchorMin().x, 0.5f * (1.0f - 0.4f), 1e-4f);

    // Dragging the handle to the bar's right end scrolls the list to its end.
    Pointer(PointerPhase::Down, 300, 460);
    // The handle covers x = 180..420, so the press is on its middle. The 20 px move starts the
    // drag, and 700 is past the bar's end at 600, which must stop at the value 1.
    Pointer(PointerPhase::Drag, 320, 460);
    Pointer(PointerPhase::Drag, 700, 460);
    Pointer(PointerPhase::Up, 700, 460);
    EXPECT_EQ(bar->value(), 1.0f);
    EXPECT_NEAR(ContentX(), -900.0f, 0.01f);
}

// Two rows need 7 / 2 rounded up = 4 columns, filled downwards first. Cells repeat every 100 + 10
// across and 80 + 6 down, so cell 6 is at the top of column 3, at x = 5 + 3 * 110.
TEST(GridLayout, seven_cells_in_two_rows_fill_four_columns_top_to_bottom) {
    engine::World world;
    engine::SceneObject* object = world.CreateObject("Grid");
    object->UseTransform<engine::RectTransform>();
    auto* grid = object->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {100, 80};
    grid->spacing = {10, 6};
    grid->padding = {5, 7, 3, 9};
    grid->startAxis = engine::GridAxis::Vertical;
    grid->constraint = engine::GridConstraint::FixedRowCount;
    grid->constraintCount = 2;
    EXPECT_EQ(grid->ColumnsAndRows(7), glm::ivec2(4, 2));
    EXPECT_EQ(grid->ColumnsAndRows(1), glm::ivec2(1, 1));
    EXPECT_EQ(grid->CellOffset(0, 7), glm::vec2(5, 3));
    EXPECT_EQ(grid->CellOffset(1, 7), glm::vec2(5, 3 + 86));
    EXPECT_EQ(grid->CellOffset(6, 7), glm::vec2(5 + 3 * 110, 3));

    for (int i = 0; i < 3; ++i) world.CreateObject("Cell", &object->transform())->UseTransform<engine::RectTransform>();
    object->transform().GetChild(1)->object().SetActive(false);  // inactive cells take no place
    grid->Layout();
    // With child 1 inactive, child 2 takes cell 1, whose top-left is (5, 89). Adding half a cell
    // gives (55, 129), and y is negated because anchored positions count upwards.
    auto& third = dynamic_cast<engine::RectTransform&>(*object->transform().GetChild(2));
    EXPECT_EQ(third.sizeDelta(), glm::vec2(100, 80));
    EXPECT_EQ(third.anchoredPosition(), glm::vec2(5 + 50, -(3 + 86 + 40))) << "the second cell, centred in it";
}

}  // namespace
