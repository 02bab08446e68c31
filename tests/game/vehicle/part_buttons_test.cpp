/*
 * Checks how part buttons are shared out among a vehicle's parts and how one button behaves
 * through press, release, cooldown and toggling. The fixture builds a panel of three buttons in a
 * world of its own; a test makes parts, passes them to InitPartButtons and then works a button,
 * either by calling OnPressed and OnReleased or through the event trigger on its face. Results are
 * read from the parts' counters and from the button's look. Time moves only when a test calls
 * Advance, so checks made without it see the state at the same instant.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/effects.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/rover_part.h"
#include "game/ui/ui_game.h"
#include "game/vehicle/rover_part_behavior.h"
#include "game/vehicle/rover_part_button.h"

namespace {

using Kestova::RoverPartBehavior;
using Kestova::RoverPartButton;

// Counts rather than flags, so that a call made twice or one wrongly let through during a cooldown
// shows up as a wrong number.
struct CountingPart : RoverPartBehavior {
    int pressed = 0;
    int released = 0;
    void OnButtonPressed() override { ++pressed; }
    void OnButtonReleased() override { ++released; }
};

// The game screen's part-button panel with three buttons built as the
// template builds them: a root with the RoverPartButton, a button image with
// its shadow, an icon, a toggle base plate and the cooldown fill.
class PartButtons : public ::testing::Test {
protected:
    engine::World world;
    Kestova::UIGame* game = nullptr;
    engine::RectTransform* panel = nullptr;
    std::vector<RoverPartButton*> buttons;
    // Tests compare kinds by address, so all parts of a kind must point at the same fixture
    // object. wheelKind is left at its defaults and stands for a part that gets no button.
    Kestova::RoverPart rocketKind, fanKind, wheelKind, spikesKind;

    engine::SceneObject* UiObject(const char* name, engine::Transform* parent) {
        auto* o = world.CreateObject(name, parent);
        o->UseTransform<engine::RectTransform>();
        return o;
    }

    RoverPartButton* MakeButton(engine::Transform* parent) {
        auto* root = UiObject("PartButton", parent);
        root->SetActive(false);  // fields first, hooks after, as loading does
        auto* b = root->AddComponent<RoverPartButton>();
        // The icon and the progress fill hang under the face and move with it when it rises or
        // sinks. The toggle plate hangs under the root instead, so it stays where it is.
        auto* face = UiObject("Button", &root->transform());
        face->AddComponent<engine::Image>();
        b->buttonShadow = face->AddComponent<engine::Shadow>();
        b->button = face->AddComponent<engine::Button>();
        b->iconImage = UiObject("Icon", &face->transform())->AddComponent<engine::Image>();
        b->toggleBottomImage = UiObject("Bottom", &root->transform())->AddComponent<engine::Image>();
        b->progressImage = UiObject("Progress", &face->transform())->AddComponent<engine::Image>();
        root->SetActive(true);
        return b;
    }

    void SetUp() override {
        world.MakeCurrent();
        auto* screen = UiObject("UIGame", nullptr);
        game = screen->AddComponent<Kestova::UIGame>();
        auto* panelObject = UiObject("PartButtons", &screen->transform());
        panel = static_cast<engine::RectTransform*>(&panelObject->transform());
        panel->SetSizeDelta({0.0f, 260.0f});
        // The panel starts exactly its own height (260) below its resting place, so a finished
        // slide ends at y = 0.
        panel->SetAnchoredPosition({0.0f, -260.0f});
        game->buttonsParent = panel;
        for (int i = 0; i < 3; ++i) {
            buttons.push_back(MakeButton(panel));
            game->partButtons.emplace_back(buttons.back());
        }
        // This leaves three behaviours to test: the rocket is a plain hold button, the fan a hold
        // button with a 1 s cooldown, and the spikes a toggle.
        for (auto* kind : {&rocketKind, &fanKind, &spikesKind}) kind->hasButton = true;
        spikesKind.isToggle = true;
        fanKind.hasCooldown = true;
        fanKind.cooldownTime = 1.0f;
    }

    CountingPart* Part(const Kestova::RoverPart* kind) {
        auto* part = world.CreateObject("Part")->AddComponent<CountingPart>();
        // The kind is all that the grouping needs, so the part is connected without a vehicle.
        part->Connect(kind, nullptr, nullptr);
        return part;
    }

    void Advance(float seconds) {
        // Rounded, not truncated: 0.54 / 0.02 may come out just under 27 in floats, and a plain
        // cast would then drop a step.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / 0.02f)); i < n; ++i) world.Tick(0.02f);
    }

    static float FaceHeight(RoverPartButton& b) {
        return static_cast<engine::RectTransform&>(b.button->transform()).anchoredPosition().y;
    }
    // Up and down are both exact states. A face halfway between 0 and 15 is neither, so a false
    // LooksUp does not mean that the button looks down.
    static bool LooksUp(RoverPartButton& b) { return b.buttonShadow->enabled() && FaceHeight(b) == 15.0f; }
    static bool LooksDown(RoverPartButton& b) { return !b.buttonShadow->enabled() && FaceHeight(b) == 0.0f; }

    // The pointer reaches the button through its object's event trigger.
    static void Pointer(RoverPartButton& b, bool down) {
        // MakeButton adds no trigger by hand, so this also checks that the components supply one.
        // The ASSERT leaves only this helper; the calling test carries on after a failure.
        auto* trigger = b.button->object().GetComponent<engine::EventTrigger>();
        ASSERT_NE(trigger, nullptr);
        engine::PointerEventData data;
        if (down) trigger->OnPointerDown(data);
        else trigger->OnPointerUp(data);
    }
};

TEST_F(PartButtons, parts_are_grouped_by_kind_in_order_of_first_appearance) {
    CountingPart* rocketA = Part(&rocketKind);
    CountingPart* wheel = Part(&wheelKind);
    CountingPart* fan = Part(&fanKind);
    CountingPart* rocketB = Part(&rocketKind);
    // The first rocket takes button 0, the wheel and the null entry take none, the fan takes
    // button 1, and the second rocket joins button 0. Button 2 is left over and must be hidden.
    game->InitPartButtons({rocketA, wheel, nullptr, fan, rocketB});

    EXPECT_TRUE(buttons[0]->object().activeSelf());
    EXPECT_EQ(buttons[0]->Data(), &rocketKind);
    ASSERT_EQ(buttons[0]->Parts().size(), 2u);
    EXPECT_EQ(buttons[0]->Parts()[0].Get(), rocketA);
    EXPECT_EQ(buttons[0]->Parts()[1].Get(), rocketB);
    EXPECT_TRUE(buttons[1]->object().activeSelf());
    EXPECT_EQ(buttons[1]->Data(), &fanKind);
    EXPECT_FALSE(buttons[2]->object().activeSelf());

    buttons[0]->OnPressed();
    EXPECT_EQ(rocketA->pressed, 1);
    EXPECT_EQ(rocketB->pressed, 1) << "one button fires every part of its kind";
    EXPECT_EQ(fan->pressed, 0);
}

TEST_F(PartButtons, a_vehicle_without_button_parts_shows_no_button_but_the_panel_still_slides_up) {
    game->InitPartButtons({Part(&wheelKind), Part(&wheelKind)});
    for (auto* b : buttons) EXPECT_FALSE(b->object().activeSelf());
    // 25 steps of 0.02 s; the slide must have landed exactly on its target by then, as the
    // comparison has no tolerance.
    Advance(0.5f);
    EXPECT_EQ(panel->anchoredPosition(), glm::vec2(0.0f, 0.0f));
}

TEST_F(PartButtons, a_press_during_the_cooldown_does_nothing_and_neither_does_its_release) {
    CountingPart* fan = Part(&fanKind);
    game->InitPartButtons({fan});
    RoverPartButton& b = *buttons[0];
    EXPECT_TRUE(LooksDown(b)) << "a hold button starts flat";
    EXPECT_FALSE(b.toggleBottomImage->enabled());

    Pointer(b, true);
    EXPECT_EQ(fan->pressed, 1);
    Pointer(b, false);
    EXPECT_EQ(fan->released, 1);
    EXPECT_TRUE(LooksUp(b));
    EXPECT_FALSE(b.button->enabled());
    EXPECT_TRUE(b.progressImage->enabled());
    // No step has run since the release, so the fill is still full.
    EXPECT_FLOAT_EQ(b.progressImage->fillAmount, 1.0f);

    // The trigger is called directly even though the engine button is disabled, so the unchanged
    // counters show that the part button itself drops the press.
    Pointer(b, true);
    Pointer(b, false);
    EXPECT_EQ(fan->pressed, 1);
    EXPECT_EQ(fan->released, 1);
    EXPECT_TRUE(LooksUp(b)) << "the ignored press left the look alone";

    // Half of the 1 s cooldown leaves half the fill; the tolerance of 0.03 covers one step of 0.02
    // either way.
    Advance(0.5f);
    EXPECT_NEAR(b.progressImage->fillAmount, 0.5f, 0.03f);
    // 27 more steps make 1.04 s in all, two steps past the end, so float rounding cannot leave the
    // cooldown unfinished.
    Advance(0.54f);
    EXPECT_TRUE(b.button->enabled());
    EXPECT_FALSE(b.progressImage->enabled());
    Pointer(b, true);
    EXPECT_EQ(fan->pressed, 2);
}

TEST_F(PartButtons, a_hold_button_without_cooldown_is_ready_again_at_once) {
    CountingPart* rocket = Part(&rocketKind);
    game->InitPartButtons({rocket});
    RoverPartButton& b = *buttons[0];
    b.OnPressed();
    b.OnReleased();
    EXPECT_TRUE(b.button->enabled());
    EXPECT_FALSE(b.progressImage->enabled());
    // No step runs between the release and this press, so the button must become ready within
    // OnReleased itself.
    b.OnPressed();
    EXPECT_EQ(rocket->pressed, 2);
}

TEST_F(PartButtons, a_toggle_switches_on_and_off_with_each_press_and_ignores_releases) {
    CountingPart* spikes = Part(&spikesKind);
    game->InitPartButtons({spikes});
    RoverPartButton& b = *buttons[0];
    EXPECT_TRUE(b.toggleBottomImage->enabled());
    EXPECT_TRUE(LooksUp(b));

    b.OnPressed();
    b.OnReleased();
    EXPECT_TRUE(b.IsPressed());
    EXPECT_EQ(spikes->pressed, 1);
    EXPECT_EQ(spikes->released, 0);
    EXPECT_TRUE(LooksDown(b));

    // For a toggle it is the second press, not the pointer's release, that sends OnButtonReleased
    // to the parts.
    b.OnPressed();
    EXPECT_FALSE(b.IsPressed());
    EXPECT_EQ(spikes->released, 1);
    EXPECT_TRUE(LooksUp(b));

    b.OnPressed();
    // The third press left the toggle on. The same button serves the next drive, so
    // InitPartButtons has to clear that state.
    game->InitPartButtons({spikes});  // the next drive
    EXPECT_FALSE(b.IsPressed());
}

TEST_F(PartButtons, the_authored_button_template_wires_every_piece) {
    // Capturing starts before the template is fetched, so that messages from loading it are caught
    // as well as those from copying it.
    engine::LogCapture log;
    const engine::SceneObject* source = engine::Assets::Main().Template("ui/part_button");
    ASSERT_NE(source, nullptr);
    auto* copy = engine::Instantiate(*source, panel);
    auto* b = copy->GetComponent<RoverPartButton>();
    ASSERT_NE(b, nullptr);
    for (bool set : {bool(b->iconImage), bool(b->buttonShadow), bool(b->button), bool(b->toggleBottomImage),
                     bool(b->progressImage)})
        EXPECT_TRUE(set);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

    // Replaces the three hand-built buttons in the game's list, so the fan can only land on the
    // authored copy.
    game->partButtons = {b};
    CountingPart* fan = Part(&fanKind);
    game->InitPartButtons({fan});
    Pointer(*b, true);
    Pointer(*b, false);
    EXPECT_EQ(fan->pressed, 1);
    EXPECT_TRUE(LooksUp(*b));
    EXPECT_TRUE(b->progressImage->enabled()) << "the cooldown shows";
}

}  // namespace
