// What a player did is still there when the game is killed right after it: a
// finished level with its reward, a purchase, a skin choice, a setting. The
// real game scene on a save folder on disk, played by pointer events where
// things are drawn; "killed" means the game is started again on the folder as
// the writer thread left it, without the save a quit makes and before the
// automatic save (3 s) could have run. Also: a coin taken after the finish,
// amounts at the ends of their range, a saved skin the player does not own.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio_controller.h"
#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/haptic.h"
#include "game/core/haptic_wrappers.h"
#include "game/economy/environment_skins.h"
#include "game/economy/skins_controller.h"
#include "game/flow/pools_handler.h"
#include "game/ui/ui_complete.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_skin_store.h"
#include "game/world/coin_behavior.h"
#include "scenario/game_scene_fixture.h"

namespace {

using Kestova::UIController;
using scenario::kPlayButton;
using scenario::kTapToPlay;

constexpr const char* kSettings = "MainCanvas/UIMainMenu/SafeArea/SettingsButton";
constexpr const char* kSettingsRow = "MainCanvas/UISettings/Panel/Content/";
constexpr const char* kStoreButton = "MainCanvas/UIMainMenu/SafeArea/SkinsButton";
constexpr const char* kStoreGrid = "MainCanvas/UISkinStore/SafeArea/StorePanel/Products/Grid/";
constexpr const char* kNoThanks = "MainCanvas/UIComplete/SafeArea/NoThanksButton";
constexpr int kWallpaperIndex = 1;  // the second wallpaper of the store's first tab
constexpr int kRichEnough = 5000;

class KeptProgress : public scenario::GameScene {
public:
    using GameScene::Coins;
    using GameScene::Frames;
    using GameScene::Seconds;
    using GameScene::TapUi;
    std::filesystem::path directory;
    std::unique_ptr<engine::SaveStore> relaunched;

    void SetUp() override {
        const char* tmp = std::getenv("KESTOVA_TEST_TMP");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->name()) + "-" + std::to_string(::getpid());
        for (char& c : name)
            if (c == '/') c = '_';
        directory = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / ("kept-" + name);
        std::filesystem::remove_all(directory);
        ASSERT_TRUE(store.Open(directory));
        GameScene::SetUp();
    }
    void TearDown() override {
        Kestova::Haptic::ResetForTests();
        GameScene::TearDown();
        if (relaunched) relaunched->WaitForWrites();
        store.WaitForWrites();
        relaunched.reset();
        std::filesystem::remove_all(directory);
    }
    engine::SaveStore& Current() { return relaunched ? *relaunched : store; }

    // The process dies: only what its writes put on disk so far is there at the next start. The
    // writer's own few milliseconds are let to pass; the quit's save and the automatic save never come.
    void KilledAndRestarted() {
        Current().WaitForWrites();
        ASSERT_NO_FATAL_FAILURE(scenario::RelaunchFrom(world, directory, relaunched));
        Seconds(0.5f);
    }
    // A quit (the host saves every record) and a start.
    void QuitAndRestarted() {
        ASSERT_TRUE(Current().Save());
        ASSERT_NO_FATAL_FAILURE(scenario::RelaunchFrom(world, directory, relaunched));
        Seconds(0.5f);
    }
    // A start on a save file of the test's own making (the records' JSON), as a player or a bad disk left it.
    void StartOn(const std::string& records) {
        std::ofstream(directory / "save.json") << R"({"version": 1, "records": {)" << records << "}}";
        ASSERT_NO_FATAL_FAILURE(scenario::RelaunchFrom(world, directory, relaunched));
        Seconds(0.5f);
    }
    void SetCoinsAndRestart(int coins) {
        Kestova::CurrenciesController::Set(Kestova::CurrencyType::Coins, coins);
        QuitAndRestarted();
    }

