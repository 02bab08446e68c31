// The window's mouse on the real game scene: a click where the tap-to-play
// prompt is drawn in a window of any size or shape presses it. Mouse
// positions come in window coordinates, which on a high-DPI screen are not
// the drawable's pixels; the mapping goes through the window's size only, so
// the picture's pixels (whatever the drawable) never move a tap.
#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/window_pointer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_locator.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "game/ui/ui_main_menu.h"
#include "game_scene_fixture.h"

namespace {

struct WindowCase {
    const char* name;
    glm::ivec2 window;  // window coordinates (a high-DPI drawable would be twice these)
};

class WindowTap : public scenario::GameScene, public ::testing::WithParamInterface<WindowCase> {
protected:
    // Where a logical screen point is drawn in the window: the picture letterboxed in its centre.
    static glm::ivec2 InWindow(glm::vec2 screen, glm::ivec2 window) {
        const glm::vec2 logical(1080.0f, 1920.0f);
        const float scale = std::min(window.x / logical.x, window.y / logical.y);
        const glm::vec2 offset = (glm::vec2(window) - logical * scale) * 0.5f;
        return glm::ivec2(glm::round(offset + screen * scale));
    }
    static SDL_Event Mouse(Uint32 type, glm::ivec2 at) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = at.x;
        e.button.y = at.y;
        return e;
    }
    void Click(glm::ivec2 at, glm::ivec2 window) {
        engine::WindowPointer pointer;
        auto& input = engine::EventSystem::Of(world);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            std::optional<engine::PointerEvent> event = pointer.Translate(Mouse(type, at), window, {1080, 1920});
            ASSERT_TRUE(event.has_value());
            input.OnPointerEvent(*event);
            Frames(1);
        }
    }
};

TEST_P(WindowTap, a_click_on_the_prompt_where_it_is_drawn_opens_the_game_screen) {
    LoadGame(1);
    Seconds(1.0f);  // the menu has popped in
    ASSERT_TRUE(Kestova::UIController::IsDisplayed<Kestova::UIMainMenu>());
    engine::UiScreenLocator locator(world);
    engine::ScreenLocation prompt = locator.Locate("MainCanvas/UIMainMenu/SafeArea/TapToPlay");
    ASSERT_TRUE(prompt.centre.has_value());

    const glm::ivec2 window = GetParam().window;
    Click(InWindow(*prompt.centre, window), window);
    Seconds(1.0f);
    EXPECT_TRUE(Kestova::UIController::IsDisplayed<Kestova::UIGame>());
    EXPECT_FALSE(Kestova::UIController::IsDisplayed<Kestova::UIMainMenu>());
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowTap,
                         ::testing::Values(WindowCase{"phone_shape_quarter_size", {270, 480}},
                                           WindowCase{"small_and_wide_bars_left_and_right", {400, 300}},
                                           WindowCase{"tall_bars_above_and_below", {540, 1400}},
                                           WindowCase{"larger_than_the_screen", {1600, 2400}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
