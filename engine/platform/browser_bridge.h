#pragma once
// What the browser page may ask of the running game. The page's test finds the
// on-screen position of an object by its path (as input scripts aim), then
// touches the canvas there as a player would:
//   Module.ccall('kestova_locate', 'string', ['string'], ['MainCanvas/UIMainMenu/SafeArea/TapToPlay'])
//   gives "x,y" in screen pixels from the top-left, "" when the path names nothing or is off screen.
// Natively nothing calls it; setting the locator is harmless.
namespace engine {

class ScreenLocator;

// The locator the page's questions go to (null: none; every answer is "").
void SetBrowserLocator(const ScreenLocator* locator);

}  // namespace engine