    void DriveLevelOne() {
        ASSERT_TRUE(TapUi(kTapToPlay));
        Seconds(1.0f);
        BuildByDragging();
        ASSERT_TRUE(TapUi(kPlayButton));
        Frames(2);
    }
    void FinishLevelOne() {
        ASSERT_NO_FATAL_FAILURE(DriveLevelOne());
        ASSERT_TRUE(DriveUntilFinished(1, 40.0f));
    }
    // The store's products in its grid, by index, where they are drawn.
    bool TapStoreTile(int index) {
        auto* page = UIController::GetPage<Kestova::SkinStore::UISkinStore>();
        const auto& tiles = page->storeGrid->StoreItemsList();
        if (index >= static_cast<int>(tiles.size())) return false;
        return TapUi(kStoreGrid + tiles[static_cast<std::size_t>(index)]->object().name());
    }
    bool OpenStore() {
        if (!TapUi(kStoreButton)) return false;
        Seconds(1.0f);
        return UIController::IsDisplayed<Kestova::SkinStore::UISkinStore>();
    }
    std::string WallMaterial() {
        auto* wall = world.Find("Room/WallBackLeft")->GetComponent<engine::MeshRenderer>();
        return wall->sharedMaterial() ? wall->sharedMaterial()->assetName() : "";
    }
    static std::string SelectedWall() {
        const Kestova::ISkinData* skin =
            Kestova::SkinsController::Instance()->GetSelectedSkin<Kestova::Rolvane::EnvironmentSkinsDatabase>();
        return skin ? skin->ID() : "";
    }
};

// ---- a milestone, then a kill -------------------------------------------------

struct MilestoneCase {
    const char* name;
    std::function<void(KeptProgress&)> before;  // untimed set-up, saved by a quit
    std::function<void(KeptProgress&)> act;     // the milestone, by taps
    std::function<void(KeptProgress&)> check;   // after the kill and the restart
    friend void PrintTo(const MilestoneCase& c, std::ostream* os) { *os << c.name; }
};

class AMilestone : public KeptProgress, public ::testing::WithParamInterface<MilestoneCase> {};

TEST_P(AMilestone, survives_a_kill_right_after_it) {
    LoadGame(1);
    if (GetParam().before) ASSERT_NO_FATAL_FAILURE(GetParam().before(*this));
    ASSERT_NO_FATAL_FAILURE(GetParam().act(*this));
    ASSERT_NO_FATAL_FAILURE(KilledAndRestarted());
    GetParam().check(*this);
}

int g_coinsAtFinish = 0;
std::string g_chosenWall;

