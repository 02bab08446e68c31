// After the drive, in the real game scene, pressing buttons where they are
// drawn: reaching the finish of level 5 opens the complete screen half a second later,
// credits its 25 coins once and goes on to level 6; losing level 5 on the
// floor opens the game over screen, whose continue goes on to level 6 and
// whose no-thanks replays level 5.
#include "scenario/game_scene_fixture.h"

#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/effects/particle_system.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_locator.h"
#include "game/core/simple_int_save.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_controller.h"
#include "game/ui/ui_complete.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "game/ui/ui_game_over.h"
#include "game/vehicle/rover_behavior.h"
#include "game/world/screen_jolt.h"

namespace {

using Kestova::GameController;
using Kestova::LevelController;
using Kestova::UIController;

// Each test starts in mid-drive on level 5: SetUp goes through the real menu but launches the
// vehicle by a direct call, without placing parts or tapping PLAY.
class AfterTheDrive : public scenario::GameScene {
protected:
    // The finish test derives its levels from this number, but the loss cases at the end of the
    // file spell out 6 and 5, so they must change with it.
    static constexpr int kStartLevel = 5;

    // A fatal failure here, also one inside TapAt, makes GoogleTest skip the test body, so the
    // tests can rely on level 5 being loaded and launched.
    void SetUp() override {
        GameScene::SetUp();
        LoadGame(kStartLevel);
        Seconds(0.5f);  // the menu pops in
        TapAt("MainCanvas/UIMainMenu/SafeArea/TapToPlay");
        Seconds(1.0f);
        ASSERT_TRUE(UIController::IsDisplayed<Kestova::UIGame>());
        ASSERT_EQ(LevelController::GetLevel(), Level(kStartLevel));
        LevelController::LaunchVehicle();
        Seconds(0.2f);
    }
    // A failed assertion returns from this helper only; the calling test is marked failed but
    // carries on with its next line.
    void TapAt(const char* path) { ASSERT_TRUE(TapUi(path)) << path; }
    // Gives the database's own pointer, so comparing it with GetLevel() checks for the same level
    // object.
    static const Kestova::Level* Level(int number) { return GameController::LevelDatabase()->GetLevel(number); }
};

TEST_F(AfterTheDrive, finishing_opens_the_complete_screen_which_credits_25_and_goes_on_to_the_next_level) {
    Kestova::RoverBehavior* rover = LevelController::Rover();
    ASSERT_NE(rover, nullptr);
    // Later checks are relative to this balance, so they hold whatever the game starts with.
    const int coins = Coins();
    // Straight into the finish trigger, as if the drive had got there.
    rover->transform().SetPosition(LevelController::Finish()->position() + glm::vec3(0.0f, 1.0f, 0.0f));
    // Stops at the frame the vehicle stops, because the waits below count from the finish. Always
    // running ten frames, about 0.17 s at 60 a second, would push the 0.4 s check past the half
    // second.
    for (int frame = 0; frame < 10 && rover->IsRunning(); ++frame) Frames(1);
    ASSERT_FALSE(rover->IsRunning()) << "the finish stops the vehicle";
    EXPECT_EQ(SavedLevel(), kStartLevel + 1) << "saved before the screen opens";
    engine::SceneObject* confetti = world.Find("FinishConfetti");
    ASSERT_NE(confetti, nullptr);
    EXPECT_TRUE(confetti->activeSelf());
    EXPECT_TRUE(confetti->GetComponentInChildren<engine::ParticleSystem>()->isPlaying());

    // The two waits bracket the half second: still closed at 0.4 s, open at 0.55 s.
    Seconds(0.4f);
    EXPECT_FALSE(UIController::IsDisplayed<Kestova::UIComplete>()) << "not before half a second";
    Seconds(0.15f);
    EXPECT_TRUE(UIController::IsDisplayed<Kestova::UIComplete>());
    EXPECT_FALSE(UIController::IsDisplayed<Kestova::UIGame>());
    EXPECT_EQ(Coins(), coins) << "the reward waits for its coins";

    Seconds(3.0f);
    EXPECT_EQ(Coins(), coins + 25);
    TapAt("MainCanvas/UIComplete/SafeArea/NoThanksButton");
    // The level changes with the tap itself, while the screens are checked 0.3 s later, when the
    // complete screen has had time to close.
    EXPECT_EQ(LevelController::GetLevel(), Level(kStartLevel + 1));
    Seconds(0.3f);
    EXPECT_FALSE(UIController::IsDisplayed<Kestova::UIComplete>());
    EXPECT_TRUE(UIController::IsDisplayed<Kestova::UIGame>()) << "once the complete screen has closed";
    // Checked again after the level change: leaving the screen neither pays the 25 a second time
    // nor takes them back.
    EXPECT_EQ(Coins(), coins + 25);
    EXPECT_EQ(SavedLevel(), kStartLevel + 1);
}

struct LossCase {
    const char* name;
    // Object name under the game over screen's SafeArea; the test appends it to the path it taps.
    const char* button;
    float waitForButton;  // seconds after the screen opens
    // Expected both as the saved level and as the loaded one.
    int nextLevel;
};

// The base is already a GoogleTest fixture, so only the parameter interface is added and the
// drive's SetUp is reused.
class AfterALoss : public AfterTheDrive, public ::testing::WithParamInterface<LossCase> {};

TEST_P(AfterALoss, the_game_over_screen_skips_or_replays_the_lost_level) {
    const LossCase& c = GetParam();
    engine::SceneObject* vehicle = &LevelController::Rover()->object();
    ASSERT_NE(vehicle->GetComponent<engine::Collider2D>(), nullptr) << "the vehicle meets the floor with its collider";
    engine::SceneObject* floor = world.CreateObject("TestFloor");
    floor->SetLayer(12);
    floor->transform().SetPosition(vehicle->transform().position());
    auto* box = floor->AddComponent<engine::BoxCollider2D>();
    // Centred on the vehicle and reaching 10 units each way, so the two overlap even if the
    // vehicle moves during the next frames.
    box->SetSize({20.0f, 20.0f});
    box->SetIsTrigger(true);
    Frames(3);
    ASSERT_TRUE(UIController::IsDisplayed<Kestova::UIGameOver>()) << "the floor loses the vehicle";
    ASSERT_NE(Kestova::ScreenJolt::Instance(), nullptr);
    EXPECT_GT(Kestova::ScreenJolt::Instance()->ShakeLeft(), 0.0f) << "the explosion shakes the screen";
    EXPECT_FALSE(UIController::IsDisplayed<Kestova::UIGame>());
    // The floor was made by the test, not by the level; left in the world, it could meet the next
    // level's vehicle too.
    world.Destroy(floor);

    Seconds(c.waitForButton);
    // Kept in a named string so that the pointer from c_str() stays valid for both taps.
    const std::string path = std::string("MainCanvas/UIGameOver/SafeArea/") + c.button;
    TapAt(path.c_str());
    TapAt(path.c_str());  // a second tap while the screen goes must not load again
    EXPECT_EQ(SavedLevel(), c.nextLevel);
    // If both taps on continue counted, this would be level 7 instead of 6.
    EXPECT_EQ(LevelController::GetLevel(), Level(c.nextLevel));
    EXPECT_TRUE(UIController::IsDisplayed<Kestova::UIGame>()) << "at once, over the new level";
    Seconds(0.4f);
    EXPECT_FALSE(UIController::IsDisplayed<Kestova::UIGameOver>());
}

// The name becomes the end of the test's name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Buttons, AfterALoss,
                         ::testing::Values(LossCase{"continue", "ContinueButton", 0.6f, 6},
                                           LossCase{"no_thanks", "NoThanksButton", 1.6f, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
