// The authored main canvas: it loads cleanly, hidden pages draw nothing, and
// on phones and tablets every shown page stays on the screen with its texts
// inside their rects.
#include <gtest/gtest.h>

#include <glm/common.hpp>

#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "tests/game/ui/pages_fixture.h"
#include "common/case_names.h"

namespace pages_tests {
namespace {

using Kestova::UIController;

// Screen pixels covered by this frame's triangles (overlaps counted twice).
float DrawnArea(const engine::DrawList2D& list) {
    const auto& v = list.vertices();
    const auto& i = list.indices();
    float area = 0.0f;
    for (std::size_t k = 0; k + 2 < i.size(); k += 3) {
        glm::vec2 a = v[i[k]].position, b = v[i[k + 1]].position, c = v[i[k + 2]].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

TEST_F(PagesFixture, a_started_main_canvas_draws_nothing_until_a_page_is_shown) {
    Start();
    Draw();
    EXPECT_EQ(DrawnArea(list), 0.0f) << "hidden pages or the hidden level label were drawn";
    Kestova::UIController::ShowPage<Kestova::UIGame>();
    Draw();
    EXPECT_GT(DrawnArea(list), 0.0f);
}

// A page that dims the screen behind it (its "Background") covers the shared level label too: the label
// once drew on top of the complete and game over screens' dimming.
TEST_F(PagesFixture, the_level_label_draws_under_every_page_that_dims_the_screen) {
    Start();
    const engine::Canvas* label = Find("LevelNumber")->GetComponent<engine::Canvas>();
    ASSERT_NE(label, nullptr);
    int dimming = 0;
    for (engine::Transform* page : root->transform().children()) {
        const engine::Canvas* canvas = page->object().GetComponent<engine::Canvas>();
        if (!canvas || !page->Find("Background")) continue;
        ++dimming;
        EXPECT_GT(canvas->sortingOrder, label->sortingOrder) << page->object().name();
    }
    EXPECT_GE(dimming, 2) << "the complete and game over screens dim the screen";
}

class AuthoredLayout : public PageLayoutFixture {};

TEST_P(AuthoredLayout, shown_pages_stay_on_screen_with_their_texts_inside_their_rects) {
    engine::Screen::SetSize(GetParam().width, GetParam().height);
    Start();
    // The widest texts the counters and the caption show.
    Kestova::CurrenciesController::Set(Kestova::CurrencyType::Coins, 1234567);  // "1.23M"
    game->UpdateLevelText(888);

    UIController::ShowPage<Kestova::UIMainMenu>();
    Run(1.0f);  // the skins button has slid in, the prompt pulses
    ExpectDrawnOnScreen("main menu");
    ExpectTextsFit(menu->object());
    ExpectTextsFit(*Find("LevelNumber"));

    UIController::HidePage<Kestova::UIMainMenu>([] { UIController::ShowPage<Kestova::UIGame>(); });
    Run(0.6f);
    ASSERT_TRUE(UIController::IsDisplayed<Kestova::UIGame>());
    ASSERT_FALSE(UIController::IsDisplayed<Kestova::UIMainMenu>());
    game->ShowPlayButton();
    world.Tick(0.01f);
    ExpectDrawnOnScreen("game screen, build phase");
    ExpectTextsFit(game->object());

    game->InitPartButtons({});
    Run(0.6f);
    ExpectDrawnOnScreen("game screen, drive phase");
    ExpectTextsFit(game->object());
}

INSTANTIATE_TEST_SUITE_P(Devices, AuthoredLayout,
                         ::testing::Values(DeviceCase{"9:16 phone", 1080, 1920}, DeviceCase{"tall phone", 1080, 2400},
                                           DeviceCase{"small phone", 720, 1280},
                                           DeviceCase{"3:4 tablet", 1536, 2048}),
                         [](const auto& info) { return kestova_test::CaseName(info.param.device); });

}  // namespace
}  // namespace pages_tests
