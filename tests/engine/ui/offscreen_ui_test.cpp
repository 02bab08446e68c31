// The interface through the real GL path: a screenshot shows what the draw
// list says, the right way up. Skipped where no offscreen GL context can be
// made; scripts/setup.sh installs what it needs.
#include <gtest/gtest.h>

#include <filesystem>

#include "../render/png_reader.h"
#include "engine/platform/screen_renderer.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace {

TEST(OffscreenUi, a_screenshot_shows_the_interface_the_right_way_up) {
    engine::Screen::SetSize(200, 300);
    engine::World world;
    world.MakeCurrent();
    world.CreateObject("Camera")->AddComponent<engine::Camera>()->clearColor = engine::Color(0, 0, 1);
    engine::SceneObject* canvas = world.CreateObject("Canvas");
    canvas->UseTransform<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    auto place = [&](const char* name, float x, float y, float w, float h) {
        engine::SceneObject* o = world.CreateObject(name, &canvas->transform());
        o->UseTransform<engine::RectTransform>().SetLayout({0, 1}, {0, 1}, {0, 1}, {w, h}, {x, -y});
        return o;
    };
    place("Corner", 0, 0, 40, 20)->AddComponent<engine::Image>()->color = engine::Color(1, 0, 0);
    place("Paper", 20, 100, 160, 120)->AddComponent<engine::Image>()->color = engine::Color::White();
    auto* label = place("Label", 20, 100, 160, 120)->AddComponent<engine::Text>();
    label->text = "T";
    label->fontSize = 100;
    label->bold = true;
    label->color = engine::Color::Black();

    engine::ScreenRenderer screen(world);
    if (!screen.StartOffscreen()) GTEST_SKIP() << "no offscreen GL context on this machine";
    const char* base = std::getenv("KESTOVA_TEST_TMP");
    std::string file = (std::filesystem::path(base && *base ? base : "/tmp") / "ui" / "offscreen_ui.png").string();
    engine::DrawList2D::Main().Clear();
    world.Tick(1.0f / 60.0f);
    ASSERT_TRUE(screen.TakeScreenshot(file));
    render_test::DecodedPng png = render_test::ReadPngFile(file);
    ASSERT_TRUE(png.ok) << png.error;
    ASSERT_EQ(png.width, 200);
    auto at = [&](int x, int y) { return &png.rgba[(static_cast<std::size_t>(y) * png.width + x) * 4]; };
    EXPECT_EQ(at(5, 5)[0], 255);  // the red corner is at the top-left
    EXPECT_EQ(at(5, 5)[2], 0);
    EXPECT_EQ(at(5, 290)[2], 255);  // the clear colour below

    // The letter T: its bar (the ink's top rows) is far wider than its stem (the bottom rows).
    int top = -1, bottom = -1;
    auto dark = [&](int x, int y) { return at(x, y)[0] < 100; };
    for (int y = 100; y < 220; ++y)
        for (int x = 20; x < 180; ++x)
            if (dark(x, y)) {
                if (top < 0) top = y;
                bottom = y;
            }
    ASSERT_GT(bottom - top, 30);
    auto width = [&](int y) {
        int n = 0;
        for (int x = 20; x < 180; ++x) n += dark(x, y);
        return n;
    };
    EXPECT_GT(width(top + 3), 2 * width(bottom - 3));
    engine::DrawList2D::Main().Clear();
    engine::Screen::SetSize(1080, 1920);
}

}  // namespace
