#pragma once
// The screen as the interface sees it, and the platform services that go
// with it: the safe area (the part no notch or rounded corner covers) and
// opening web pages.
//
// Sizes are screen pixels of the logical screen, the size the game sees
// (1080x1920 on a phone held upright); the host sets them at start and on
// every resize. It is the same screen cameras see (Camera::screenSize), so
// setting either sets both. Rectangles are from the top-left, y down.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/render/draw_list_2d.h"

namespace engine {

class RectTransform;

class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    static int width();
    static int height();
    // Hosts call this; sizes below 1 pixel are refused with a "[UI]" warning.
    static void SetSize(int width, int height);
};

// The safe area: the full screen unless a host (a phone with a notch) gives a
// provider. Pages registered here keep their rectangle inside it: their
// anchors follow the safe area as a fraction of the screen, so a page must sit
// directly under a canvas that fills the screen.
class SafeArea {
public:
    // Current safe rectangle, clipped to the screen.
    static Rect2D Get();
    // Null restores the full screen.
    static void SetProvider(std::function<Rect2D()> provider);

    // Registration of page rectangles; a page is fitted at once and again
    // whenever the safe area or the screen changes (checked every frame by the
    // interface system, or by calling Refresh). Destroyed pages drop out.
    static void RegisterPage(RectTransform& page);
    static void UnregisterPage(RectTransform& page);
    static int pageCount();
    // Refits the pages when the safe area changed since the last fit (or always when forced).
    static void Refresh(bool force = false);
    // Fits one rect transform to the safe area now.
    static void Fit(RectTransform& page);
};

// A page that keeps inside the safe area: registers its rect transform while enabled.
class SafeAreaPanel : public Component {
protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

// Opens a web page (or mail link) in the platform's browser through SDL; in a
// run without a window the URL is only logged ("[UI] OpenURL ..."). Only
// http, https and mailto links are opened; the text never reaches a shell.
void OpenURL(const std::string& url);

}  // namespace engine
