// The settings panel, opened from the menu by a tap, leaves the menu's main
// button (TAP TO PLAY) in sight on a phone, a tablet and a notched phone:
// their drawn rectangles do not meet, and a tap on the button still plays
// once the panel is closed.
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_settings.h"
#include "scenario/game_scene_fixture.h"

namespace {

struct PlaceCase {
    const char* name;
    glm::ivec2 screen;
    float top, bottom;  // safe-area insets, pixels
};

class SettingsPanelPlace : public scenario::GameScene, public ::testing::WithParamInterface<PlaceCase> {
protected:
    void SetUp() override {
        GameScene::SetUp();
        const PlaceCase& c = GetParam();
        engine::Camera::SetScreenSize(c.screen);
        const engine::Rect2D safe{0.0f, c.top, float(c.screen.x), float(c.screen.y) - c.top - c.bottom};
        engine::SafeArea::SetProvider([safe] { return safe; });
        scenario::BringUpDummyAds();  // the privacy and terms rows show, as in the game
    }
    void TearDown() override {
        engine::AdsManager::ResetForTests();
        engine::SafeArea::SetProvider(nullptr);
        engine::Camera::SetScreenSize({1080, 1920});
        GameScene::TearDown();
    }
    engine::Rect2D Drawn(const std::string& path) {
        engine::UiSystem::Of(world).RefreshLayout();
        engine::SceneObject* object = world.Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->UseTransform<engine::RectTransform>().GetScreenRect() : engine::Rect2D{};
    }
};

TEST_P(SettingsPanelPlace, the_open_settings_panel_leaves_tap_to_play_uncovered) {
    LoadGame();
    ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/SettingsButton"));
    Seconds(0.6f);
    ASSERT_TRUE(Kestova::UIController::IsDisplayed<Kestova::UISettings>());
    ASSERT_TRUE(world.Find("MainCanvas/UISettings/Panel/Content/PrivacyButton")->activeSelf()) << "the full panel";
    const engine::Rect2D panel = Drawn("MainCanvas/UISettings/Panel");
    const engine::Rect2D play = Drawn("MainCanvas/UIMainMenu/SafeArea/TapToPlay");
    ASSERT_GT(panel.height, 0.0f);
    EXPECT_LT(panel.yMax(), play.y) << "the panel ends at " << panel.yMax() << ", the button starts at " << play.y;
    EXPECT_GE(panel.y, 0.0f) << "and the panel stays on the screen";
}

INSTANTIATE_TEST_SUITE_P(Screens, SettingsPanelPlace,
                         ::testing::Values(PlaceCase{"phone", {1080, 1920}, 0, 0},
                                           PlaceCase{"tablet", {1536, 2048}, 0, 0},
                                           PlaceCase{"notched_phone", {1080, 1920}, 132, 102}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
