// The level complete and game over pages as authored: on phones and tablets
// everything they draw at rest stays on the screen and every text fits its
// rect on one line.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/ui/ui_complete.h"
#include "game/ui/ui_game_over.h"
#include "tests/game/ui/pages_fixture.h"
#include "common/case_names.h"

namespace pages_tests {
namespace {

using Kestova::UIController;

class ResultPagesLayout : public PageLayoutFixture {};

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
                                           DeviceCase{"3:4 tablet", 1536, 2048}),
                         [](const auto& info) { return kestova_test::CaseName(info.param.device); });

}  // namespace
}  // namespace pages_tests
