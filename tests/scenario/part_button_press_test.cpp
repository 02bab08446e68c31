// The part buttons take a finger from the moment they show: on the real game
// scene, a finger put down where the rocket's button comes to rest fires the
// rocket while the buttons are still sliding up from below the screen.
#include "scenario/game_scene_fixture.h"

#include <string>

#include "engine/data/assets.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/rover_part.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "game/vehicle/rocket_booster_behavior.h"
#include "game/vehicle/rover_part_button.h"

namespace {

constexpr const char* kRetry = "MainCanvas/UIGame/SafeArea/ReplayButton";

glm::vec2 Centre(const engine::Rect2D& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

struct EarlyPress {
    const char* name;
    int frames;  // after PLAY
};

class SlidingButtons : public scenario::GameScene, public ::testing::WithParamInterface<EarlyPress> {
protected:
    Kestova::RoverPartButton* Rocket() {
        return player.ButtonFor(engine::Assets::Main().Load<Kestova::RoverPart>("parts/rocket"));
    }
    engine::Rect2D FaceRect() {
        return dynamic_cast<engine::RectTransform*>(&Rocket()->button->transform())->GetScreenRect();
    }
    void BuildAndPlay() {
        BuildByDragging();
        ASSERT_TRUE(player.PressPlay());
    }
};

TEST_P(SlidingButtons, a_finger_where_the_button_comes_to_rest_fires_it_while_it_slides_in) {
    LoadGame(2);  // a rocket on the roof
    ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/TapToPlay"));
    Seconds(1.0f);
    // Where the button rests, seen on a first drive.
    ASSERT_NO_FATAL_FAILURE(BuildAndPlay());
    Seconds(0.8f);
    ASSERT_NE(Rocket(), nullptr);
    const glm::vec2 rest = Centre(FaceRect());
    ASSERT_TRUE(TapUi(kRetry));
    Seconds(1.0f);

    ASSERT_NO_FATAL_FAILURE(BuildAndPlay());
    Frames(GetParam().frames);
    Kestova::RoverPartButton* rocket = Rocket();
    ASSERT_NE(rocket, nullptr);
    auto* booster = dynamic_cast<Kestova::RocketBoosterBehavior*>(rocket->Parts().front().Get());
    ASSERT_NE(booster, nullptr);
    ASSERT_FALSE(booster->IsActive());
    const bool drawnThere = FaceRect().Contains(rest);
    Send(engine::PointerPhase::Down, rest);
    EXPECT_TRUE(booster->IsActive()) << (drawnThere ? "drawn there already" : "still below its resting place");
    EXPECT_TRUE(rocket->IsHeld());
    Send(engine::PointerPhase::Up, rest);
    EXPECT_FALSE(rocket->IsHeld()) << "the release reaches the button that took the finger";
}

INSTANTIATE_TEST_SUITE_P(Moments, SlidingButtons,
                         ::testing::Values(EarlyPress{"the_frame_after_play", 1}, EarlyPress{"a_tenth_of_a_second_in", 6},
                                           EarlyPress{"a_quarter_second_in", 15}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sliding away at the end of a drive, a button takes no finger at its old place.
TEST_F(SlidingButtons, a_button_sliding_away_takes_no_finger_where_it_rested) {
    LoadGame(2);
    ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/TapToPlay"));
    Seconds(1.0f);
    ASSERT_NO_FATAL_FAILURE(BuildAndPlay());
    Seconds(0.8f);
    Kestova::RoverPartButton* rocket = Rocket();
    ASSERT_NE(rocket, nullptr);
    const glm::vec2 rest = Centre(FaceRect());
    Kestova::UIController::GetPage<Kestova::UIGame>()->HidePartButtons();
    Frames(12);
    ASSERT_FALSE(FaceRect().Contains(rest)) << "it has left its place";
    Send(engine::PointerPhase::Down, rest);
    EXPECT_FALSE(rocket->IsHeld());
    Send(engine::PointerPhase::Up, rest);
}

}  // namespace
