// The complete screen's multiply offer on the real game scene with the dummy
// ad provider, by taps at drawn positions: level 1 is built and driven to the
// finish, the 25 are credited, then "×3 = 75" plays the rewarded video. A
// video watched to the end pays 50 more, once, however the player mashes; one
// closed early pays nothing more; either way the next level comes, as after
// NO, THANKS.
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/ads_manager.h"
#include "game/ui/ui_complete.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "scenario/game_scene_fixture.h"

namespace {

using Kestova::UIComplete;
using Kestova::UIController;

constexpr const char* kMultiply = "MainCanvas/UIComplete/SafeArea/MultiplyRewardButton";
constexpr const char* kVideo = "AdDummyScreen/RewardedVideo";

struct OfferCase {
    const char* name;
    const char* videoButton;  // the dummy video's button the player presses
    int extra;                // coins it pays on top of the 25
};

class CompleteOffer : public scenario::GameScene, public ::testing::WithParamInterface<OfferCase> {
protected:
    void SetUp() override {
        GameScene::SetUp();
        scenario::BringUpDummyAds();
    }
    void TearDown() override {
        engine::AdsManager::ResetForTests();
        GameScene::TearDown();
    }
    bool VideoShown() {
        engine::SceneObject* panel = world.Find(kVideo);
        return panel && panel->activeInHierarchy();
    }
};

TEST_P(CompleteOffer, the_multiplied_reward_is_paid_once_for_a_watched_video_and_the_next_level_follows) {
    LoadGame(1);
    ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/TapToPlay"));
    Seconds(1.0f);
    BuildByDragging();
    ASSERT_TRUE(TapUi("MainCanvas/UIGame/SafeArea/PlayButton"));
    ASSERT_TRUE(DriveUntilFinished(1, 40.0f));
    const int atFinish = Coins();
    Seconds(3.0f);  // the screen opens, the 25 fly in, the offer takes presses
    ASSERT_TRUE(UIController::IsDisplayed<UIComplete>());
    UIComplete* page = UIController::GetPage<UIComplete>();
    ASSERT_EQ(Coins(), atFinish + 25);
    EXPECT_EQ(page->multiplyRewardButtonText->text, "\u00D73 = 75") << "the offer says what it pays";

    ASSERT_TRUE(TapUi(kMultiply));
    Seconds(0.2f);
    ASSERT_TRUE(VideoShown()) << "the rewarded video plays";
    EXPECT_TRUE(UIController::IsDisplayed<UIComplete>()) << "the screen waits for the video";
    EXPECT_EQ(Coins(), atFinish + 25) << "nothing before the video ends";

    ASSERT_TRUE(TapUi(std::string(kVideo) + "/Safe/" + GetParam().videoButton));
    EXPECT_FALSE(VideoShown());
    TapUi(kMultiply);  // mashed on: the screen under the closed video takes no second offer
    EXPECT_EQ(Coins(), atFinish + 25) << "the extra coins are credited when they reach the counter, not before";
    Seconds(3.0f);
    EXPECT_EQ(Coins(), atFinish + 25 + GetParam().extra);
    EXPECT_EQ(page->coinsPanelUI->Text()->text, std::to_string(Coins())) << "the counter shows it";
    EXPECT_TRUE(UIController::IsDisplayed<Kestova::UIGame>()) << "and the game goes on";
    EXPECT_FALSE(UIController::IsDisplayed<UIComplete>());
    EXPECT_EQ(SavedLevel(), 2);
    Seconds(3.0f);
    EXPECT_EQ(Coins(), atFinish + 25 + GetParam().extra) << "paid once";
}

INSTANTIATE_TEST_SUITE_P(Video, CompleteOffer,
                         ::testing::Values(OfferCase{"watched", "GetRewardButton", 50},
                                           OfferCase{"closed_early", "CloseButton", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
