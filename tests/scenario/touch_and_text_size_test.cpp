// Every page as a player on a phone meets it: each button takes a fingertip
// and each caption can be read at arm's length. The reference phone is the
// game's reference screen, 1080x1920 pixels at about 420 dpi, so one
// density-independent pixel (dp, and sp for text) is 420 / 160 = 2.625 screen
// pixels: a touch area of 48 dp is 126 pixels on its short side, a caption of
// 12 sp a font of 31.5 pixels. A button's visible shape may be smaller when
// its hit area is grown (Graphic::minHitSize).
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/ui_complete.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "game/ui/ui_game_over.h"
#include "game/ui/ui_main_menu.h"
#include "game/ui/ui_settings.h"
#include "game/ui/ui_skin_store.h"
#include "scenario/game_scene_fixture.h"

namespace {

constexpr float kScreenPixelsPerDp = 420.0f / 160.0f;
constexpr float kMinTouchDp = 48.0f;
constexpr float kMinCaptionSp = 12.0f;

std::string PathOf(const engine::SceneObject& object) {
    std::string path = object.name();
    for (const engine::Transform* t = object.transform().parent(); t; t = t->parent()) path = t->object().name() + "/" + path;
    return path;
}

struct PageCase {
    const char* name;
    void (*show)();
};

class PageSizes : public scenario::GameScene, public testing::WithParamInterface<PageCase> {};

TEST_P(PageSizes, every_button_takes_a_fingertip_and_every_caption_is_at_least_twelve_sp) {
    LoadGame(1);
    GetParam().show();
    Seconds(1.5f);  // opening animations are over
    int buttons = 0, captions = 0;
    for (engine::SceneObject* root : world.Roots()) {
        std::vector<engine::Button*> found;
        root->GetComponentsInChildren<engine::Button>(found);
        for (engine::Button* button : found) {
            if (!button->object().activeInHierarchy() || !button->enabled()) continue;
            engine::Graphic* graphic = button->graphic();
            if (!graphic || !graphic->raycastTarget) continue;
            const engine::Rect2D area = graphic->HitArea();
            const float shortSide = std::min(area.width, area.height) / kScreenPixelsPerDp;
            ++buttons;
            EXPECT_GE(shortSide + 0.05f, kMinTouchDp) << PathOf(button->object()) << ": " << area.width / kScreenPixelsPerDp
                                                    << " x " << area.height / kScreenPixelsPerDp << " dp";
        }
        std::vector<engine::Text*> texts;
        root->GetComponentsInChildren<engine::Text>(texts);
        for (engine::Text* text : texts) {
            if (!text->object().activeInHierarchy() || !text->enabled() || text->text.empty()) continue;
            engine::RectTransform* rect = text->rectTransform();
            if (!rect || rect->size().y <= 0.0f) continue;
            const float scale = rect->GetScreenRect().height / rect->size().y;  // reference to screen pixels
            const float sp = text->fontSize * scale / kScreenPixelsPerDp;
            ++captions;
            EXPECT_GE(sp + 0.05f, kMinCaptionSp) << PathOf(text->object()) << " \"" << text->text << "\": " << sp << " sp";
        }
    }
    EXPECT_GT(buttons, 0) << "the page shows buttons";
    EXPECT_GT(captions, 0) << "the page shows captions";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageSizes,
    testing::Values(PageCase{"main_menu", [] {}},
                    PageCase{"game", [] { Kestova::UIController::ShowPage<Kestova::UIGame>(); }},
                    PageCase{"complete", [] { Kestova::UIController::ShowPage<Kestova::UIComplete>(); }},
                    PageCase{"game_over", [] { Kestova::UIController::ShowPage<Kestova::UIGameOver>(); }},
                    PageCase{"settings", [] { Kestova::UIController::ShowPage<Kestova::UISettings>(); }},
                    PageCase{"skin_store", [] { Kestova::UIController::ShowPage<Kestova::SkinStore::UISkinStore>(); }}),
    [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

}  // namespace
