// The page controller: tablet rule, page discovery, the show / hide protocol
// with its one pending follow-up, events, and pinning interface elements to
// world points.
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/core/log.h"
#include "engine/platform/back_button.h"
#include "tests/game/ui/ui_fixture.h"
#include "common/case_names.h"

namespace ui_tests {
namespace {

using Kestova::UIController;
using Journal = std::vector<std::string>;

// The device text is used twice: it labels failures, and CaseName turns it into the name of the
// generated test, so two rows must not share a text.
struct ScreenCase {
    const char* device;
    int width, height;
    bool tablet;
};
// GoogleTest finds this by argument-dependent lookup, so a failing case prints its device text
// instead of the raw bytes of the struct.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.device; }

class TabletRule : public UiControllerFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(TabletRule, the_aspect_decides_tablet_and_canvas_match) {
    const ScreenCase& c = GetParam();
    // The fixture has already set 1080 by 1920. The case's size has to replace it before Init, so
    // that the values checked below belong to this screen.
    engine::Screen::SetSize(c.width, c.height);
    controller->Init();

    EXPECT_EQ(UIController::IsTablet(), c.tablet) << c.device;
    EXPECT_EQ(scaler->matchWidthOrHeight, c.tablet ? 1.0f : 0.0f) << c.device;
    EXPECT_EQ(UIController::MainCanvas(), mainCanvas);
    EXPECT_EQ(UIController::CanvasScaler(), scaler);
}

// Width over height is what counts: 1080 / 1920 = 0.5625 is still a phone, while 1081 / 1920 =
// 0.5630 is already a tablet, so the limit itself belongs to the phones. The other two rows lie
// well to either side, 1080 / 2340 = 0.46 and 1536 / 2048 = 0.75.
INSTANTIATE_TEST_SUITE_P(Screens, TabletRule,
                         ::testing::Values(ScreenCase{"9:16 phone, exactly at the limit", 1080, 1920, false},
                                           ScreenCase{"tall phone", 1080, 2340, false},
                                           ScreenCase{"3:4 tablet", 1536, 2048, true},
                                           ScreenCase{"barely wider than 9:16", 1081, 1920, true}),
                         [](const auto& info) { return kestova_test::CaseName(info.param.device); });

using PageController = UiControllerFixture;

TEST_F(PageController, finds_pages_among_the_children_and_starts_them_hidden_without_events) {
    StartWithPages();

    ASSERT_EQ(UIController::Pages().size(), 3u);  // the decoration child is skipped
    // The order is that of the children under the canvas. StartWithPages creates Menu, Decoration,
    // Game and Store, so leaving out the decoration moves Game to index 1.
    EXPECT_EQ(UIController::Pages()[0], menu);
    EXPECT_EQ(UIController::Pages()[1], game);
    EXPECT_EQ(UIController::Pages()[2], store);
    for (ScriptedPage* page : std::vector<ScriptedPage*>{menu, game, store}) {
        EXPECT_EQ(page->inits, 1);
        EXPECT_FALSE(page->IsPageDisplayed());
        EXPECT_FALSE(page->Canvas()->enabled());
        EXPECT_EQ(page->DefaultName(), page->object().name());
    }
    EXPECT_EQ(UIController::GetPage<GamePage>(), game);
    EXPECT_TRUE(journal.empty());
}

TEST_F(PageController, a_class_is_looked_up_exactly_and_an_unknown_one_is_refused) {
    StartWithPages();
    engine::LogCapture log;

    EXPECT_FALSE(UIController::IsDisplayed<UnregisteredPage>());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);  // answering false is no error

    EXPECT_EQ(UIController::GetPage<UnregisteredPage>(), nullptr);
    EXPECT_EQ(UIController::GetPage<ScriptedPage>(), nullptr);  // a base class is not a key
    UIController::ShowPage<UnregisteredPage>();
    bool followUpRan = false;
    // A refused hide drops its follow-up. That differs from hiding a known page that is not
    // displayed, where the follow-up runs at once.
    UIController::HidePage<UnregisteredPage>([&] { followUpRan = true; });
    // One error for each refused call: two from GetPage, one from ShowPage and one from HidePage.
    // IsDisplayed added none.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4u);
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Error, "[UI Controller] HidePage"));
    EXPECT_FALSE(followUpRan);
}

