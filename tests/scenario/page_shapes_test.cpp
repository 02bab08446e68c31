// Every screen shape from a 4:3 tablet to a 20:9 phone, with and without a
// notch and a home bar: the menu's title and tagline stay clear of its car,
// the skin store's preview name clears the product panel, and the dummy ads'
// buttons and banner keep out of the insets. A 16:9 phone with a notch once
// put the car over the tagline, the panel over the skin's name and the video's
// close button in the notch.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/ads_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_skin_store.h"
#include "game_scene_fixture.h"

namespace {

struct Shape {
    const char* label;
    int width, height;
    float top, bottom;  // insets in pixels (a notch, a home bar)
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.label; }

class PageShapes : public scenario::GameScene, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        GameScene::SetUp();
        const Shape s = GetParam();
        engine::Camera::SetScreenSize({s.width, s.height});
        engine::SafeArea::SetProvider([s] {
            return engine::Rect2D{0.0f, s.top, static_cast<float>(s.width), s.height - s.top - s.bottom};
        });
        scenario::BringUpDummyAds();
    }
    void TearDown() override {
        engine::AdsManager::ResetForTests();
        engine::SafeArea::SetProvider(nullptr);
        GameScene::TearDown();
    }
    engine::Rect2D Rect(const std::string& path) {
        engine::UiSystem::Of(world).RefreshLayout();
        engine::SceneObject* object = world.Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->UseTransform<engine::RectTransform>().GetScreenRect() : engine::Rect2D{};
    }
    // Screen rects are y down: a's bottom edge at or above b's top edge.
    void ExpectAbove(const std::string& a, const std::string& b) {
        const engine::Rect2D upper = Rect(a), lower = Rect(b);
        EXPECT_LE(upper.yMax(), lower.y + 0.5f) << a << " reaches " << upper.yMax() << ", " << b << " starts at "
                                                << lower.y;
    }
    void ExpectInsideSafeArea(const std::string& path) {
        const engine::Rect2D r = Rect(path), safe = engine::SafeArea::Get();
        EXPECT_GE(r.y + 0.5f, safe.y) << path << " reaches into the top inset";
        EXPECT_LE(r.yMax(), safe.yMax() + 0.5f) << path << " reaches into the bottom inset";
        EXPECT_GE(r.x + 0.5f, safe.x) << path;
        EXPECT_LE(r.xMax(), safe.xMax() + 0.5f) << path;
    }
};

TEST_P(PageShapes, pages_keep_clear_of_the_insets_and_of_each_other) {
    LoadGame(1);
    ExpectAbove("MainCanvas/UIMainMenu/SafeArea/Title/Tagline", "MainCanvas/UIMainMenu/SafeArea/Showcase/Vehicle");
    ExpectAbove("MainCanvas/UIMainMenu/SafeArea/Showcase/Vehicle", "MainCanvas/UIMainMenu/SafeArea/TapToPlay");
    ExpectInsideSafeArea("MainCanvas/UIMainMenu/SafeArea/SettingsButton");

    ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/SkinsButton"));
    Seconds(1.5f);
    ASSERT_TRUE(Kestova::UIController::IsDisplayed<Kestova::SkinStore::UISkinStore>());
    ExpectAbove("MainCanvas/UISkinStore/SafeArea/Preview/Name", "MainCanvas/UISkinStore/SafeArea/StorePanel/Tabs");
    ExpectAbove("MainCanvas/UISkinStore/SafeArea/CloseButton", "MainCanvas/UISkinStore/SafeArea/Preview/Frame");
    ExpectInsideSafeArea("MainCanvas/UISkinStore/SafeArea/CloseButton");

    engine::AdsManager::ShowRewardedVideo();
    Seconds(0.3f);
    ExpectInsideSafeArea("AdDummyScreen/RewardedVideo/Safe/CloseButton");
    ExpectInsideSafeArea("AdDummyScreen/RewardedVideo/Safe/GetRewardButton");
    ASSERT_TRUE(TapUi("AdDummyScreen/RewardedVideo/Safe/CloseButton"));
    engine::AdsManager::ShowBanner();
    Seconds(0.3f);
    ExpectInsideSafeArea("AdDummyScreen/BannerArea/Banner");
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PageShapes,
    ::testing::Values(Shape{"tablet_4_3", 1536, 2048, 0, 0}, Shape{"tablet_4_3_insets", 1536, 2048, 60, 40},
                      Shape{"phone_16_9", 1080, 1920, 0, 0}, Shape{"phone_16_9_notch", 1080, 1920, 132, 102},
                      Shape{"phone_19_5_9_notch", 1080, 2340, 132, 102}, Shape{"phone_20_9", 1080, 2400, 0, 0},
                      Shape{"phone_20_9_notch", 1080, 2400, 140, 100}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
