/*
 * Forwards the logical screen size to the camera, fits registered pages to the safe area, and
 * opens links that pass a check. SafeArea::Get clips the provider's rectangle to the screen, Fit
 * turns it into anchor fractions, and Refresh repeats that for the pages when the area or screen
 * differs from the last fit. Provider, pages and last fit live in one shared state.
 */
#include "engine/ui/screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

struct ScreenState {
    std::function<Rect2D()> provider;
    // These do not own the pages: an entry tests false once its page is gone, so the list is
    // purged before entries are dereferenced.
    std::vector<Ref<RectTransform>> pages;
    Rect2D fitted;            // safe area the pages were last fitted to
    int fittedWidth = 0;      // and the screen then
    int fittedHeight = 0;
};

ScreenState& State() {
    // Built on first use, so a call made during static initialisation elsewhere still finds it
    // constructed.
    static ScreenState state;
    return state;
}

}  // namespace

// One logical screen for cameras and the interface: the camera keeps it.
int Screen::width() { return Camera::screenSize().x; }
int Screen::height() { return Camera::screenSize().y; }

void Screen::SetSize(int width, int height) {
    // Fit divides by both width and height, so a zero must not get through to the camera.
    if (width < 1 || height < 1) {
        LogWarning(Format("[UI] Screen::SetSize({0}, {1}): a screen needs at least one pixel; kept {2}x{3}", width,
                          height, Screen::width(), Screen::height()));
        return;
    }
    Camera::SetScreenSize({width, height});
}

Rect2D SafeArea::Get() {
    const ScreenState& s = State();
    Rect2D full{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (!s.provider) return full;
    // The provider runs on each call, and Fit calls Get again for each page, so its cost counts
    // per page.
    return full.Intersect(s.provider());
}

void SafeArea::SetProvider(std::function<Rect2D()> provider) {
    State().provider = std::move(provider);
    // Forced, so the pages are refitted even if the new provider reports the same area.
    Refresh(true);
}

void SafeArea::RegisterPage(RectTransform& page) {
    auto& pages = State().pages;
    std::erase_if(pages, [](const Ref<RectTransform>& p) { return !p; });
    // Registering twice keeps one entry, but the page is still fitted again below.
    if (std::find(pages.begin(), pages.end(), &page) == pages.end()) pages.emplace_back(&page);
    Fit(page);
}

void SafeArea::UnregisterPage(RectTransform& page) {
    // The page keeps the anchors of its last fit; nothing restores earlier ones.
    std::erase_if(State().pages, [&](const Ref<RectTransform>& p) { return !p || p.Get() == &page; });
}

int SafeArea::pageCount() {
    int n = 0;
    // Entries of destroyed pages stay until the next register, unregister or refit, so the list's
    // size could be too high.
    for (const auto& p : State().pages)
        if (p) ++n;
    return n;
}

void SafeArea::Refresh(bool force) {
    ScreenState& s = State();
    Rect2D area = Get();
    // The screen size is compared too, because anchors are fractions of it: an unchanged area on a
    // taller screen needs other anchors.
    if (!force && area == s.fitted && s.fittedWidth == Screen::width() && s.fittedHeight == Screen::height()) return;
    s.fitted = area;
    s.fittedWidth = Screen::width();
    s.fittedHeight = Screen::height();
    std::erase_if(s.pages, [](const Ref<RectTransform>& p) { return !p; });
    for (const auto& page : s.pages) Fit(*page);
}

// The zero size delta and offset make the rect equal its anchors' span. On a 1080x1920 screen with
// a safe area from y 100 to y 1820, the anchors run from (0, 0.052) to (1, 0.948).
void SafeArea::Fit(RectTransform& page) {
    Rect2D area = Get();
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Anchors have y up: the area's bottom edge is its largest screen y.
    page.SetLayout({area.x / w, 1.0f - area.yMax() / h}, {area.xMax() / w, 1.0f - area.y / h}, page.pivot(),
                   {0.0f, 0.0f}, {0.0f, 0.0f});
}

void SafeAreaPanel::OnEnabled() { SafeArea::RegisterPage(object().UseTransform<RectTransform>()); }

void SafeAreaPanel::OnDisabled() {
    // A plain transform cannot have been registered, so it is skipped instead of being asked to
    // become a rect transform.
    if (auto* rect = dynamic_cast<RectTransform*>(&transform())) SafeArea::UnregisterPage(*rect);
}

namespace {

bool IsOpenableUrl(const std::string& url) {
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    for (const char* scheme : {"https://", "http://", "mailto:"})
        if (url.rfind(scheme, 0) == 0 && url.size() > std::char_traits<char>::length(scheme)) return true;
    return false;
}

}  // namespace

void OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        LogWarning(Format("[UI] OpenURL: refused \"{0}\" (only http, https and mailto links open)", url));
        return;
    }
    // Only a window the player sees opens links: a headless run that took a screenshot has SDL's video
    // started too, on its offscreen driver, and must not start the desktop's browser.
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetCurrentVideoDriver() : nullptr;
    // The null test comes first because strcmp needs a string; driver is null when SDL's video was
    // not started.
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        LogInfo(Format("[UI] OpenURL {0} (no window: not opened)", url));
        return;
    }
    // SDL reports success as 0. A failure is logged and not returned to the caller.
    if (SDL_OpenURL(url.c_str()) != 0) LogWarning(Format("[UI] OpenURL {0} failed: {1}", url, SDL_GetError()));
}

}  // namespace engine
