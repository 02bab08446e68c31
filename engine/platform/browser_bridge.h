#pragma once
// What the browser page may ask of the running game. The page's test finds the
// on-screen position of an object by its path (as input scripts aim), then
// touches the canvas there as a player would:
//   Module.ccall('kestova_locate', 'string', ['string'], ['MainCanvas/UIMainMenu/SafeArea/TapToPlay'])
//   gives "x,y" in screen pixels from the top-left, "" when the path names nothing or is off screen.
// When the page is resized or turned it gives the game its new screen and safe area:
//   Module.ccall('kestova_resize', null, ['number', 'number', 'number', 'number', 'number', 'number'],
//                [width, height, top, bottom, left, right])   (screen pixels)
// Natively nothing calls them; setting the locator and the resizer is harmless.
#include <functional>

#include <glm/vec2.hpp>

#include "engine/platform/host_options.h"

namespace engine {

class ScreenLocator;

// The locator the page's questions go to (null: none; every answer is "").
void SetBrowserLocator(const ScreenLocator* locator);

// What a resize of the page does (null: nothing).
using BrowserResizer = std::function<void(glm::ivec2 screen, SafeAreaInsets insets)>;
void SetBrowserResizer(BrowserResizer resizer);

}  // namespace engine
