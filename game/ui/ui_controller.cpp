#include "game/ui/ui_controller.h"

#include <glm/geometric.hpp>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/data/fields.h"
#include "engine/platform/back_button.h"
#include "engine/ui/screen.h"
#include "game/ui/overlay.h"

namespace Kestova {

void UIController::Reflect(engine::Fields& f) { f("currencyCloud", currencyCloud)("notchSaveArea", notchSaveArea); }

void UIController::Init() {
    uiController = this;
    mainCanvas = object().GetComponent<engine::Canvas>();
    canvasScaler = object().GetComponent<engine::CanvasScaler>();

    engine::Camera* camera = engine::Camera::Main();
    // Every camera sees the same logical screen, so without one the screen decides.
    float aspect = camera ? camera->aspect()
                          : static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    isTablet = aspect > kTabletAspect;
    mainCamera = camera;

    // A tablet is wider than the layout: match the height so nothing is cut off at the top and bottom.
    if (canvasScaler) canvasScaler->matchWidthOrHeight = isTablet ? 1.0f : 0.0f;

    pages.clear();
    pagesLink.clear();
    for (engine::Transform* child : transform().children()) {
        UIPage* page = child->object().GetComponent<UIPage>();
        if (!page) continue;
        page->CacheComponents();
        pagesLink[std::type_index(typeid(*page))] = page;
        pages.emplace_back(page);
    }

    Overlay::Init(this);
    backButton_ = engine::ScopedSubscription(engine::BackButton::Pressed, [] { OnBackButton(); });
}

void UIController::OnBackButton() {
    for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
        UIPage* page = it->Get();
        if (!page || !page->IsPageDisplayed()) continue;
        // A hiding page is on its way out already; one just shown takes the key (its taps wait a moment).
        if (page->IsPageHiding()) continue;
        if (page->OnBackButton()) return;
    }
}

void UIController::InitPages() {
    if (notchSaveArea) notchSaveArea->Init();
    if (currencyCloud) currencyCloud->Init();
    for (const auto& page : pages) {
        if (!page) continue;
        page->Init();
        page->DisableCanvas();
    }
}

void UIController::OnDestroyed() {
    backButton_ = {};
    if (currencyCloud) currencyCloud->Clear();
    Overlay::Clear();
    // A follow-up of this scene's pages must not run in the next scene.
    if (uiController == this) localPageClosedCallback = nullptr;
}

UIPage* UIController::FindPage(std::type_index type, const char* operation) {
    auto it = pagesLink.find(type);
    if (it == pagesLink.end() || !it->second) {
        engine::LogError(engine::Format("[UI Controller] {0}: there is no page of type '{1}' under the main canvas",
                                        operation, engine::TypeRegistry::Get().NameOf(type)));
        return nullptr;
    }
    return it->second.Get();
}

void UIController::ShowPage(UIPage* page) {
    if (!page) {
        engine::LogError("[UI Controller] ShowPage: the page is null");
        return;
    }
    if (page->IsPageDisplayed()) return;
    // The animation starts before the canvas is on: a page that reports
    // opened at once does so while it does not count as displayed yet.
    page->SetIsPageHiding(false);
    page->PlayShowAnimation();
    page->EnableCanvas();
    if (auto* raycaster = page->GraphicRaycaster()) {
        // The finger that opened this page may come down again where its buttons appear (a double tap
        // on MENU pressed the menu's settings button beneath): input goes on a moment later.
        raycaster->SetEnabled(false);
        page->EnableInputAfter(kPageInputDelay);
    }
}

void UIController::HidePage(UIPage* page, SimpleCallback onPageClosed) {
    if (!page->IsPageDisplayed()) {
        if (onPageClosed) onPageClosed();
        return;
    }
    localPageClosedCallback = std::move(onPageClosed);
    // Input stops at once; the canvas stays visible until the page reports closed.
    page->CancelPendingInput();
    page->SetIsPageHiding(true);
    if (auto* raycaster = page->GraphicRaycaster()) raycaster->SetEnabled(false);
    page->PlayHideAnimation();
}

void UIController::ResetPages() {
    if (!uiController) return;
    for (const auto& page : pages)
        if (page && page->IsPageDisplayed()) page->Unload();
}

void UIController::OnPageOpened(UIPage* page) {
    if (!page) return;
    PageOpened.Invoke(page, std::type_index(typeid(*page)));
}

void UIController::OnPageClosed(UIPage* page) {
    if (!page) return;
    page->DisableCanvas();
    PageClosed.Invoke(page, std::type_index(typeid(*page)));
    if (localPageClosedCallback) {
        // Run a copy: the follow-up may hide another page, which writes the slot
        // while this call is still running. Whatever it writes is dropped below.
        SimpleCallback followUp = localPageClosedCallback;
        followUp();
        localPageClosedCallback = nullptr;
    }
}

void UIController::OnPopupWindowOpened(IPopupWindow* window) {
    if (PopupOpened.Count() > 0) PopupOpened.Invoke(window, true);
}

void UIController::OnPopupWindowClosed(IPopupWindow* window) {
    if (PopupClosed.Count() > 0) PopupClosed.Invoke(window, false);
}

glm::vec3 UIController::FixUIElementToWorld(const engine::Transform& target, const glm::vec3& offset) {
    engine::Camera* camera = mainCamera.Get();
    if (!camera) {
        engine::LogError("[UI Controller] FixUIElementToWorld: there is no main camera");
        return glm::vec3(0.0f);
    }
    glm::vec3 point = target.position() + offset;
    glm::vec3 forward = camera->transform().forward();
    glm::vec3 cameraPosition = camera->transform().position();
    // Distance in front of the plane one unit ahead of the camera; a point
    // behind it would project mirrored, so it is pulled onto the plane.
    float ahead = glm::dot(forward, point - (cameraPosition + forward));
    if (ahead < 0.0f) point -= forward * ahead;
    glm::vec3 screen = camera->WorldToScreenPoint(point);
    return {screen.x, screen.y, 0.0f};
}

}  // namespace Kestova
