// The settings as a player uses them, in the game started through the
// start-up scene: open the panel from the main menu, switch music, sound and
// vibration off, close it, restart the game, and everything stays off -- the
// mixer's output is silent and a coin picked up during a drive vibrates
// nothing. Only pointer events at drawn positions drive the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/audio/audio_controller.h"
#include "engine/audio/audio_device.h"
#include "engine/core/world.h"
#include "engine/physics2d/collider2d.h"
#include "engine/platform/ads_manager.h"
#include "engine/platform/scene_loader.h"
#include "engine/render/camera.h"
#include "engine/save/save_store.h"
#include "engine/save/save_test_dir.h"  // temporary directory per test
#include "engine/data/assets.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_locator.h"
#include "game/core/haptic.h"
#include "game/core/haptic_wrappers.h"
#include "game/core/initializer.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_controller.h"
#include "game/ui/settings_buttons.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "game/ui/ui_main_menu.h"
#include "game/ui/ui_settings.h"
#include "game/vehicle/slots_controller.h"
#include "game/vehicle/snap_point.h"
#include "../engine/audio/audio_test_util.h"
#include "game_scene_fixture.h"

namespace {

using Kestova::GameController;
using Kestova::LevelController;
using Kestova::UIController;

constexpr const char* kContent = "MainCanvas/UISettings/Panel/Content/";

// The game as the app starts it headless, on the shared game-scene fixture's
// world and pointer helpers: a save store on the test's directory, the null
// audio device keeping what it mixes, the recording haptic back-end, and the
// start-up scene. A restart writes the save file, takes every object and
// service down and starts again from the file.
class SettingsScenario : public scenario::GameScene {
protected:
    testing_support::SaveTestDir dir;
    std::unique_ptr<engine::SaveStore> disk;
    Kestova::NullHapticWrapper* haptics = nullptr;

    void SetUp() override {
        scenario::GameScene::SetUp();
        Kestova::CurrenciesController::ResetForTests();  // brought up again by the start-up scene
        StartGame();
    }
    void TearDown() override {
        StopGame();
        scenario::GameScene::TearDown();
    }

    void StartGame() {
        disk = std::make_unique<engine::SaveStore>(dir.path());
        engine::SaveStore::SetMain(disk.get());
        engine::audio::OpenDevice(true);
        engine::audio::NullDevice()->KeepOutput(true);
        Kestova::Haptic::SetWrapperFactory([this] {
            auto wrapper = std::make_unique<Kestova::NullHapticWrapper>();
            haptics = wrapper.get();
            return std::unique_ptr<Kestova::BaseHapticWrapper>(std::move(wrapper));
        });
        ASSERT_TRUE(engine::Assets::Main().LoadScene("scenes/init", world));
        Seconds(1.0f);
        ASSERT_TRUE(UIController::IsDisplayed<Kestova::UIMainMenu>()) << "the start-up scene led to the menu";
    }
    void StopGame() {
        if (disk) disk->Save();  // as the host does on the way out
        for (engine::SceneObject* root : world.Roots()) world.Destroy(root);
        world.CollectGarbage();
        engine::audio::CloseDevice();
        engine::AudioController::Shutdown();
        Kestova::Initializer::ResetForTests();
        engine::SceneLoader::ResetForTests();
        engine::AdsManager::ResetForTests();
        Kestova::Haptic::ResetForTests();
        Kestova::CurrenciesController::ResetForTests();
        UIController::PageOpened.Clear();
        UIController::PageClosed.Clear();
        engine::SaveStore::SetMain(&store);
        disk.reset();
        haptics = nullptr;
    }
    void Restart() {
        StopGame();
        StartGame();
    }

