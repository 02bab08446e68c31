/*
 * Checks the pure geometry and lookup functions behind the window host, its handling of SDL
 * events, and what the headless host leaves in the shared 2D draw list. The functions are tested
 * from tables of inputs and expected results, with no window open. The event tests build SDL
 * events by hand, feed them to one host per test and read back its pause state and a count of
 * saves. The last test runs a small world through the headless host and inspects the main draw
 * list, which outlives the test and so is cleared at both ends.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_keycode.h>

#include "engine/core/world.h"
#include "engine/platform/headless_host.h"
#include "engine/platform/window_host.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/gl_renderer.h"

namespace {

struct MappingCase {
    const char* name;
    glm::vec2 window;  // point in the window
    glm::ivec2 windowSize;
    glm::vec2 screen;  // expected logical pixels (1080 x 1920)
};

class WindowToScreen : public ::testing::TestWithParam<MappingCase> {};

// The picture is scaled by the smaller of the two window-to-screen ratios and centred. For a 1000
// x 960 window that is min(0.926, 0.5) = 0.5, leaving bars of (1000 - 540) / 2 = 230, so x = 10
// gives (10 - 230) / 0.5 = -440, clamped to 0. In the 540 x 1200 window the bars are 120 high, so
// y = 1190 gives 2140, clamped to 1920.
TEST_P(WindowToScreen, MapsThroughTheLetterbox) {
    const MappingCase& c = GetParam();
    glm::vec2 p = engine::WindowToScreenPixels(c.window, c.windowSize, {1080, 1920});
    EXPECT_NEAR(p.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(p.y, c.screen.y, 1e-3f);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowToScreen,
    ::testing::Values(MappingCase{"SameAspectTopLeft", {0, 0}, {540, 960}, {0, 0}},
                      MappingCase{"SameAspectCentre", {270, 480}, {540, 960}, {540, 960}},
                      MappingCase{"SameAspectBottomRight", {540, 960}, {540, 960}, {1080, 1920}},
                      // A square window: bars left and right, 540 px wide picture from x = 230.
                      MappingCase{"WideWindowPictureEdge", {230, 0}, {1000, 960}, {0, 0}},
                      MappingCase{"WideWindowCentre", {500, 480}, {1000, 960}, {540, 960}},
                      MappingCase{"OnTheBarIsClamped", {10, 480}, {1000, 960}, {0, 960}},
                      // A tall window: bars above and below.
                      MappingCase{"TallWindowTopEdge", {270, 120}, {540, 1200}, {540, 0}},
                      MappingCase{"BelowThePictureIsClamped", {270, 1190}, {540, 1200}, {540, 1920}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowKeys, EscapeIsBackPAndSpacePauseF11FullscreenAndOtherKeysNothing) {
    using engine::WindowKeyAction;
    const std::pair<int, WindowKeyAction> cases[] = {
        {SDLK_ESCAPE, WindowKeyAction::Back},      {SDLK_AC_BACK, WindowKeyAction::Back},
        {SDLK_p, WindowKeyAction::Pause},          {SDLK_SPACE, WindowKeyAction::Pause},
        {SDLK_PAUSE, WindowKeyAction::Pause},      {SDLK_F11, WindowKeyAction::Fullscreen},
        {SDLK_RETURN, WindowKeyAction::None},      {SDLK_a, WindowKeyAction::None},
        {SDLK_F12, WindowKeyAction::None},
    };
    for (const auto& [key, action] : cases)
        EXPECT_EQ(engine::ActionForKey(key), action) << "key code " << key;
}

// Window events as SDL hands them over, through the host's own event handling (no window needed).
class WindowEvents : public ::testing::Test {
protected:
    engine::World world;
    // Declared after the world it is built on, so it is destroyed first.
    engine::WindowHost host{world, {1080, 1920}};
    int saves = 0;

    void SetUp() override { host.SetSave([this] { ++saves; }); }
    void Send(std::uint8_t windowEvent) {
        // SDL_Event is a union: the zeroed event gets its type first, which tells the handler that
        // the window member is the one to read.
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        host.HandleEvent(e, nullptr);
    }
};

TEST_F(WindowEvents, only_the_focus_coming_back_resumes_a_window_restored_shown_or_exposed_stays_paused) {
    Send(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(host.pause().paused());
    EXPECT_EQ(saves, 1) << "going away saves";
    // Already paused by the lost focus, yet minimising saves once more.
    Send(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(saves, 2);
    // Brought back from the task bar, or un-maximised, while another window keeps the focus.
    for (std::uint8_t event : {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_EXPOSED,
                               SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_ENTER}) {
        Send(event);
        // The cast prints the event as a number; a uint8_t would be streamed as a character.
        EXPECT_TRUE(host.pause().paused()) << "window event " << int(event);
    }
    Send(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(host.pause().paused());
    // Resuming does not save.
    EXPECT_EQ(saves, 2);
}

// The host tracks the player's pause apart from the one caused by losing focus; regaining focus
// lifts only the latter, and paused() stays true while the player's holds.
TEST_F(WindowEvents, the_focus_coming_back_leaves_the_players_own_pause_alone) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_p;
    host.HandleEvent(key, nullptr);
    Send(SDL_WINDOWEVENT_FOCUS_LOST);
    Send(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(host.pause().paused());
    EXPECT_TRUE(host.pause().playerPaused());
}


TEST(WindowSize, FitsNinetyPercentOfTheDisplayAndNeverGrows) {
    EXPECT_EQ(engine::FitWindowToDisplay({1080, 1920}, {1920, 1080}), glm::ivec2(547, 972));
    EXPECT_EQ(engine::FitWindowToDisplay({1080, 1920}, {3840, 4000}), glm::ivec2(1080, 1920));
    EXPECT_EQ(engine::FitWindowToDisplay({1536, 2048}, {1280, 1024}), glm::ivec2(691, 922));
    EXPECT_EQ(engine::FitWindowToDisplay({1080, 1920}, {0, 0}), glm::ivec2(1080, 1920));  // display unknown
}

// Unlike the window size, the picture may grow past the screen's own size, and each side is at
// least 1. A 1 x 1000 drawable gives a height of 1920 / 1080 = 1.78, rounded to 2.
TEST(WindowPicture, FillsTheDrawableOnOneSideKeepingTheScreensShape) {
    struct Case {
        glm::ivec2 drawable, picture;
    };
    const Case cases[] = {
        {{540, 960}, {540, 960}},      // the same shape: the whole drawable, no scaling when shown
        {{1000, 960}, {540, 960}},     // wider: bars left and right
        {{540, 1200}, {540, 960}},     // taller: bars above and below
        {{2160, 3840}, {2160, 3840}},  // a high-DPI drawable larger than the screen draws more pixels
        {{0, 0}, {1, 1}},              // minimised
        {{1, 1000}, {1, 2}},           // a sliver: still a pixel wide, the shape kept
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::FitPicture({1080, 1920}, c.drawable), c.picture) << c.drawable.x << "x" << c.drawable.y;
}

// Words such as Mesa, LLVM and ANGLE occur on both sides of the table, so none of them can decide
// the answer alone.
TEST(WindowPicture, SoftwareRasterizersAreToldFromGpus) {
    const std::pair<const char*, bool> cases[] = {
        {"OpenGL 4.5 (Core Profile) Mesa 22.3.6 / llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"GDI Generic", true},
        {"Microsoft Basic Render Driver", true},
        {"Apple Software Renderer", true},
        // Chromium's WebGL on the processor, as the browser's unmasked renderer names it.
        {"OpenGL ES 3.0 (WebGL 2.0 (OpenGL ES 3.0 Chromium)) / ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device "
         "(Subzero) (0x0000C0DE)), SwiftShader driver)", true},
        {"ANGLE (Intel, Mesa Intel(R) UHD Graphics 620 (KBL GT2), OpenGL 4.6)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"AMD Radeon RX 580 (polaris10, LLVM 15.0.6, DRM 3.49)", false},
        {"Adreno (TM) 640", false},
    };
    for (const auto& [renderer, software] : cases) EXPECT_EQ(engine::IsSoftwareRenderer(renderer), software) << renderer;
}

// Draws one rectangle into the main 2D list every frame.
class OneRectPerFrame : public engine::Component {
protected:
    void OnLateUpdate() override {
        engine::DrawList2D::Main().AddRect(nullptr, {0, 0, 10, 10}, engine::Color::White());
    }
};

// The list must be emptied before a frame draws, not after: rectangles piling up over frames would
// leave more than one command, and clearing at a frame's end would leave none. One rectangle is
// one command with four corner vertices.
TEST(HeadlessHostDrawList, HoldsExactlyTheLastFrameBetweenFrames) {
    engine::DrawList2D::Main().Clear();
    engine::World world;
    world.CreateObject("Drawer")->AddComponent<OneRectPerFrame>();
    engine::HeadlessHost host(world);
    host.Run({5, std::nullopt});
    EXPECT_EQ(engine::DrawList2D::Main().commands().size(), 1u);
    EXPECT_EQ(engine::DrawList2D::Main().vertices().size(), 4u);
    // Leaves nothing behind for later tests that use the same list.
    engine::DrawList2D::Main().Clear();
}

}  // namespace
