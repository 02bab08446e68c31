// Pointer handlers added from code, and clicks simulated on buttons.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_extensions.h"

namespace ui_tests {
namespace {

using Kestova::UIExtensions;

class UiExtensionsTest : public ::testing::Test {
protected:
    UiExtensionsTest() { world.MakeCurrent(); }
    engine::World world;
};

TEST_F(UiExtensionsTest, add_event_adds_a_trigger_once_and_a_new_entry_per_handler) {
    engine::SceneObject* object = world.CreateObject("Toggle");
    auto* image = object->AddComponent<engine::Image>();
    std::vector<std::string> calls;

    UIExtensions::AddEvent(*object, engine::EventTriggerType::PointerDown, [&](engine::PointerEventData& d) {
        // The cast drops the fraction, so a position of 42.0 is journalled as "object 42" and the
        // comparison needs no float formatting.
        calls.push_back("object " + std::to_string(static_cast<int>(d.position.x)));
    });
    // Passing a component registers on the object that owns it. The trigger made by the first call
    // is found and reused, which gives one EventTrigger with two entries.
    UIExtensions::AddEvent(*image, engine::EventTriggerType::PointerDown,
                           [&](engine::PointerEventData&) { calls.push_back("component"); });

    auto triggers = object->GetComponents<engine::EventTrigger>();
    ASSERT_EQ(triggers.size(), 1u);
    EXPECT_EQ(triggers[0]->triggers.size(), 2u);
    engine::PointerEventData down;
    down.position = {42.0f, 7.0f};
    triggers[0]->OnPointerDown(down);
    // Both entries are for PointerDown, so this call must add nothing to the list. The two
    // handlers run in the order they were added.
    triggers[0]->OnPointerUp(down);
    EXPECT_EQ(calls, (std::vector<std::string>{"object 42", "component"}));
}

TEST_F(UiExtensionsTest, a_simulated_click_selects_the_button_clicks_next_frame_and_deselects_later) {
    engine::SceneObject* object = world.CreateObject("Play");
    object->UseTransform<engine::RectTransform>();
    auto* button = object->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    auto& events = engine::EventSystem::Of(world);

    // Selection happens inside the call, but the click is left for the next frame. A caller cannot
    // rely on the button's handlers having run when this returns.
    UIExtensions::ClickButton(*button);
    EXPECT_EQ(events.currentSelectedGameObject(), object);
    EXPECT_EQ(clicks, 0);

    world.Tick(0.02f);
    EXPECT_EQ(clicks, 1);
    // After these there have been ten ticks: 0.2 s since the call, but only 0.18 s since the frame
    // that clicked. The button is still selected, and the eleventh tick, 0.2 s after the click,
    // clears it. The wait is thus counted from the click.
    for (int i = 0; i < 9; ++i) world.Tick(0.02f);
    EXPECT_EQ(events.currentSelectedGameObject(), object);
    world.Tick(0.02f);
    EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace ui_tests