    // What the mixer put out over the next `s` seconds.
    double OutputEnergy(float s) {
        engine::audio::NullDevice()->ClearOutput();
        Seconds(s);
        return audio_test::Energy(engine::audio::NullDevice()->output());
    }
    // The picture a settings toggle shows: true for its "on" sprite.
    bool ShowsOn(const std::string& row) {
        engine::SceneObject* object = world.Find(kContent + row);
        auto* toggle = object ? object->GetComponent<Kestova::SettingsToggleBase>() : nullptr;
        if (!toggle || !toggle->imageRef) return false;
        return toggle->imageRef->sprite == toggle->activeSprite;
    }
    // Taps to play, drags the parts on, presses PLAY and drives until the
    // first coin is picked up (false when none is).
    bool DriveToTheFirstCoin() {
        if (!TapUi("MainCanvas/UIMainMenu/SafeArea/TapToPlay")) return false;
        Seconds(1.0f);  // the tray parts fly in
        BuildByDragging();
        if (!TapUi("MainCanvas/UIGame/SafeArea/PlayButton")) return false;
        const int coins = Coins();
        for (int i = 0; i < 600 && Coins() <= coins; ++i) Frames(1);
        return Coins() > coins;
    }
};

TEST_F(SettingsScenario, music_sound_and_vibration_switched_off_stay_off_after_a_restart) {
    ASSERT_GT(OutputEnergy(0.5f), 0.0) << "the menu music plays";
    ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/SettingsButton"));
    Seconds(0.5f);
    ASSERT_TRUE(UIController::IsDisplayed<Kestova::UISettings>());
    EXPECT_TRUE(ShowsOn("MusicToggle") && ShowsOn("SoundToggle") && ShowsOn("VibrationToggle"));

    ASSERT_TRUE(TapUi(std::string(kContent) + "MusicToggle"));
    Seconds(0.5f);  // the button sound of that press fades
    EXPECT_EQ(OutputEnergy(0.5f), 0.0) << "music off silences the music at once";
    ASSERT_TRUE(TapUi(std::string(kContent) + "SoundToggle"));
    ASSERT_TRUE(TapUi(std::string(kContent) + "VibrationToggle"));
    EXPECT_FALSE(ShowsOn("MusicToggle") || ShowsOn("SoundToggle") || ShowsOn("VibrationToggle"));

    engine::audio::NullDevice()->ClearOutput();
    ASSERT_TRUE(TapUi("MainCanvas/UISettings/Panel/CloseButton"));  // plays the button sound
    Seconds(0.5f);
    EXPECT_EQ(audio_test::Energy(engine::audio::NullDevice()->output()), 0.0) << "sound off silences the sounds";
    EXPECT_FALSE(UIController::IsDisplayed<Kestova::UISettings>());

    Restart();
    EXPECT_EQ(OutputEnergy(0.5f), 0.0) << "no music after the restart";
    ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/SettingsButton"));
    Seconds(0.5f);
    EXPECT_FALSE(ShowsOn("MusicToggle"));
    EXPECT_FALSE(ShowsOn("SoundToggle"));
    EXPECT_FALSE(ShowsOn("VibrationToggle"));
    ASSERT_TRUE(TapUi("MainCanvas/UISettings/Panel/CloseButton"));
    Seconds(0.5f);

    ASSERT_NE(haptics, nullptr);
    ASSERT_TRUE(DriveToTheFirstCoin());
    EXPECT_TRUE(haptics->requests.empty()) << "vibration off: the coin sends nothing to the back-end";
    EXPECT_EQ(OutputEnergy(0.5f), 0.0) << "nor is the coin heard";
}

// Each switch's knob rests at the end of its state (right: on, left: off) with ON or OFF beside it, slides
// there when tapped, and is found in place when the panel opens again on a state changed meanwhile.
TEST_F(SettingsScenario, a_switch_knob_rests_at_the_end_of_its_state_and_slides_there_when_tapped) {
    ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/SettingsButton"));
    Seconds(0.5f);
    for (const char* row : {"MusicToggle", "SoundToggle", "VibrationToggle"}) {
        SCOPED_TRACE(row);
        auto* toggle = world.Find(kContent + std::string(row))->GetComponent<Kestova::SettingsToggleBase>();
        ASSERT_TRUE(toggle->knobRef && toggle->stateText) << "authored with a knob and a caption";
        auto knobX = [&] { return toggle->knobRef->anchoredPosition().x; };
        const float travel = toggle->knobTravel;
        ASSERT_GT(travel, 0.0f);
        EXPECT_FLOAT_EQ(knobX(), travel);
        EXPECT_EQ(toggle->stateText->text, "ON");

        ASSERT_TRUE(TapUi(kContent + std::string(row)));  // a tap is two frames: the slide has begun
        EXPECT_LT(knobX(), travel) << "it slides";
        EXPECT_GT(knobX(), -travel) << "it does not jump";
        EXPECT_EQ(toggle->stateText->text, "OFF");
        EXPECT_FALSE(ShowsOn(row));
        Seconds(0.3f);
        EXPECT_FLOAT_EQ(knobX(), -travel);

        ASSERT_TRUE(TapUi(kContent + std::string(row)));
        Seconds(0.3f);
        EXPECT_FLOAT_EQ(knobX(), travel);
        EXPECT_EQ(toggle->stateText->text, "ON");
    }

    // Switched off while the panel is closed (another screen, a restored save): it opens with the knob left.
    ASSERT_TRUE(TapUi("MainCanvas/UISettings/Panel/CloseButton"));
    Seconds(0.5f);
    Kestova::Haptic::SetIsActive(false);
    ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/SettingsButton"));
    auto* vibration = world.Find(kContent + std::string("VibrationToggle"))->GetComponent<Kestova::SettingsToggleBase>();
    EXPECT_FLOAT_EQ(vibration->knobRef->anchoredPosition().x, -vibration->knobTravel) << "in place, not sliding";
}

TEST_F(SettingsScenario, with_vibration_on_a_coin_buzzes_lightly_and_losing_the_vehicle_harder) {
    ASSERT_NE(haptics, nullptr);
    ASSERT_TRUE(DriveToTheFirstCoin());
    ASSERT_FALSE(haptics->requests.empty());
    EXPECT_FLOAT_EQ(haptics->requests.front().duration, Kestova::Haptic::HAPTIC_LIGHT.Duration);
    EXPECT_FLOAT_EQ(haptics->requests.front().intensity, Kestova::Haptic::HAPTIC_LIGHT.Intensity);

    // The floor meets the vehicle where it is.
    engine::SceneObject* vehicle = &LevelController::Rover()->object();
    engine::SceneObject* floor = world.CreateObject("TestFloor");
    floor->SetLayer(12);
    floor->transform().SetPosition(vehicle->transform().position());
    auto* box = floor->AddComponent<engine::BoxCollider2D>();
    box->SetSize({20.0f, 20.0f});
    box->SetIsTrigger(true);
    haptics->requests.clear();
    Frames(3);
    ASSERT_EQ(haptics->requests.size(), 1u) << "one buzz for the explosion";
    EXPECT_FLOAT_EQ(haptics->requests[0].duration, Kestova::Haptic::HAPTIC_MEDIUM.Duration);
    EXPECT_FLOAT_EQ(haptics->requests[0].intensity, Kestova::Haptic::HAPTIC_MEDIUM.Intensity);
}

}  // namespace
