#pragma once
// The page controller on the main canvas: finds the pages (direct children
// carrying a UIPage) at Init, keeps one page per concrete class, and shows and
// hides them on request. Showing and hiding are asynchronous: the page plays
// its animation and reports back (OnPageOpened / OnPageClosed), and those
// reports become the PageOpened / PageClosed events and run the one pending
// follow-up of a hide request.
//
// Page states: hidden -> showing (ShowPage: canvas on, displayed, input on
// kPageInputDelay later, so the tap that opened it cannot press what appears under the finger)
// -> open (the page's OnPageOpened) -> hiding (HidePage: input off, canvas
// still on, still displayed) -> hidden (the page's OnPageClosed). A ShowPage
// while hiding is ignored, the page still counts as displayed.
//
// Asking for a class that has no page under the main canvas is a programming
// error: it is logged and the request is dropped (IsDisplayed just answers false).
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "game/core/simple_callback.h"
#include "game/ui/currency_cloud.h"
#include "game/ui/notch_save_area.h"
#include "game/ui/ui_page.h"

namespace Kestova {

// Seconds (unscaled) a page shown waits before it takes input: longer than the gap of a quick double tap.
constexpr float kPageInputDelay = 0.35f;

// A pop-up window that reports to the page controller when it opens and closes.
class IPopupWindow {
public:
    virtual ~IPopupWindow() = default;
    virtual bool IsOpened() const = 0;
};

class UIController : public engine::Component {
public:
    // Listeners get the page and its concrete class.
    using PageCallback = engine::Delegate<UIPage*, std::type_index>;
    // Listeners get the window and true when it opened, false when it closed.
    using PopupWindowCallback = engine::Delegate<IPopupWindow*, bool>;

    // Authored
    engine::Ref<CurrencyCloud> currencyCloud;
    engine::Ref<NotchSaveArea> notchSaveArea;

    void Reflect(engine::Fields& f) override;

    // Once, by the game controller at its creation, before anything else:
    // tablet check and canvas match, page discovery, the overlay.
    void Init();
    // Once, after the other controllers: safe area, currency cloud, then each
    // page's Init and DisableCanvas. No page event is raised.
    void InitPages();

    static UIController* Instance() { return uiController.Get(); }

    template <class T>
    static void ShowPage() {
        if (UIPage* page = FindPage(typeid(T), "ShowPage")) ShowPage(page);
    }
    // Plays the page's show animation unless it is already displayed.
    static void ShowPage(UIPage* page);

    // Hides the displayed page of class T; onPageClosed (may be empty) runs once
    // it has closed and replaces any follow-up still pending, even one for
    // another page and even with nothing. A page that is not displayed runs
    // onPageClosed at once and leaves the pending follow-up alone.
    template <class T>
    static void HidePage(SimpleCallback onPageClosed = nullptr) {
        if (UIPage* page = FindPage(typeid(T), "HidePage")) HidePage(page, std::move(onPageClosed));
    }

    // Closes the displayed page of class T at once, without its animation
    // (PageClosed is raised and a pending follow-up runs).
    template <class T>
    static void DisablePage() {
        UIPage* page = FindPage(typeid(T), "DisablePage");
        if (page && page->IsPageDisplayed()) {
            page->DisableCanvas();
            OnPageClosed(page);
        }
    }

    template <class T>
    static bool IsDisplayed() {
        auto it = pagesLink.find(typeid(T));
        return it != pagesLink.end() && it->second && it->second->IsPageDisplayed();
    }

    // The page of class T; null when there is none (logged) or it is not a T.
    template <class T>
    static T* GetPage() {
        return dynamic_cast<T*>(FindPage(typeid(T), "GetPage"));
    }

    // Unloads every displayed page in list order; no events, no follow-up.
    static void ResetPages();

    static void OnPageOpened(UIPage* page);
    static void OnPageClosed(UIPage* page);
    static void OnPopupWindowOpened(IPopupWindow* window);
    static void OnPopupWindowClosed(IPopupWindow* window);

    // Screen point (pixels from the bottom-left, z = 0) of the target's world
    // position plus offset, seen by the main camera; a point behind the plane
    // one unit in front of the camera is moved onto that plane first.
    static glm::vec3 FixUIElementToWorld(const engine::Transform& target, const glm::vec3& offset);

    // The back button: the displayed pages are asked top first (last child
    // first) until one uses it; pages that are hiding are not asked.
    static void OnBackButton();

    static bool IsTablet() { return isTablet; }
    static engine::Canvas* MainCanvas() { return mainCanvas.Get(); }
    static engine::CanvasScaler* CanvasScaler() { return canvasScaler.Get(); }
    // Every page found under the main canvas, in child order.
    static const std::vector<engine::Ref<UIPage>>& Pages() { return pages; }
    // True while a hide request's follow-up waits for its page to close.
    static bool HasPendingPageClosedCallback() { return static_cast<bool>(localPageClosedCallback); }

    // Subscribe with Add / Subscribe, unsubscribe with Remove / Unsubscribe.
    static inline engine::Event<UIPage*, std::type_index> PageOpened;
    static inline engine::Event<UIPage*, std::type_index> PageClosed;
    static inline engine::Event<IPopupWindow*, bool> PopupOpened;
    static inline engine::Event<IPopupWindow*, bool> PopupClosed;

    // Aspect (width / height) above which the device counts as a tablet; a
    // 9:16 phone held upright is exactly at it and stays a phone.
    static constexpr float kTabletAspect = 0.5625f;

protected:
    void OnDestroyed() override;

private:
    // The registered page of the class, or null (logged with the operation's name).
    static UIPage* FindPage(std::type_index type, const char* operation);
    static void HidePage(UIPage* page, SimpleCallback onPageClosed);

    static inline engine::Ref<UIController> uiController;
    static inline std::vector<engine::Ref<UIPage>> pages;
    static inline std::unordered_map<std::type_index, engine::Ref<UIPage>> pagesLink;
    static inline bool isTablet = false;
    static inline engine::Ref<engine::Canvas> mainCanvas;
    static inline engine::Ref<engine::CanvasScaler> canvasScaler;
    static inline engine::Ref<engine::Camera> mainCamera;
    static inline SimpleCallback localPageClosedCallback;
    engine::ScopedSubscription backButton_;
};

}  // namespace Kestova