TEST_F(PageController, showing_plays_the_animation_before_the_page_counts_as_displayed) {
    StartWithPages();
    // Switched off by hand, so that the enabled canvas seen below can only be the work of
    // ShowPage.
    game->Canvas()->SetEnabled(false);

    UIController::ShowPage<GamePage>();

    EXPECT_EQ(game->shows, 1);
    // The flag starts out true and FinishShow overwrites it with the page's state at that moment.
    // GamePage calls FinishShow from inside PlayShowAnimation, so false here shows that the
    // animation was started before the page was marked as displayed.
    EXPECT_FALSE(game->displayedWhenReportedOpen);
    EXPECT_TRUE(game->IsPageDisplayed());
    EXPECT_TRUE(game->Canvas()->enabled());
    EXPECT_TRUE(UIController::IsDisplayed<GamePage>());
    EXPECT_EQ(journal, (Journal{"opened:Game"}));
    // The tap that opened it cannot also press what appears under the finger: input comes a moment later.
    EXPECT_FALSE(game->GraphicRaycaster()->enabled());
    // The delay is counted in frames of 1/60 s, and the cast rounds down. Checking two frames
    // short of it and again two frames past it leaves room for rounding in the summed time.
    const int frames = static_cast<int>(Kestova::kPageInputDelay * 60.0f);
    for (int i = 0; i < frames - 2; ++i) world.Tick(1.0f / 60.0f);
    EXPECT_FALSE(game->GraphicRaycaster()->enabled());
    for (int i = 0; i < 4; ++i) world.Tick(1.0f / 60.0f);
    EXPECT_TRUE(game->GraphicRaycaster()->enabled());
}

TEST_F(PageController, a_page_hidden_before_it_takes_input_never_takes_it) {
    StartWithPages();
    UIController::ShowPage<MenuPage>();
    // MenuPage does not report by itself, so without FinishHide the page stays in its hiding state
    // for the whole second that follows. The delayed switch-on of input from ShowPage must not
    // take effect in that time.
    UIController::HidePage<MenuPage>();
    for (int i = 0; i < 60; ++i) world.Tick(1.0f / 60.0f);
    EXPECT_FALSE(menu->GraphicRaycaster()->enabled());
}

TEST_F(PageController, showing_a_displayed_page_does_not_replay_it_even_while_it_hides) {
    StartWithPages();
    UIController::ShowPage<MenuPage>();
    UIController::ShowPage<MenuPage>();
    EXPECT_EQ(menu->shows, 1);

    UIController::HidePage<MenuPage>();
    // The menu has not reported its close, so it still counts as displayed and this request is
    // ignored: the show animation is not replayed and the running hide is not started again. This
    // overload takes the page itself instead of its class.
    UIController::ShowPage(menu);
    EXPECT_EQ(menu->shows, 1);
    EXPECT_EQ(menu->hides, 1);
}

TEST_F(PageController, hiding_stops_input_at_once_and_closes_when_the_page_reports) {
    StartWithPages();
    UIController::ShowPage<MenuPage>();
    // The menu reports only when told to. This call is what raises the opened event and puts
    // "opened:Menu" into the journal.
    menu->FinishShow();
    int followUps = 0;

    UIController::HidePage<MenuPage>([&] { ++followUps; });

    EXPECT_EQ(menu->hides, 1);
    EXPECT_FALSE(menu->GraphicRaycaster()->enabled());
    // The canvas has to stay on until the page reports, otherwise the hide animation would not be
    // visible. Input is the only thing cut off at the moment of the request.
    EXPECT_TRUE(menu->Canvas()->enabled());
    EXPECT_TRUE(menu->IsPageDisplayed());
    EXPECT_EQ(followUps, 0);

    // The report does the rest of the work: it clears the displayed state, disables the canvas,
    // raises the closed event and runs the follow-up.
    menu->FinishHide();
    EXPECT_FALSE(menu->IsPageDisplayed());
    EXPECT_FALSE(menu->Canvas()->enabled());
    EXPECT_EQ(followUps, 1);
    EXPECT_EQ(journal, (Journal{"opened:Menu", "closed:Menu"}));

    // Every report raises the event; the follow-up was used up by the first.
    menu->FinishHide();
    EXPECT_EQ(followUps, 1);
    EXPECT_EQ(journal, (Journal{"opened:Menu", "closed:Menu", "closed:Menu"}));
}

