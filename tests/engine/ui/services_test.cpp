/*
 * Checks how the interface works with the platform around it: the safe area, opening of web
 * addresses, the screen size and the lookup of objects by path. The tests build objects on the
 * fixture's canvas and then look at laid-out rects, log lines or located points. The safe-area
 * provider and the screen size are static, so a change to either reaches every object that reads
 * them. The last test joins the parts: a script taps a path, the locator turns it into a point and
 * the event system clicks the button there.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/platform/gl_surface.h"
#include "engine/platform/headless_host.h"
#include "engine/platform/input_script.h"
#include "engine/platform/script_player.h"
#include "engine/ui/button.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_locator.h"
#include "ui_fixture.h"

namespace {

using engine::LogLevel;
using ui_test::RectNear;

class Services : public ui_test::UiFixture {
protected:
    // The provider outlives a test, so without this the notch of one test would shrink the safe
    // area of the next.
    ~Services() override { engine::SafeArea::SetProvider(nullptr); }
};

TEST_F(Services, safe_area_pages_follow_the_safe_rectangle) {
    EXPECT_EQ(engine::SafeArea::Get(), (engine::Rect2D{0, 0, 1080, 1920}));  // desktop: the full screen
    auto* page = MakeRect(canvas, "Page", 10, 10, 20, 20);
    // The panel overrides the 20x20 rect the page was made with, and the check below sees this
    // without a tick.
    page->AddComponent<engine::SafeAreaPanel>();
    auto& rect = static_cast<engine::RectTransform&>(page->transform());
    EXPECT_TRUE(RectNear(rect.GetScreenRect(), {0, 0, 1080, 1920}));

    // A notch at the top and a home bar at the bottom.
    engine::SafeArea::SetProvider([] { return engine::Rect2D{0, 90, 1080, 1760}; });
    EXPECT_TRUE(RectNear(rect.GetScreenRect(), {0, 90, 1080, 1760}));
    // Clipped to the screen, refitted when the screen turns.
    engine::SafeArea::SetProvider([] { return engine::Rect2D{-50, 90, 5000, 1760}; });
    // The provider's rect reaches past both sides, so x becomes 0 and the width 1080; 90 + 1760 =
    // 1850 fits into 1920, so y and height stay.
    EXPECT_TRUE(RectNear(rect.GetScreenRect(), {0, 90, 1080, 1760}));
    engine::Screen::SetSize(1536, 2048);
    world.Tick(1.0f / 60.0f);
    EXPECT_TRUE(RectNear(rect.GetScreenRect(), {0, 90, 1536, 1760}));

    page->GetComponent<engine::SafeAreaPanel>()->SetEnabled(false);
    // A disabled panel leaves the count, and it was the one page here.
    EXPECT_EQ(engine::SafeArea::pageCount(), 0);
}

TEST_F(Services, open_url_only_logs_without_a_window_and_refuses_other_schemes) {
    engine::LogCapture log;
    engine::OpenURL("https://example.org/privacy");
    EXPECT_TRUE(log.Has(LogLevel::Info, "[UI] OpenURL https://example.org/privacy (no window: not opened)"));
    for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "https://x.org/\n; rm -rf ~", "https://"}) {
        // Cleared for each address, so that the counts below belong to it alone.
        log.Clear();
        engine::OpenURL(bad);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << bad;
        EXPECT_EQ(log.Count(LogLevel::Info), 0u) << bad;
    }
    // A size with a zero side is not taken over: the width stays at the fixture's 1080.
    engine::Screen::SetSize(0, 100);
    EXPECT_EQ(engine::Screen::width(), 1080);
}

// A headless run that took a screenshot has SDL's video started, on its offscreen driver: still no window
// the player sees, so still no browser started on the desktop.
TEST_F(Services, open_url_opens_nothing_after_an_offscreen_surface_started_video) {
    engine::GlSurface::Options options;
    options.offscreen = true;
    // Held to the end of the test, so that the surface still exists when the address is opened.
    std::unique_ptr<engine::GlSurface> surface = engine::GlSurface::Create(options);
    if (!surface) GTEST_SKIP() << "no offscreen GL here";
    engine::LogCapture log;
    engine::OpenURL("https://example.org/terms");
    EXPECT_TRUE(log.Has(LogLevel::Info, "[UI] OpenURL https://example.org/terms (no window: not opened)"));
}

// Answers every path with the same point, so a result of (1, 2) shows that the interface locator
// asked its fallback.
struct FixedLocator : engine::ScreenLocator {
    engine::ScreenLocation Locate(std::string_view path) const override { return {true, glm::vec2(1, 2)}; }
};

TEST_F(Services, the_screen_locator_aims_at_rect_centres_and_falls_back_for_other_objects) {
    auto* button = MakeRect(canvas, "Play", 100, 200, 300, 100);
    world.CreateObject("Vehicle");
    FixedLocator cameraLocator;
    engine::UiScreenLocator locator(world, &cameraLocator);
    // The rect covers 100..400 across and 200..300 down, which puts the centre at (250, 250).
    engine::ScreenLocation at = locator.Locate("Canvas/Play");
    ASSERT_TRUE(at.found && at.centre);
    EXPECT_EQ(*at.centre, glm::vec2(250, 250));
    EXPECT_EQ(*locator.Locate("Vehicle").centre, glm::vec2(1, 2));

    // Found and centre are separate answers: an inactive button still exists but offers no point
    // to tap, while an unknown path is not found at all.
    button->SetActive(false);
    engine::UiScreenLocator alone(world);
    EXPECT_TRUE(alone.Locate("Canvas/Play").found);
    EXPECT_FALSE(alone.Locate("Canvas/Play").centre);
    EXPECT_FALSE(alone.Locate("Canvas/Missing").found);
}

TEST_F(Services, a_script_tap_on_a_button_path_clicks_it_through_the_headless_host) {
    auto* play = MakeImage(canvas, "Play", 100, 200, 300, 100)->object().AddComponent<engine::Button>();
    int clicks = 0;
    play->onClick.Subscribe([&] { ++clicks; });
    engine::UiScreenLocator locator(world);
    engine::HeadlessHost host(world);
    // The sink receives the script's pointer events and the locator resolves its paths, so both
    // are set before Run plays the script.
    host.SetPointerSink(&engine::EventSystem::Of(world));
    host.SetScreenLocator(&locator);
    auto parsed = engine::ParseScript(R"([{"wait": 0.1}, {"tap": "Canvas/Play"}, {"wait": 0.1}])", "tap.json");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    host.SetScript(parsed.script);
    EXPECT_TRUE(host.Run({}).ok());
    EXPECT_EQ(clicks, 1);
}

}  // namespace
