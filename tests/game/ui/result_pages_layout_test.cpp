// The level complete and game over pages as authored: on phones and tablets
// everything they draw at rest stays on the screen and every text fits its
// rect on one line.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/ui/ui_complete.h"
#include "game/ui/ui_game_over.h"
#include "tests/game/ui/pages_fixture.h"

namespace pages_tests {
namespace {

using Kestova::UIController;

struct DeviceCase {
    const char* device;
    int width, height;
};

class ResultPagesLayout : public PagesFixture, public ::testing::WithParamInterface<DeviceCase> {
protected:
    void ExpectDrawnOnScreen(const char* page) {
        const DeviceCase& d = GetParam();
        Draw();
        ASSERT_FALSE(list.vertices().empty()) << page;
        for (const auto& v : list.vertices()) {
            EXPECT_GE(v.position.x, -0.5f) << page << " on " << d.device;
            EXPECT_GE(v.position.y, -0.5f) << page << " on " << d.device;
            EXPECT_LE(v.position.x, d.width + 0.5f) << page << " on " << d.device;
            EXPECT_LE(v.position.y, d.height + 0.5f) << page << " on " << d.device;
        }
    }
    void ExpectTextsFit(const engine::SceneObject& object) {
        for (engine::Text* text : object.GetComponentsInChildren<engine::Text>()) {
            if (!text->isActiveAndEnabled()) continue;
            engine::RectTransform* rect = text->rectTransform();
            ASSERT_GT(text->preferredWidth(), 0.0f) << "no font: " << text->object().Path();
            EXPECT_EQ(text->lineCount(), 1) << text->object().Path() << " \"" << text->text << "\"";
            EXPECT_LE(text->preferredWidth(), rect->size().x) << text->object().Path() << " \"" << text->text << "\"";
            EXPECT_LE(text->preferredHeight(), rect->size().y) << text->object().Path();
        }
    }
};

TEST_P(ResultPagesLayout, the_pages_at_rest_stay_on_screen_with_their_texts_inside_their_rects) {
    engine::Screen::SetSize(GetParam().width, GetParam().height);
    Start();
    Kestova::CurrenciesController::Set(Kestova::CurrencyType::Coins, 1234567);  // "1.23M", the widest

    UIController::ShowPage<Kestova::UIComplete>();
    Run(3.5f);  // coins landed, both buttons in
    ExpectDrawnOnScreen("level complete");
    ExpectTextsFit(UIController::GetPage<Kestova::UIComplete>()->object());

    UIController::HidePage<Kestova::UIComplete>();
    Run(0.6f);
    UIController::ShowPage<Kestova::UIGameOver>();
    Run(2.0f);  // no-thanks shown
    ExpectDrawnOnScreen("game over");
    ExpectTextsFit(UIController::GetPage<Kestova::UIGameOver>()->object());
}

INSTANTIATE_TEST_SUITE_P(Devices, ResultPagesLayout,
                         ::testing::Values(DeviceCase{"9:16 phone", 1080, 1920}, DeviceCase{"tall phone", 1080, 2400},
                                           DeviceCase{"small phone", 720, 1280},
                                           DeviceCase{"3:4 tablet", 1536, 2048}));

}  // namespace
}  // namespace pages_tests
