// Which first-run hint shows in each moment, and the drawn hand's fingertip.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "engine/render/texture.h"
#include "game/ui/hand_sprite.h"
#include "game/ui/onboarding.h"
#include "common/onboarding_print.h"

namespace {

using Kestova::OnboardingHint;
using Kestova::OnboardingSave;
using Kestova::OnboardingScene;

// Tests two separate things: the choice of a first-run hint, and the drawing of the hand that
// points at targets. The choice is a table: each row pairs the saved progress built here with a
// snapshot of the scene, and ChooseOnboardingHint must return the row's hint from those two inputs
// alone. The hand is checked by reading pixels of the drawn sprite around its declared fingertip
// and along its border.
OnboardingSave Done(bool drag, bool play, bool button) {
    OnboardingSave s;
    s.dragDone = drag;
    s.playDone = play;
    s.partButtonDone = button;
    return s;
}

// The scene is filled by position, so a field added or moved in OnboardingScene silently shifts
// the meaning of every row.
struct HintCase {
    const char* name;
    OnboardingSave done;
    OnboardingScene scene;
    OnboardingHint hint;
};

// Scenes: {firstLevel, gameOnTop, launched, trayTarget, pointerHeld, playShown, partButtonShown}
const HintCase kHints[] = {
    {"level_one_build_phase_shows_the_drag", Done(false, false, false), {true, true, false, true, false, false, false},
     OnboardingHint::Drag},
    {"the_drag_steps_aside_while_a_finger_is_down", Done(false, false, false),
     {true, true, false, true, true, false, false}, OnboardingHint::None},
    {"before_the_tray_parts_arrive_there_is_nothing_to_point_at", Done(false, false, false),
     {true, true, false, false, false, false, false}, OnboardingHint::None},
    {"the_drag_is_for_level_one_only", Done(false, false, false), {false, true, false, true, false, false, false},
     OnboardingHint::None},
    {"a_screen_over_the_game_hides_every_hint", Done(false, false, false),
     {true, false, false, true, false, true, false}, OnboardingHint::None},
    {"once_placed_the_drag_never_shows", Done(true, false, false), {true, true, false, true, false, false, false},
     OnboardingHint::None},
    {"play_shown_takes_over_from_the_drag", Done(false, false, false), {true, true, false, true, false, true, false},
     OnboardingHint::Play},
    {"play_keeps_its_hint_while_a_finger_is_down", Done(true, false, false),
     {true, true, false, false, true, true, false}, OnboardingHint::Play},
    {"play_once_pressed_never_shows", Done(true, true, false), {true, true, false, false, false, true, false},
     OnboardingHint::None},
    {"the_first_part_button_pulses_on_any_level", Done(true, true, false),
     {false, true, true, false, false, false, true}, OnboardingHint::PartButton},
    {"a_new_player_starting_later_gets_the_pulse_too", Done(false, false, false),
     {false, true, true, false, false, false, true}, OnboardingHint::PartButton},
    {"no_part_button_no_pulse", Done(true, true, false), {true, true, true, false, false, false, false},
     OnboardingHint::None},
    {"pressed_once_it_never_pulses", Done(true, true, true), {false, true, true, false, false, false, true},
     OnboardingHint::None},
    {"the_game_over_screen_stops_the_pulse", Done(true, true, false), {false, false, true, false, false, false, true},
     OnboardingHint::None},
};

class HintChoice : public ::testing::TestWithParam<HintCase> {};

TEST_P(HintChoice, shows_the_hint_of_the_moment) {
    // Read together, the rows fix a precedence. A covered game gives None even with play shown;
    // play shown beats the drag while it has not been pressed; the drag also needs level one, a
    // tray target and no finger down; the part button ignores the level number and the earlier
    // steps.
    EXPECT_EQ(Kestova::ChooseOnboardingHint(GetParam().done, GetParam().scene), GetParam().hint);
}

// The row's name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Moments, HintChoice, ::testing::ValuesIn(kHints),
                         [](const auto& info) { return std::string(info.param.name); });

// The image is placed by its pivot, so a pivot off the finger points the hand beside every target.
TEST(HandSprite, the_fingertip_pivot_is_on_the_drawn_finger_and_nothing_is_cut_at_the_edges) {
    // The fingertip is a fraction of the sprite, so the same point must hit the finger at both
    // sizes.
    for (int size : {64, 256}) {
        auto sprite = Kestova::HandSprite::Draw(size, {});
        ASSERT_EQ(sprite->width(), size);
        const glm::vec2 tip = Kestova::HandSprite::Fingertip();
        // Strictly between 0 and 1 keeps the pixel index computed below inside the sprite, from 0
        // to size - 1. ASSERT stops the test before a bad index is read.
        ASSERT_GT(tip.x, 0.0f);
        ASSERT_LT(tip.x, 1.0f);
        ASSERT_GT(tip.y, 0.0f);
        ASSERT_LT(tip.y, 1.0f);
        // The pivot measures y upwards from the bottom while pixel rows run downwards from the
        // top, hence 1 - y. A pivot height of 0.75 at size 64, for example, would be row 16.
        const int x = static_cast<int>(tip.x * size), y = static_cast<int>((1.0f - tip.y) * size);
        EXPECT_GT(sprite->PixelAt(x, y).a, 0.99f) << "the fingertip is drawn at size " << size;
        // A little further out along the finger (up and left) is the outline, then nothing.
        const int out = size / 8;
        // The offset scales with the sprite: 4 pixels left and 8 up at size 64, 16 and 32 at size
        // 256. A pivot set too far down the finger would still find drawn pixels here.
        EXPECT_LT(sprite->PixelAt(x - out / 2, y - out).a, 0.05f) << "the tip is the end of the finger";
        // Keeps the highest alpha found on the four border lines. One opaque border pixel is
        // enough to fail, as it would mean the drawing is cut off.
        float edge = 0.0f;
        for (int i = 0; i < size; ++i)
            edge = std::max({edge, sprite->PixelAt(i, 0).a, sprite->PixelAt(i, size - 1).a, sprite->PixelAt(0, i).a,
                             sprite->PixelAt(size - 1, i).a});
        EXPECT_LT(edge, 0.05f) << "the hand, its outline and its shadow fit inside the sprite";
    }
}

}  // namespace
