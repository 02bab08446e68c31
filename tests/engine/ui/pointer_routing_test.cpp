/*
 * Replays pointer events against small UI scenes and checks who reacts. The first fixture puts two
 * overlapping buttons on one canvas and records their clicks by name; a table of cases may alter
 * that scene, sends its events through the world's event system and compares the names. The second
 * fixture hangs recording listeners on event triggers, so the order of gesture events and the data
 * they carry can be compared afterwards. A press lasts from a Down to its Up, unless another Down
 * or a drag handler ends it sooner.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "ui_fixture.h"

namespace {

using engine::PointerPhase;

// Two buttons on one canvas: Back at 100..500, Front over it at 300..700.
class Routing : public ui_test::UiFixture {
public:
    // Front is made second, so as the later sibling it lies over Back where the squares share
    // 300..500. The subscribers append names, so a click that fired twice would show as a repeated
    // entry.
    Routing() {
        backImage = MakeImage(canvas, "Back", 100, 100, 400, 400);
        back = backImage->object().AddComponent<engine::Button>();
        frontImage = MakeImage(canvas, "Front", 300, 300, 400, 400);
        front = frontImage->object().AddComponent<engine::Button>();
        back->onClick.Subscribe([this] { clicks.push_back("Back"); });
        front->onClick.Subscribe([this] { clicks.push_back("Front"); });
    }

    engine::Image* backImage;
    engine::Image* frontImage;
    engine::Button* back;
    engine::Button* front;
    std::vector<std::string> clicks;
};

// setup takes the fixture as an argument because the table is built before any fixture exists. An
// empty clicks list means that neither button may fire.
struct RoutingCase {
    const char* name;
    std::function<void(Routing&)> setup;
    std::vector<engine::PointerEvent> events;
    std::vector<std::string> clicks;
};

// The point is inside Back (100..500) and Front (300..700) alike, so one tap shows which of them
// routing prefers.
const std::vector<engine::PointerEvent> kTapOverlap = {{PointerPhase::Down, {400, 400}}, {PointerPhase::Up, {400, 400}}};

// Each name becomes part of a test name, so it must be unique and use only letters, digits and
// underscores. The points pick regions: (150, 150) is on Back alone, (400, 400) on both, (600,
// 650) on Front alone, (900, 900) on neither.
std::vector<RoutingCase> Cases() {
    using E = engine::PointerEvent;
    // In the grown cases Front reaches from 200 to 800: x = 760 is a hit and x = 820 is not, while
    // (250, 250) goes to Back, whose own square covers that point.
    return {
        {"topmost_takes_the_click", [](Routing&) {}, kTapOverlap, {"Front"}},
        {"back_alone_where_uncovered", [](Routing&) {}, {E{PointerPhase::Down, {150, 150}}, E{PointerPhase::Up, {150, 150}}},
         {"Back"}},
        {"nothing_outside", [](Routing&) {}, {E{PointerPhase::Down, {900, 900}}, E{PointerPhase::Up, {900, 900}}}, {}},
        {"group_without_raycasts_lets_it_through",
         [](Routing& r) { r.front->object().AddComponent<engine::CanvasGroup>()->blocksRaycasts = false; },
         kTapOverlap, {"Back"}},
        {"a_parent_group_without_raycasts_lets_it_through",
         [](Routing& r) {
             // The holder spans the whole canvas, so it does not limit where Front can be hit;
             // only the group on it can change the result.
             auto* holder = r.MakeRect(r.canvas, "Holder", 0, 0, 1080, 1920);
             r.front->transform().SetParent(&holder->transform(), true);
             holder->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
         },
         kTapOverlap, {"Back"}},
        {"non_interactable_button_blocks_but_does_not_click", [](Routing& r) { r.front->SetInteractable(false); },
         kTapOverlap, {}},
        {"non_interactable_group_blocks_but_does_not_click",
         [](Routing& r) { r.front->object().AddComponent<engine::CanvasGroup>()->interactable = false; }, kTapOverlap,
         {}},
        {"image_without_raycast_target_lets_it_through", [](Routing& r) { r.frontImage->raycastTarget = false; },
         kTapOverlap, {"Back"}},
        {"inactive_button_lets_it_through", [](Routing& r) { r.front->object().SetActive(false); }, kTapOverlap,
         {"Back"}},
        {"a_child_graphic_clicks_its_button",
         [](Routing& r) { r.MakeImage(&r.front->object(), "Icon", 50, 50, 100, 100); },
         {E{PointerPhase::Down, {360, 360}}, E{PointerPhase::Up, {360, 360}}}, {"Front"}},
        {"moving_inside_still_clicks", [](Routing&) {},
         {E{PointerPhase::Down, {400, 400}}, E{PointerPhase::Drag, {600, 650}}, E{PointerPhase::Up, {600, 650}}},
         {"Front"}},
        {"drag_out_and_up_elsewhere_gives_no_click", [](Routing&) {},
         {E{PointerPhase::Down, {400, 400}}, E{PointerPhase::Drag, {900, 1500}}, E{PointerPhase::Up, {900, 1500}}},
         {}},
        {"up_on_another_button_clicks_neither", [](Routing&) {},
         {E{PointerPhase::Down, {400, 400}}, E{PointerPhase::Drag, {150, 150}}, E{PointerPhase::Up, {150, 150}}}, {}},
        // Front grown to 600 (200..800 each way) round its 400 square.
        {"a_grown_hit_area_takes_a_tap_beside_the_button", [](Routing& r) { r.frontImage->minHitSize = {600, 600}; },
         {E{PointerPhase::Down, {760, 760}}, E{PointerPhase::Up, {760, 760}}}, {"Front"}},
        {"but_not_past_its_size", [](Routing& r) { r.frontImage->minHitSize = {600, 600}; },
         {E{PointerPhase::Down, {820, 760}}, E{PointerPhase::Up, {820, 760}}}, {}},
        {"and_a_visible_neighbour_under_it_keeps_its_own_taps", [](Routing& r) { r.frontImage->minHitSize = {600, 600}; },
         {E{PointerPhase::Down, {250, 250}}, E{PointerPhase::Up, {250, 250}}}, {"Back"}},
        {"a_lost_up_ends_the_press_without_a_click", [](Routing&) {},
         {E{PointerPhase::Down, {400, 400}}, E{PointerPhase::Down, {150, 150}}, E{PointerPhase::Up, {150, 150}}},
         {"Back"}},
    };
}

// Kept apart from Routing so that the plain TEST_F cases below can use the same scene without a
// parameter.
class RoutingCases : public Routing, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(RoutingCases, clicks_reach_only_the_expected_buttons) {
    GetParam().setup(*this);
    for (const auto& e : GetParam().events) engine::EventSystem::Of(world).OnPointerEvent(e);
    EXPECT_EQ(clicks, GetParam().clicks);
    // Every event list ends with an Up, so no press may be left over, even where no click came of
    // it.
    EXPECT_FALSE(front->isPressed());
    EXPECT_FALSE(back->isPressed());
}

INSTANTIATE_TEST_SUITE_P(Presses, RoutingCases, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routing, a_button_looks_pressed_while_held_and_disabled_when_not_interactable) {
    Pointer(PointerPhase::Down, 400, 400);
    EXPECT_TRUE(front->isPressed());
    EXPECT_EQ(frontImage->tint(), front->pressedColor);
    EXPECT_TRUE(engine::EventSystem::Of(world).IsPointerOverUI());
    Pointer(PointerPhase::Up, 400, 400);
    EXPECT_EQ(frontImage->tint(), front->normalColor);

    front->transition = engine::ButtonTransition::Scale;
    Pointer(PointerPhase::Down, 400, 400);
    EXPECT_FLOAT_EQ(front->transform().localScale().x, front->pressedScale);
    Pointer(PointerPhase::Up, 400, 400);
    EXPECT_FLOAT_EQ(front->transform().localScale().x, 1.0f);

    // The transition is still Scale here, so the disabled tint is expected in that mode too.
    front->object().AddComponent<engine::CanvasGroup>()->interactable = false;
    world.Tick(1.0f / 60.0f);  // the look follows groups at the late update
    EXPECT_EQ(frontImage->tint(), front->disabledColor);
}

// The cover button fills the screen, so all three taps could land on it. The counters are not
// reset between taps: Front gets the first and third, the cover the second.
TEST_F(Routing, the_higher_sorting_order_canvas_takes_input_first) {
    // Created later in the hierarchy but with a lower order: still under the first canvas.
    auto* low = MakeCanvas("Low", -1);
    auto* lowButton = MakeImage(low, "Cover", 0, 0, 1080, 1920)->object().AddComponent<engine::Button>();
    int lowClicks = 0;
    lowButton->onClick.Subscribe([&] { ++lowClicks; });
    Tap(400, 400);
    EXPECT_EQ(clicks, std::vector<std::string>{"Front"});
    EXPECT_EQ(lowClicks, 0);

    low->GetComponent<engine::Canvas>()->sortingOrder = 1;
    Tap(400, 400);
    EXPECT_EQ(lowClicks, 1);
    // A canvas without a raycaster takes no input at all.
    world.Destroy(low->GetComponent<engine::GraphicRaycaster>());
    Tap(400, 400);
    EXPECT_EQ(lowClicks, 1);
    EXPECT_EQ(clicks.size(), 2u);
}

// journal and seen grow together, one entry for each call of a listener made by MakeTrigger, so
// the same index in both describes the same event.
class EventTriggers : public ui_test::UiFixture {
protected:
    engine::EventTrigger* MakeTrigger(engine::SceneObject* parent, const std::string& name, float x, float y) {
        auto* trigger = MakeImage(parent, name, x, y, 300, 300)->object().AddComponent<engine::EventTrigger>();
        for (auto [type, label] : {std::pair{engine::EventTriggerType::PointerDown, "down"},
                                   std::pair{engine::EventTriggerType::PointerUp, "up"},
                                   std::pair{engine::EventTriggerType::PointerClick, "click"},
                                   std::pair{engine::EventTriggerType::BeginDrag, "begin"},
                                   std::pair{engine::EventTriggerType::Drag, "drag"},
                                   std::pair{engine::EventTriggerType::EndDrag, "end"}}) {
            std::string tag = name + "." + label;
            // The tag is captured by value because the listener runs long after this turn of the
            // loop has ended. The event data is copied too, so it can be examined after the
            // gesture.
            trigger->AddListener(type, [this, tag](engine::PointerEventData& d) {
                journal.push_back(tag);
                seen.push_back(d);
            });
        }
        return trigger;
    }
    std::vector<std::string> journal;
    std::vector<engine::PointerEventData> seen;
};

// The move to x = 170 is 20 px from the press and yields both begin and drag; the move to (200,
// 160) yields the second drag, with delta (200 - 170, 160 - 150) = (30, 10). The release is still
// on the slot (100..400), so a click comes as well, between up and end.
TEST_F(EventTriggers, entries_fire_in_gesture_order_with_the_pointer_data) {
    MakeTrigger(canvas, "Slot", 100, 100);
    Pointer(PointerPhase::Down, 150, 150);
    Pointer(PointerPhase::Drag, 155, 152);  // under the drag threshold: nothing yet
    Pointer(PointerPhase::Drag, 170, 150);
    Pointer(PointerPhase::Drag, 200, 160);
    Pointer(PointerPhase::Up, 210, 160);
    EXPECT_EQ(journal, (std::vector<std::string>{"Slot.down", "Slot.begin", "Slot.drag", "Slot.drag", "Slot.up",
                                                 "Slot.click", "Slot.end"}));
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen[2].position, glm::vec2(170, 150));
    EXPECT_EQ(seen[3].delta, glm::vec2(30, 10));
    EXPECT_EQ(seen[3].pressPosition, glm::vec2(150, 150));
    EXPECT_TRUE(seen[3].dragging);
    EXPECT_EQ(seen[0].pointerPress.Get(), world.Find("Canvas/Slot"));
}

// Item covers 100..400 by 100..200 on the screen, inside List. The 100 px move down starts a drag
// that the button does not handle, so the parent gets begin and drag and the button loses its
// press.
TEST_F(EventTriggers, a_drag_handler_above_takes_the_gesture_from_a_button) {
    MakeTrigger(canvas, "List", 100, 100);
    auto* button = MakeImage(world.Find("Canvas/List"), "Item", 0, 0, 300, 100)->object().AddComponent<engine::Button>();
    int clicked = 0;
    button->onClick.Subscribe([&] { ++clicked; });
    Pointer(PointerPhase::Down, 150, 150);
    EXPECT_TRUE(button->isPressed());
    EXPECT_TRUE(journal.empty());  // the button took the down
    Pointer(PointerPhase::Drag, 150, 250);
    EXPECT_FALSE(button->isPressed());
    // The release is back over the button, so the missing click comes from the lost press and not
    // from the finger being elsewhere.
    Pointer(PointerPhase::Up, 150, 150);
    EXPECT_EQ(clicked, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"List.begin", "List.drag", "List.end"}));
}

TEST_F(EventTriggers, a_handler_that_destroys_its_object_ends_the_gesture_safely) {
    auto* trigger = MakeTrigger(canvas, "Gone", 100, 100);
    trigger->AddListener(engine::EventTriggerType::PointerDown,
                         [this](engine::PointerEventData&) { world.Destroy(world.Find("Canvas/Gone")); });
    Pointer(PointerPhase::Down, 150, 150);
    // This move is well past the drag distance, so begin and drag entries would appear if the
    // gesture still reached the destroyed object's listeners.
    Pointer(PointerPhase::Drag, 250, 250);
    Pointer(PointerPhase::Up, 250, 250);
    EXPECT_EQ(journal, std::vector<std::string>{"Gone.down"});
}

}  // namespace
