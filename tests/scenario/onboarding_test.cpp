// A new player on the real game scene: on level 1 a hand shows the drag from
// the tray onto the vehicle until the first part is placed, then taps at PLAY
// until it is pressed; the first part button offered pulses until pressed.
// Played by pointer events where things are drawn, and every gesture goes
// through the hints, which never take a touch. Once done, neither a restart
// nor a relaunch from the same save brings a hint back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <unistd.h>

#include <glm/geometric.hpp>

#include "engine/data/assets.h"
#include "engine/physics2d/physics2d.h"
#include "game/flow/rover_part.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/onboarding.h"
#include "common/onboarding_print.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "game/ui/ui_game_over.h"
#include "game/vehicle/rover_part_button.h"
#include "game/vehicle/slots_controller.h"
#include "game/vehicle/snap_point.h"
#include "scenario/game_scene_fixture.h"

namespace {

using Kestova::LevelController;
using Kestova::OnboardingController;
using Kestova::OnboardingHint;
using Kestova::UIController;

constexpr const char* kPrompt = "MainCanvas/UIMainMenu/SafeArea/TapToPlay";
constexpr const char* kMenu = "MainCanvas/UIGame/SafeArea/MenuButton";
constexpr const char* kRetry = "MainCanvas/UIGame/SafeArea/ReplayButton";
constexpr const char* kPlay = "MainCanvas/UIGame/SafeArea/PlayButton";
constexpr const char* kTryAgain = "MainCanvas/UIGameOver/SafeArea/NoThanksButton";
constexpr float kNear = 6.0f;  // pixels: "at" a point on a 1080 x 1920 screen

const Kestova::RoverPart* Part(const char* name) { return engine::Assets::Main().Load<Kestova::RoverPart>(name); }
glm::vec2 Centre(const engine::Rect2D& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
bool Inside(const engine::Rect2D& r, glm::vec2 p) { return p.x >= r.x && p.y >= r.y && p.x <= r.xMax() && p.y <= r.yMax(); }

class Onboarding : public scenario::GameScene {
protected:
    std::filesystem::path directory;
    std::unique_ptr<engine::SaveStore> relaunched;

    void SetUp() override {
        const char* tmp = std::getenv("KESTOVA_TEST_TMP");
        directory = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") /
                    ("onboarding-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                     "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(directory);
        ASSERT_TRUE(store.Open(directory));
        GameScene::SetUp();
    }
    void TearDown() override {
        GameScene::TearDown();
        relaunched.reset();
        std::filesystem::remove_all(directory);
    }

    // The game started again on what the save folder holds, as a new process would.
    void Relaunch() {
        ASSERT_TRUE(engine::SaveStore::Main().Save());
        scenario::RelaunchFrom(world, directory, relaunched);
        Seconds(0.5f);
    }

    OnboardingController* Hints() {
        for (engine::SceneObject* root : world.Roots())
            if (auto* c = root->GetComponentInChildren<OnboardingController>()) return c;
        return nullptr;
    }
    OnboardingHint Shown() {
        OnboardingController* hints = Hints();
        return hints ? hints->Shown() : OnboardingHint::None;
    }
    bool HandDrawn() {
        OnboardingController* hints = Hints();
        return hints && hints->hand && hints->hand->object().activeInHierarchy() && hints->hand->color.a > 0.0f;
    }
    const Kestova::OnboardingSave& Progress() { return *Hints()->Progress(); }

    // The tray visual of slot i and mount point `slot`, where they are drawn.
    glm::vec2 VisualOnScreen(std::size_t i) {
        return OnScreen(LevelController::SlotsController()->PartVisuals()[i]->transform().position());
    }
    glm::vec2 PointOnScreen(int slot) {
        return OnScreen(LevelController::Rover()->Body()->SnapPoints()[static_cast<std::size_t>(slot)]->transform().position());
    }

    void OpenLevel() {
        ASSERT_TRUE(TapUi(kPrompt));
        Seconds(1.0f);  // the tray models fly in 0.55 s after the level loads
    }
    // Watches the hand over one whole drag cycle: how near its fingertip comes to each point.
    void WatchDragCycle(glm::vec2 from, glm::vec2 to, float& nearestFrom, float& nearestTo) {
        nearestFrom = nearestTo = 1e9f;
        for (int f = 0; f < static_cast<int>(OnboardingController::kDragCycle * 60.0f) + 1; ++f) {
            Frames(1);
            if (!HandDrawn()) continue;
            const glm::vec2 tip = Hints()->FingertipOnScreen();
            nearestFrom = std::min(nearestFrom, glm::distance(tip, from));
            nearestTo = std::min(nearestTo, glm::distance(tip, to));
        }
    }
    void ExpectNoHintFor(float seconds, const char* when) {
        for (int f = 0; f < static_cast<int>(seconds * 60.0f); ++f) {
            Frames(1);
            ASSERT_EQ(Shown(), OnboardingHint::None) << when;
            ASSERT_FALSE(HandDrawn()) << when;
        }
    }
    // Both wheels of level 1 dragged on as a player does, then PLAY; no hint may show after the first.
    void BuildAndPlayLevelOne() {
        ASSERT_TRUE(player.Mount({Part("parts/wheel"), 0}));
        ASSERT_TRUE(player.Mount({Part("parts/wheel"), 1}));
        Frames(2);
        ASSERT_TRUE(player.PlayShown());
    }
};

TEST_F(Onboarding, the_hand_teaches_the_drag_then_play_once_and_never_comes_back) {
    LoadGame(1);
    ASSERT_NE(Hints(), nullptr) << "the game scene carries the hints";
    ExpectNoHintFor(0.3f, "on the menu");
    OpenLevel();

    // The hand shows the drag from the first slot's part onto the first mount point, where both are drawn.
    ASSERT_EQ(Shown(), OnboardingHint::Drag);
    const glm::vec2 slot = VisualOnScreen(0), ring = PointOnScreen(0);
    EXPECT_LT(glm::distance(Hints()->DragFrom(), slot), kNear);
    EXPECT_LT(glm::distance(Hints()->DragTo(), ring), kNear);
    float nearestSlot = 0.0f, nearestRing = 0.0f;
    WatchDragCycle(slot, ring, nearestSlot, nearestRing);
    EXPECT_LT(nearestSlot, kNear) << "the fingertip presses on the part in the tray";
    EXPECT_LT(nearestRing, kNear) << "and lets go on the ring";

    // Reframed (another aspect's camera settings, a nudge of the start pose): the hand goes where the ring now is.
    engine::Transform& camera = engine::Camera::Main()->transform();
    const glm::vec3 pose = camera.position();
    camera.SetPosition(pose + glm::vec3(0.6f, -0.4f, -0.5f));
    Frames(1);
    ASSERT_GT(glm::distance(PointOnScreen(0), ring), 40.0f) << "the ring moved on the screen";
    EXPECT_LT(glm::distance(Hints()->DragTo(), PointOnScreen(0)), kNear);
    EXPECT_LT(glm::distance(Hints()->DragFrom(), VisualOnScreen(0)), kNear) << "and still starts on the part";
    camera.SetPosition(pose);
    Frames(1);

    // A press and release on the part without a drop: the hand steps aside meanwhile, then starts over at the slot.
    Send(engine::PointerPhase::Down, slot);
    EXPECT_FALSE(HandDrawn()) << "the hand keeps out of the finger's way";
    Send(engine::PointerPhase::Up, slot);
    Seconds(0.35f);  // the part flies home meanwhile
    ASSERT_EQ(Shown(), OnboardingHint::Drag);
    EXPECT_LT(glm::distance(Hints()->FingertipOnScreen(), slot), kNear) << "a new cycle starts at the slot";

    // The first drag starts right under the hand, which takes no touch, and places the part.
    ASSERT_TRUE(HandDrawn());
    ASSERT_TRUE(player.Mount({Part("parts/wheel"), 0}));
    EXPECT_TRUE(Progress().dragDone);
    EXPECT_FALSE(Progress().playDone);
    ExpectNoHintFor(1.0f, "one wheel on, PLAY not there yet");

    // The second wheel brings PLAY, and the hand taps at it.
    ASSERT_TRUE(player.Mount({Part("parts/wheel"), 1}));
    Frames(2);
    ASSERT_TRUE(player.PlayShown());
    ASSERT_EQ(Shown(), OnboardingHint::Play);
    glm::vec2 play;
    ASSERT_TRUE(Locate(kPlay, play));
    auto* playRect = dynamic_cast<engine::RectTransform*>(&UIController::GetPage<Kestova::UIGame>()->playButton->transform());
    ASSERT_NE(playRect, nullptr);
    bool touched = false;
    for (int f = 0; f < 70; ++f) {
        Frames(1);
        touched = touched || Inside(playRect->GetScreenRect(), Hints()->FingertipOnScreen());
    }
    EXPECT_TRUE(touched) << "the fingertip lands on PLAY";

    // PLAY pressed where the fingertip is, through the hand.
    const glm::vec2 tip = Hints()->FingertipOnScreen();
    ASSERT_TRUE(Inside(playRect->GetScreenRect(), tip));
    Tap(tip);
    ASSERT_TRUE(LevelController::Rover()->IsRunning()) << "the tap went through the hand to PLAY";
    EXPECT_TRUE(Progress().playDone);
    ExpectNoHintFor(1.0f, "driving level 1");

    // A restart: the build phase again, and nothing shows.
    ASSERT_TRUE(TapUi(kRetry));
    ExpectNoHintFor(1.5f, "level 1 after a restart");
    ASSERT_NO_FATAL_FAILURE(BuildAndPlayLevelOne());
    ExpectNoHintFor(0.5f, "PLAY after a restart");

    // The next run on the same save: still nothing.
    ASSERT_NO_FATAL_FAILURE(Relaunch());
    OpenLevel();
    ExpectNoHintFor(1.5f, "level 1 after a relaunch");
    ASSERT_NO_FATAL_FAILURE(BuildAndPlayLevelOne());
    ExpectNoHintFor(0.5f, "PLAY after a relaunch");
}

TEST_F(Onboarding, leaving_level_one_before_the_first_part_brings_the_hand_back_from_the_start) {
    LoadGame(1);
    OpenLevel();
    Seconds(1.0f);
    ASSERT_EQ(Shown(), OnboardingHint::Drag);
    ASSERT_TRUE(TapUi(kMenu));  // mid-carry
    ExpectNoHintFor(0.5f, "on the menu after MENU");
    EXPECT_FALSE(Progress().dragDone);

    // A relaunch too keeps what was not done.
    ASSERT_NO_FATAL_FAILURE(Relaunch());
    ASSERT_TRUE(TapUi(kPrompt));
    Seconds(0.4f);
    EXPECT_FALSE(HandDrawn()) << "no hand before the tray's parts are there";
    Seconds(0.5f);
    ASSERT_EQ(Shown(), OnboardingHint::Drag);
    EXPECT_LT(glm::distance(Hints()->FingertipOnScreen(), VisualOnScreen(0)), kNear) << "from the slot again";
    EXPECT_LT(glm::distance(Hints()->DragTo(), PointOnScreen(0)), kNear);
}

TEST_F(Onboarding, the_first_part_button_pulses_until_pressed_even_after_a_loss_and_never_after) {
    LoadGame(2);  // the first level that offers a part button
    OpenLevel();
    ExpectNoHintFor(0.5f, "level 2's build phase has no hand");
    BuildByDragging();
    ASSERT_TRUE(player.PressPlay());
    Seconds(0.6f);  // the buttons slide up

    ASSERT_EQ(Shown(), OnboardingHint::PartButton);
    Kestova::RoverPartButton* rocket = player.ButtonFor(Part("parts/rocket"));
    ASSERT_NE(rocket, nullptr);
    auto* face = dynamic_cast<engine::RectTransform*>(&rocket->button->transform());
    ASSERT_NE(face, nullptr);
    OnboardingController* hints = Hints();
    ASSERT_TRUE(hints->pulseRing->object().activeInHierarchy());
    const engine::Rect2D ring = hints->pulseRing->rectTransform()->GetScreenRect();
    EXPECT_LT(glm::distance(Centre(ring), Centre(face->GetScreenRect())), kNear) << "the ring is on the button";
    EXPECT_GT(ring.width, face->GetScreenRect().width) << "around it";

    // Lost before pressing it: nothing over the game over screen, and the pulse is back on the next try.
    engine::SceneObject* vehicle = &LevelController::Rover()->object();
    engine::SceneObject* floor = world.CreateObject("TestFloor");
    floor->SetLayer(12);
    floor->transform().SetPosition(vehicle->transform().position());
    auto* box = floor->AddComponent<engine::BoxCollider2D>();
    box->SetSize({20.0f, 20.0f});
    box->SetIsTrigger(true);
    Frames(3);
    world.Destroy(floor);
    ASSERT_TRUE(UIController::IsDisplayed<Kestova::UIGameOver>());
    EXPECT_FALSE(hints->pulseRing->object().activeInHierarchy());
    ExpectNoHintFor(1.6f, "the game over screen");
    ASSERT_TRUE(TapUi(kTryAgain));
    Seconds(1.0f);
    BuildByDragging();
    ASSERT_TRUE(player.PressPlay());
    Seconds(0.6f);
    ASSERT_EQ(Shown(), OnboardingHint::PartButton) << "not pressed yet: it pulses again";

    // Pressed through the ring: the pulse stops at once, and the rocket fires.
    rocket = player.ButtonFor(Part("parts/rocket"));
    ASSERT_NE(rocket, nullptr);
    const glm::vec2 at = Centre(dynamic_cast<engine::RectTransform*>(&rocket->button->transform())->GetScreenRect());
    Send(engine::PointerPhase::Down, at);
    EXPECT_EQ(Shown(), OnboardingHint::None);
    EXPECT_FALSE(hints->pulseRing->object().activeInHierarchy());
    EXPECT_TRUE(Progress().partButtonDone);
    Send(engine::PointerPhase::Up, at);
    ExpectNoHintFor(1.0f, "after the press");

    ASSERT_TRUE(TapUi(kRetry));
    Seconds(1.0f);
    BuildByDragging();
    ASSERT_TRUE(player.PressPlay());
    ExpectNoHintFor(1.0f, "the next drive");

    ASSERT_NO_FATAL_FAILURE(Relaunch());
    OpenLevel();
    BuildByDragging();
    ASSERT_TRUE(player.PressPlay());
    ExpectNoHintFor(1.0f, "the drive after a relaunch");
}

TEST_F(Onboarding, the_fans_button_says_hold_until_it_is_held_half_a_second_and_never_after) {
    LoadGame(3);  // the first level with the fan
    OpenLevel();
    BuildByDragging();
    ASSERT_TRUE(player.PressPlay());
    Seconds(0.6f);  // the buttons slide up

    OnboardingController* hints = Hints();
    Kestova::RoverPartButton* fan = player.ButtonFor(Part("parts/fan"));
    ASSERT_NE(fan, nullptr);
    ASSERT_TRUE(hints->HoldHintShown());
    const engine::Rect2D face = dynamic_cast<engine::RectTransform*>(&fan->button->transform())->GetScreenRect();
    const engine::Rect2D tag = hints->holdTag->GetScreenRect();
    EXPECT_NEAR(Centre(tag).x, Centre(face).x, kNear) << "the tag stands over the fan's own button";
    EXPECT_LT(tag.yMax(), face.y) << "above it, clear of the finger";
    EXPECT_GT(tag.yMax(), face.y - 80.0f) << "and close to it";
    EXPECT_FALSE(hints->holdGauge->object().activeInHierarchy()) << "the gauge waits for a finger";
    if (Kestova::RoverPartButton* spikes = player.ButtonFor(Part("parts/spiked_wheel"))) {
        const engine::Rect2D toggle = dynamic_cast<engine::RectTransform*>(&spikes->button->transform())->GetScreenRect();
        EXPECT_GT(std::abs(Centre(tag).x - Centre(toggle).x), 100.0f) << "not over the spikes' toggle";
    }

    // A tap, and a short hold, teach nothing: the tag stays.
    const glm::vec2 at = Centre(face);
    Tap(at);
    EXPECT_TRUE(hints->HoldHintShown());
    Send(engine::PointerPhase::Down, at);
    Seconds(0.3f);
    EXPECT_TRUE(hints->holdGauge->object().activeInHierarchy()) << "the gauge fills while held";
    EXPECT_GT(hints->HoldGaugeFill(), 0.4f);
    EXPECT_LT(hints->HoldGaugeFill(), 1.0f);
    Send(engine::PointerPhase::Up, at);
    EXPECT_TRUE(hints->HoldHintShown());
    EXPECT_FALSE(Progress().holdDone);
    Frames(1);
    EXPECT_FALSE(hints->holdGauge->object().activeInHierarchy()) << "let go: the gauge empties";

    // Held long enough: the tag goes while the finger is still down, and it is done for good.
    Send(engine::PointerPhase::Down, at);
    Seconds(0.6f);
    EXPECT_TRUE(Progress().holdDone);
    EXPECT_FALSE(hints->HoldHintShown());
    EXPECT_FALSE(hints->holdTag->object().activeInHierarchy());
    EXPECT_FALSE(hints->holdGauge->object().activeInHierarchy());
    Send(engine::PointerPhase::Up, at);

    ASSERT_TRUE(TapUi(kRetry));
    Seconds(1.0f);
    BuildByDragging();
    ASSERT_TRUE(player.PressPlay());
    Seconds(0.6f);
    EXPECT_FALSE(hints->HoldHintShown()) << "the next drive";
    ASSERT_NO_FATAL_FAILURE(Relaunch());
    OpenLevel();
    BuildByDragging();
    ASSERT_TRUE(player.PressPlay());
    Seconds(0.6f);
    EXPECT_FALSE(Hints()->HoldHintShown()) << "after a relaunch";
}

}  // namespace