const MilestoneCase kMilestones[] = {
    {"a_finished_level_and_its_reward", nullptr,
     [](KeptProgress& k) {
         ASSERT_NO_FATAL_FAILURE(k.FinishLevelOne());
         g_coinsAtFinish = KeptProgress::Coins();
         k.Frames(1);  // "Level 1 complete" is in the log
     },
     [](KeptProgress& k) {
         EXPECT_EQ(Kestova::GameController::CurrentLevelNumber(), 2) << "the next start opens the next level";
         EXPECT_EQ(KeptProgress::Coins(), g_coinsAtFinish + Kestova::UIComplete::kReward)
             << "the level's coins and its reward, though no coin of the reward had landed";
     }},
    {"a_purchase", [](KeptProgress& k) { k.SetCoinsAndRestart(kRichEnough); },
     [](KeptProgress& k) {
         ASSERT_TRUE(k.OpenStore());
         ASSERT_TRUE(k.TapStoreTile(kWallpaperIndex));
         g_chosenWall = KeptProgress::SelectedWall();
         ASSERT_LT(KeptProgress::Coins(), kRichEnough) << "the tap bought the wallpaper";
     },
     [](KeptProgress& k) {
         EXPECT_LT(KeptProgress::Coins(), kRichEnough) << "paid for";
         EXPECT_TRUE(Kestova::SkinsController::Instance()->IsSkinUnlocked(g_chosenWall)) << "and owned";
         EXPECT_EQ(KeptProgress::SelectedWall(), g_chosenWall);
     }},
    {"a_skin_chosen_among_those_owned",
     [](KeptProgress& k) {
         k.SetCoinsAndRestart(kRichEnough);
         ASSERT_TRUE(k.OpenStore());
         ASSERT_TRUE(k.TapStoreTile(kWallpaperIndex));
         ASSERT_NO_FATAL_FAILURE(k.QuitAndRestarted());
     },
     [](KeptProgress& k) {
         ASSERT_TRUE(k.OpenStore());
         ASSERT_TRUE(k.TapStoreTile(0));  // back to the first wallpaper, owned from the start
         g_chosenWall = KeptProgress::SelectedWall();
     },
     [](KeptProgress& k) { EXPECT_EQ(KeptProgress::SelectedWall(), g_chosenWall); }},
    {"vibration_switched_off",
     [](KeptProgress&) {
         Kestova::Haptic::SetWrapperFactory([] { return std::make_unique<Kestova::NullHapticWrapper>(); });
         Kestova::Haptic::Init();  // its start-up module's work, on this run's store
     },
     [](KeptProgress& k) {
         ASSERT_TRUE(k.TapUi(kSettings));
         k.Seconds(0.5f);
         ASSERT_TRUE(k.TapUi(std::string(kSettingsRow) + "VibrationToggle"));
         ASSERT_FALSE(Kestova::Haptic::IsActive());
     },
     [](KeptProgress& k) {
         EXPECT_FALSE(k.Current().GetSaveObject<Kestova::HapticSave>(Kestova::Haptic::SAVE_KEY)->IsActive);
     }},
    {"sound_switched_off", nullptr,
     [](KeptProgress& k) {
         ASSERT_TRUE(k.TapUi(kSettings));
         k.Seconds(0.5f);
         ASSERT_TRUE(k.TapUi(std::string(kSettingsRow) + "SoundToggle"));
         ASSERT_FALSE(engine::AudioController::IsAudioTypeActive(engine::AudioType::Sound));
     },
     [](KeptProgress&) { EXPECT_FALSE(engine::AudioController::IsAudioTypeActive(engine::AudioType::Sound)); }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, AMilestone, ::testing::ValuesIn(kMilestones),
                         [](const ::testing::TestParamInfo<MilestoneCase>& info) { return info.param.name; });

// ---- a coin taken with the finish ---------------------------------------------

struct LateCoinCase {
    const char* name;
    bool quit;  // quit on the complete screen, else NO, THANKS to the next level and quit there
    friend void PrintTo(const LateCoinCase& c, std::ostream* os) { *os << c.name; }
};

class ACoinAtTheFinish : public KeptProgress, public ::testing::WithParamInterface<LateCoinCase> {};

// A coin lies across the finish line, so the vehicle enters both in one physics step and the finish is
// told first: the coin is picked up after "Level 1 complete" (as a coin just past a finish would be).
TEST_P(ACoinAtTheFinish, is_kept_like_every_coin_of_a_finished_level) {
    LoadGame(1);
    ASSERT_NO_FATAL_FAILURE(DriveLevelOne());
    engine::Transform* finish = Kestova::LevelController::Finish();
    ASSERT_NE(finish, nullptr);
    Kestova::CoinBehavior* coin = Kestova::LevelController::GetPoolsHandler()->GetCoin();
    ASSERT_NE(coin, nullptr);
    // World units from the finish: the left edges of the coin's box (0.8 wide) and the finish trigger's (1
    // wide) meet, at a height the vehicle's body crosses after the trigger's contact has begun.
    coin->Init(finish->position() + glm::vec3(-0.1f, 0.5f, 0.0f));
    int coinsWhenFinished = -1;
    for (int frame = 0; frame < 40 * 60 && coinsWhenFinished < 0; ++frame) {
        Frames(1);
        if (Kestova::GameController::LevelFinished()) coinsWhenFinished = Coins();
    }
    ASSERT_GE(coinsWhenFinished, 0) << "the level was finished";
    ASSERT_FALSE(coin->object().GetComponent<engine::BoxCollider2D>()->enabled()) << "the coin was taken";
    Seconds(4.0f);  // the complete screen and its reward
    const int shown = Coins();
    ASSERT_EQ(shown, coinsWhenFinished + Kestova::UIComplete::kReward);
    if (!GetParam().quit) {
        ASSERT_TRUE(TapUi(kNoThanks));
        Seconds(1.0f);
        EXPECT_EQ(Coins(), shown) << "the next level starts with every coin";
    }
    ASSERT_NO_FATAL_FAILURE(QuitAndRestarted());
    EXPECT_EQ(Coins(), shown) << "the next start takes none back";
}

INSTANTIATE_TEST_SUITE_P(Ways, ACoinAtTheFinish,
                         ::testing::Values(LateCoinCase{"quit_on_the_complete_screen", true},
                                           LateCoinCase{"no_thanks_then_quit", false}),
                         [](const ::testing::TestParamInfo<LateCoinCase>& info) { return info.param.name; });

// ---- what a save file may hold ------------------------------------------------

struct AmountCase {
    const char* name;
    const char* amount;    // the coins' "amount" as written in the file
    int attemptCoins;      // coins of an attempt the last run never finished
    bool warned;           // the amount is out of range
    int atStart;           // the coins once the game is up
    bool pickUp;           // then a coin is picked up in level 1...
    int afterPickUp;       // ...leaving this many
    friend void PrintTo(const AmountCase& c, std::ostream* os) { *os << c.name; }
};

class AnAmount : public KeptProgress, public ::testing::WithParamInterface<AmountCase> {};

TEST_P(AnAmount, stays_in_range_and_an_amount_out_of_range_is_clamped_and_told) {
    const AmountCase& c = GetParam();
    LoadGame(1);
    engine::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(StartOn(std::string(R"("currency:0": {"fields": {"amount": )") + c.amount +
                                               R"(}}, "level_attempt_coins": {"fields": {"value": )" +
                                               std::to_string(c.attemptCoins) + "}}"));
    EXPECT_EQ(log.HasFragment(engine::LogLevel::Warning, "is out of range; it is kept as"), c.warned);
    EXPECT_EQ(Coins(), c.atStart);
    if (!c.pickUp) return;
    ASSERT_NO_FATAL_FAILURE(DriveLevelOne());
    for (int frame = 0; frame < 20 * 60 && Kestova::GameController::CoinsPickedInLastLevel() == 0; ++frame) Frames(1);
    ASSERT_GT(Kestova::GameController::CoinsPickedInLastLevel(), 0) << "a coin was picked up";
    EXPECT_EQ(Coins(), c.afterPickUp);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, AnAmount,
    ::testing::Values(AmountCase{"the_most_coins_and_a_pickup", "2147483647", 0, false, INT_MAX, true, INT_MAX},
                      AmountCase{"past_the_top_in_the_file", "9999999999", 0, true, INT_MAX, false, 0},
                      AmountCase{"past_the_bottom_in_the_file", "-9999999999", 0, true, INT_MIN, false, 0},
                      // The take-back of an abandoned attempt never leaves fewer than none.
                      AmountCase{"the_fewest_coins_and_an_attempt_taken_back", "-2147483648", 3, false, 0, false, 0}),
    [](const ::testing::TestParamInfo<AmountCase>& info) { return info.param.name; });

TEST_F(KeptProgress, a_saved_skin_the_player_does_not_own_gives_way_to_the_default_one) {
    LoadGame(1);
    const std::string defaultWall = WallMaterial();
    const std::string defaultSkin = SelectedWall();
    engine::LogCapture log;
    // The second wallpaper is selected, and nothing says it was ever bought.
    ASSERT_NO_FATAL_FAILURE(StartOn(R"("Skin Controller Save": {"fields": {"selectedSkins": [)" +
                                               std::to_string(engine::StringHash("wall_mint_stripes")) + "]}}"));
    EXPECT_EQ(SelectedWall(), defaultSkin);
    EXPECT_EQ(WallMaterial(), defaultWall) << "the room wears the default walls";
    EXPECT_FALSE(Kestova::SkinsController::Instance()->IsSkinUnlocked("wall_mint_stripes"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "[Skin Controller] The saved skin 'wall_mint_stripes' is not "
                                                   "unlocked; the default skin is selected instead"));
}


}  // namespace
