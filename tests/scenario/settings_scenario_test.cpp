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

namespace {

using Kestova::GameController;
using Kestova::LevelController;
using Kestova::UIController;

constexpr const char* kContent = "MainCanvas/UISettings/Panel/Content/";

// One run of the game as the app starts it headless: a save store on the
// test's directory, the null audio device keeping what it mixes, the
// recording haptic back-end, and the start-up scene.
class GameRun {
public:
    explicit GameRun(const std::filesystem::path& saveDir) : store(saveDir) {
        world = std::make_unique<engine::World>();
        world->MakeCurrent();
        engine::Camera::SetScreenSize({1080, 1920});
        engine::SaveStore::SetMain(&store);
        engine::audio::OpenDevice(true);
        engine::audio::NullDevice()->KeepOutput(true);
        Kestova::Haptic::SetWrapperFactory([this] {
            auto wrapper = std::make_unique<Kestova::NullHapticWrapper>();
            haptics = wrapper.get();
            return std::unique_ptr<Kestova::BaseHapticWrapper>(std::move(wrapper));
        });
        started = engine::Assets::Main().LoadScene("scenes/init", *world);
    }
    ~GameRun() {
        store.Save();  // as the host does on the way out
        world.reset();
        engine::audio::CloseDevice();
        engine::AudioController::Shutdown();
        Kestova::Initializer::ResetForTests();
        engine::SceneLoader::ResetForTests();
        engine::AdsManager::ResetForTests();
        Kestova::Haptic::ResetForTests();
        Kestova::CurrenciesController::ResetForTests();
        UIController::PageOpened.Clear();
        UIController::PageClosed.Clear();
        engine::SaveStore::SetMain(nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Tick(1.0f / 60.0f);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    void Send(engine::PointerPhase phase, glm::vec2 at) {
        engine::EventSystem::Of(*world).OnPointerEvent({phase, at});
        Frames(1);
    }
    // Down and, a frame later, up at the centre of the object as it is drawn now.
    bool Tap(const std::string& path) {
        engine::UiScreenLocator locator(*world);
        engine::ScreenLocation at = locator.Locate(path);
        if (!at.found || !at.centre) return false;
        Send(engine::PointerPhase::Down, *at.centre);
        Send(engine::PointerPhase::Up, *at.centre);
        return true;
    }
    // What the mixer put out over the next `s` seconds.
    double OutputEnergy(float s) {
        engine::audio::NullDevice()->ClearOutput();
        Seconds(s);
        return audio_test::Energy(engine::audio::NullDevice()->output());
    }
    // The picture a settings toggle shows: true for its "on" sprite.
    bool ShowsOn(const std::string& row) {
        engine::SceneObject* object = world->Find(kContent + row);
        auto* toggle = object ? object->GetComponent<Kestova::SettingsToggleBase>() : nullptr;
        if (!toggle || !toggle->imageRef) return false;
        return toggle->imageRef->sprite == toggle->activeSprite;
    }
    glm::vec2 OnScreen(const glm::vec3& p) const { return engine::Camera::Main()->WorldToPointerPosition(p); }

    // Drags each tray part onto a free mount point it may use, presses PLAY
    // and drives until the first coin is picked up (false when none is).
    bool DriveToTheFirstCoin() {
        if (!Tap("MainCanvas/UIMainMenu/SafeArea/TapToPlay")) return false;
        Seconds(1.0f);  // the tray parts fly in
        Kestova::SlotsController* tray = LevelController::SlotsController();
        Kestova::RoverBehavior* rover = LevelController::Rover();
        if (!tray || !rover) return false;
        std::vector<int> used;
        for (std::size_t i = 0; i < tray->PartVisuals().size(); ++i) {
            engine::SceneObject* visual = tray->PartVisuals()[i].Get();
            if (!visual || !visual->activeInHierarchy()) continue;
            const auto& allowed = tray->Parts()[i].AlowedSlots();
            for (const auto& ref : rover->AvailableSnapPoints()) {
                Kestova::SnapPoint* point = ref.Get();
                if (std::count(allowed.begin(), allowed.end(), point->Id()) == 0 ||
                    std::count(used.begin(), used.end(), point->Id()) != 0)
                    continue;
                used.push_back(point->Id());
                glm::vec2 from = OnScreen(visual->transform().position());
                glm::vec2 to = OnScreen(point->transform().position());
                Send(engine::PointerPhase::Down, from);
                for (int k = 1; k <= 12; ++k) Send(engine::PointerPhase::Drag, from + (to - from) * (k / 12.0f));
                Send(engine::PointerPhase::Up, to);
                Frames(40);
                break;
            }
        }
        if (!Tap("MainCanvas/UIGame/SafeArea/PlayButton")) return false;
        const int coins = GameController::Coins();
        for (int i = 0; i < 600 && GameController::Coins() <= coins; ++i) Frames(1);
        return GameController::Coins() > coins;
    }

    engine::SaveStore store;
    std::unique_ptr<engine::World> world;
    Kestova::NullHapticWrapper* haptics = nullptr;
    bool started = false;
};

class SettingsScenario : public ::testing::Test {
protected:
    testing_support::SaveTestDir dir;
};

TEST_F(SettingsScenario, music_sound_and_vibration_switched_off_stay_off_after_a_restart) {
    {
        GameRun run(dir.path());
        ASSERT_TRUE(run.started);
        run.Seconds(1.0f);
        ASSERT_TRUE(UIController::IsDisplayed<Kestova::UIMainMenu>()) << "the start-up scene led to the menu";
        ASSERT_GT(run.OutputEnergy(0.5f), 0.0) << "the menu music plays";

        ASSERT_TRUE(run.Tap("MainCanvas/UIMainMenu/SafeArea/SettingsButton"));
        run.Seconds(0.5f);
        ASSERT_TRUE(UIController::IsDisplayed<Kestova::UISettings>());
        EXPECT_TRUE(run.ShowsOn("MusicToggle") && run.ShowsOn("SoundToggle") && run.ShowsOn("VibrationToggle"));

        ASSERT_TRUE(run.Tap(std::string(kContent) + "MusicToggle"));
        run.Seconds(0.5f);  // the button sound of that press fades
        EXPECT_EQ(run.OutputEnergy(0.5f), 0.0) << "music off silences the music at once";
        ASSERT_TRUE(run.Tap(std::string(kContent) + "SoundToggle"));
        ASSERT_TRUE(run.Tap(std::string(kContent) + "VibrationToggle"));
        EXPECT_FALSE(run.ShowsOn("MusicToggle") || run.ShowsOn("SoundToggle") || run.ShowsOn("VibrationToggle"));

        engine::audio::NullDevice()->ClearOutput();
        ASSERT_TRUE(run.Tap("MainCanvas/UISettings/Panel/CloseButton"));  // plays the button sound
        run.Seconds(0.5f);
        EXPECT_EQ(audio_test::Energy(engine::audio::NullDevice()->output()), 0.0) << "sound off silences the sounds";
        EXPECT_FALSE(UIController::IsDisplayed<Kestova::UISettings>());
    }
    {
        GameRun run(dir.path());
        ASSERT_TRUE(run.started);
        run.Seconds(1.0f);
        ASSERT_TRUE(UIController::IsDisplayed<Kestova::UIMainMenu>());
        EXPECT_EQ(run.OutputEnergy(0.5f), 0.0) << "no music after the restart";
        ASSERT_TRUE(run.Tap("MainCanvas/UIMainMenu/SafeArea/SettingsButton"));
        run.Seconds(0.5f);
        EXPECT_FALSE(run.ShowsOn("MusicToggle"));
        EXPECT_FALSE(run.ShowsOn("SoundToggle"));
        EXPECT_FALSE(run.ShowsOn("VibrationToggle"));
        ASSERT_TRUE(run.Tap("MainCanvas/UISettings/Panel/CloseButton"));
        run.Seconds(0.5f);

        ASSERT_NE(run.haptics, nullptr);
        ASSERT_TRUE(run.DriveToTheFirstCoin());
        EXPECT_TRUE(run.haptics->requests.empty()) << "vibration off: the coin sends nothing to the back-end";
        EXPECT_EQ(run.OutputEnergy(0.5f), 0.0) << "nor is the coin heard";
    }
}

TEST_F(SettingsScenario, with_vibration_on_a_coin_picked_up_asks_for_the_light_buzz) {
    GameRun run(dir.path());
    ASSERT_TRUE(run.started);
    run.Seconds(1.0f);
    ASSERT_NE(run.haptics, nullptr);
    ASSERT_TRUE(run.DriveToTheFirstCoin());
    ASSERT_FALSE(run.haptics->requests.empty());
    EXPECT_FLOAT_EQ(run.haptics->requests.front().duration, Kestova::Haptic::HAPTIC_LIGHT.Duration);
    EXPECT_FLOAT_EQ(run.haptics->requests.front().intensity, Kestova::Haptic::HAPTIC_LIGHT.Intensity);
}

}  // namespace