TEST_F(PageController, the_back_button_reaches_the_top_displayed_page_that_is_not_on_its_way_out) {
    StartWithPages();
    UIController::ShowPage<MenuPage>();
    menu->FinishShow();
    // Store is both the later child and the page shown last, so it lies above the menu by either
    // measure.
    UIController::ShowPage<StorePage>();
    store->FinishShow();

    engine::BackButton::Press();
    EXPECT_EQ(store->backs, 1);
    EXPECT_EQ(menu->backs, 0) << "the top page took it";
    EXPECT_EQ(game->backs, 0) << "not displayed";

    UIController::HidePage<StorePage>();  // its hide animation runs
    // Store has not called FinishHide and is still displayed, but it is passed over because it is
    // hiding. The press goes on to the menu below, whose count rises from 0 to 1.
    engine::BackButton::Press();
    EXPECT_EQ(store->backs, 1) << "a hiding page is left alone";
    EXPECT_EQ(menu->backs, 1);
}

TEST_F(PageController, the_closed_event_carries_the_concrete_class) {
    StartWithPages();
    std::vector<std::type_index> types;
    // The handler gets a plain UIPage pointer, so the type index is its only direct word on the
    // concrete class. It captures a local by reference, which is fine because the fixture's
    // destructor clears the event and no page closes between the end of the test body and that
    // point.
    UIController::PageClosed.Subscribe([&](Kestova::UIPage*, std::type_index type) { types.push_back(type); });
    UIController::ShowPage<GamePage>();
    UIController::HidePage<GamePage>();
    EXPECT_EQ(types, (std::vector<std::type_index>{typeid(GamePage)}));
}

TEST_F(PageController, hiding_a_page_that_is_not_displayed_runs_its_follow_up_and_keeps_the_pending_one) {
    StartWithPages();
    UIController::ShowPage<MenuPage>();
    Journal followUps;
    UIController::HidePage<MenuPage>([&] { followUps.push_back("after menu"); });

    // Store was never shown, so there is no close to wait for. Its follow-up runs before HidePage
    // returns and never enters the single pending slot, which still holds the menu's.
    UIController::HidePage<StorePage>([&] { followUps.push_back("after store"); });
    EXPECT_EQ(followUps, (Journal{"after store"}));
    EXPECT_EQ(store->hides, 0);

    menu->FinishHide();
    EXPECT_EQ(followUps, (Journal{"after store", "after menu"}));
}

TEST_F(PageController, a_hide_without_follow_up_drops_the_pending_one_and_a_quick_page_closes_before_returning) {
    StartWithPages();
    UIController::ShowPage<MenuPage>();
    UIController::ShowPage<GamePage>();
    bool menuFollowUpRan = false;
    UIController::HidePage<MenuPage>([&] { menuFollowUpRan = true; });

    // There is one pending slot for all pages, not one for each. A hide of a displayed page writes
    // its own follow-up there even if it has none, so the menu's is lost. GamePage reports from
    // within PlayHideAnimation, which is why the close is already complete on the next line.
    UIController::HidePage<GamePage>();
    EXPECT_EQ(journal.back(), "closed:Game");
    EXPECT_FALSE(UIController::IsDisplayed<GamePage>());

    menu->FinishHide();
    EXPECT_FALSE(menuFollowUpRan);
    EXPECT_FALSE(UIController::HasPendingPageClosedCallback());
}

TEST_F(PageController, a_follow_up_may_chain_pages_but_a_hide_request_it_leaves_pending_is_dropped) {
    StartWithPages();
    UIController::ShowPage<MenuPage>();
    UIController::ShowPage<StorePage>();
    bool storeFollowUpRan = false;
    // The usual chain: menu closed -> game shown; plus a hide left pending from inside the follow-up.
    UIController::HidePage<MenuPage>([&] {
        // Opening a page from a follow-up is allowed, and GamePage is fully shown before this call
        // returns.
        UIController::ShowPage<GamePage>();
        // This puts a new follow-up into the slot while the menu's is still running. The slot is
        // emptied once the running one returns, so the new entry goes with it. Only the follow-up
        // is lost: store's hide animation has started, as the count of 1 below shows.
        UIController::HidePage<StorePage>([&] { storeFollowUpRan = true; });
    });

    menu->FinishHide();
    EXPECT_TRUE(UIController::IsDisplayed<GamePage>());
    EXPECT_EQ(store->hides, 1);
    EXPECT_FALSE(UIController::HasPendingPageClosedCallback());

    // Store closes normally here, but nothing is left in the slot to run.
    store->FinishHide();
    EXPECT_FALSE(storeFollowUpRan);
}

