// A notched phone (the safe area the --safe-area host option and the browser's
// insets give): every page's controls, the parts tray and the part buttons are
// drawn inside the safe area, and the game still plays by touch there.
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "scenario/game_scene_fixture.h"

namespace {

// 132 px of notch at the top, 102 px of home indicator at the bottom, rounded corners at the sides.
const engine::Rect2D kSafe{24.0f, 132.0f, 1080.0f - 48.0f, 1920.0f - 132.0f - 102.0f};

class NotchedPhone : public scenario::GameScene {
protected:
    void SetUp() override {
        GameScene::SetUp();
        engine::SafeArea::SetProvider([] { return kSafe; });
    }
    void TearDown() override {
        engine::SafeArea::SetProvider(nullptr);
        GameScene::TearDown();
    }

    // Every active drawn rect under the object (itself included) lies in the safe area.
    void ExpectInside(const std::string& path) {
        engine::SceneObject* root = world.Find(path);
        ASSERT_NE(root, nullptr) << path;
        engine::UiSystem::Of(world).RefreshLayout();  // rects are laid out when drawn; nothing draws here
        int checked = 0;
        Walk(*root, path, checked);
        EXPECT_GT(checked, 0) << path << " has nothing drawn";
    }

private:
    void Walk(engine::SceneObject& object, const std::string& path, int& checked) {
        if (!object.activeInHierarchy()) return;
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&object.transform())) {
            const engine::Rect2D r = rect->GetScreenRect();
            if (r.width > 0 && r.height > 0) {
                ++checked;
                constexpr float kSlack = 0.5f;
                EXPECT_TRUE(r.x >= kSafe.x - kSlack && r.y >= kSafe.y - kSlack && r.xMax() <= kSafe.xMax() + kSlack &&
                            r.yMax() <= kSafe.yMax() + kSlack)
                    << path << " is drawn at (" << r.x << ", " << r.y << ") size " << r.width << "x" << r.height;
            }
        }
        for (engine::Transform* child : object.transform().children())
            Walk(child->object(), path + "/" + child->object().name(), checked);
    }
};

TEST_F(NotchedPhone, every_page_the_tray_and_the_part_buttons_keep_inside_the_safe_area) {
    LoadGame(2);  // the first level with a booster, so the part buttons come up
    ExpectInside("MainCanvas/UIMainMenu/SafeArea");
    ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/TapToPlay"));
    Seconds(1.5f);
    ASSERT_TRUE(Kestova::UIController::IsDisplayed<Kestova::UIGame>());
    // The part buttons wait below the safe area until the vehicle drives.
    for (const char* control : {"MenuButton", "CoinsPanel"})
        ExpectInside(std::string("MainCanvas/UIGame/SafeArea/") + control);
    ExpectInside("MainCanvas/UIGame/PartsTray/Panel");
    // Built by dragging from the tray and played: the booster's button comes up inside too.
    BuildByDragging();
    ExpectInside("MainCanvas/UIGame/SafeArea/PlayButton");
    ASSERT_TRUE(TapUi("MainCanvas/UIGame/SafeArea/PlayButton"));
    Seconds(1.0f);
    engine::SceneObject* button = world.Find("MainCanvas/UIGame/SafeArea/PartButtons/PartButton0");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->activeInHierarchy()) << "the booster's button is up";
    ExpectInside("MainCanvas/UIGame/SafeArea/PartButtons");
}

}  // namespace