TEST_F(PageController, disabling_closes_at_once_without_the_animation) {
    StartWithPages();
    UIController::ShowPage<MenuPage>();
    int followUps = 0;
    UIController::HidePage<MenuPage>([&] { ++followUps; });

    // DisablePage takes the same closing path as a report from the page, follow-up and event
    // included, but does not call PlayHideAnimation. A hide that is already under way is therefore
    // finished early, and its follow-up still runs exactly once.
    UIController::DisablePage<MenuPage>();
    EXPECT_EQ(menu->hides, 1);  // only the earlier hide request played it
    EXPECT_FALSE(menu->IsPageDisplayed());
    EXPECT_FALSE(menu->Canvas()->enabled());
    EXPECT_EQ(followUps, 1);
    EXPECT_EQ(journal.back(), "closed:Menu");

    UIController::DisablePage<MenuPage>();  // not displayed: nothing happens
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "closed:Menu"), 1);
}

TEST_F(PageController, resetting_unloads_displayed_pages_quietly) {
    StartWithPages();
    UIController::ShowPage<MenuPage>();
    UIController::ShowPage<GamePage>();
    int followUps = 0;
    UIController::HidePage<MenuPage>([&] { ++followUps; });
    // Emptied after the opens, so that an empty journal further down speaks for ResetPages alone.
    // At this point the three pages are in three different states: the menu is hiding, the game is
    // displayed and the store was never shown.
    journal.clear();

    UIController::ResetPages();
    for (ScriptedPage* page : std::vector<ScriptedPage*>{menu, game, store}) {
        EXPECT_FALSE(page->IsPageDisplayed());
        EXPECT_FALSE(page->Canvas()->enabled());
    }
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(followUps, 0);
}

TEST_F(PageController, popup_reports_become_events_with_their_state) {
    StartWithPages();
    struct Popup : Kestova::IPopupWindow {
        // The popup claims to be open at all times. The closed event must still carry false, so
        // the state comes from which report was made and not from asking the window.
        bool IsOpened() const override { return true; }
    } popup;
    UIController::OnPopupWindowOpened(&popup);  // no subscriber: nothing to do

    std::vector<std::pair<Kestova::IPopupWindow*, bool>> seen;
    UIController::PopupOpened.Subscribe([&](Kestova::IPopupWindow* w, bool state) { seen.emplace_back(w, state); });
    UIController::PopupClosed.Subscribe([&](Kestova::IPopupWindow* w, bool state) { seen.emplace_back(w, state); });
    UIController::OnPopupWindowOpened(&popup);
    UIController::OnPopupWindowClosed(&popup);
    EXPECT_EQ(seen, (std::vector<std::pair<Kestova::IPopupWindow*, bool>>{{&popup, true}, {&popup, false}}));
}

TEST_F(PageController, a_world_point_maps_to_the_screen_and_one_behind_the_camera_is_pulled_in_front) {
    controller->Init();
    engine::SceneObject* target = world.CreateObject("Target");
    target->transform().SetPosition({1.0f, 2.0f, 5.0f});

    // The offset is added to the target's position in world space: (1, 2, 5) + (0, 1, 0) = (1, 3,
    // 5).
    glm::vec3 inFront = UIController::FixUIElementToWorld(target->transform(), {0.0f, 1.0f, 0.0f});
    glm::vec3 expected = camera->WorldToScreenPoint({1.0f, 3.0f, 5.0f});
    EXPECT_NEAR(inFront.x, expected.x, 1e-3f);
    EXPECT_NEAR(inFront.y, expected.y, 1e-3f);
    // The depth that WorldToScreenPoint would give is dropped, because the result is a position on
    // the flat canvas.
    EXPECT_EQ(inFront.z, 0.0f);

    // The camera is at z = -10 looking along +z: the plane one unit ahead is z = -9.
    glm::vec3 behind = UIController::FixUIElementToWorld(target->transform(), {0.0f, 0.0f, -25.0f});
    // Target plus offset is (1, 2, -20), ten units behind the camera. Only z is moved, to -9,
    // while x and y keep their world values. Projecting the point from behind would mirror it on
    // the screen.
    glm::vec3 onPlane = camera->WorldToScreenPoint({1.0f, 2.0f, -9.0f});
    EXPECT_NEAR(behind.x, onPlane.x, 1e-3f);
    EXPECT_NEAR(behind.y, onPlane.y, 1e-3f);
}

}  // namespace
}  // namespace ui_tests
