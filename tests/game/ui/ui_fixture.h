#pragma once
// A world with a main camera and a main canvas carrying the page controller,
// on a portrait phone screen unless a test picks another size, and pages
// whose animations report when the test says so (or at once).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "game/ui/ui_controller.h"

namespace ui_tests {

// A page whose show and hide animations report only when finished by the
// test, unless it is told to report at once.
class ScriptedPage : public Kestova::UIPage {
public:
    int inits = 0;
    int shows = 0;
    int hides = 0;
    bool opensAtOnce = false;
    bool closesAtOnce = false;
    bool displayedWhenReportedOpen = true;
    int backs = 0;  // back button presses that reached the page; it takes each one

    void Init() override { ++inits; }
    bool OnBackButton() override {
        ++backs;
        return true;
    }
    void PlayShowAnimation() override {
        ++shows;
        if (opensAtOnce) FinishShow();
    }
    void PlayHideAnimation() override {
        ++hides;
        if (closesAtOnce) FinishHide();
    }
    void FinishShow() {
        displayedWhenReportedOpen = IsPageDisplayed();
        Kestova::UIController::OnPageOpened(this);
    }
    void FinishHide() { Kestova::UIController::OnPageClosed(this); }
};

class MenuPage : public ScriptedPage {};
class StorePage : public ScriptedPage {};
// Like the game screen: no animations, reports at once.
class GamePage : public ScriptedPage {
public:
    GamePage() { opensAtOnce = closesAtOnce = true; }
};
class UnregisteredPage : public ScriptedPage {};

class UiControllerFixture : public ::testing::Test {
protected:
    UiControllerFixture() {
        world.MakeCurrent();
        engine::Screen::SetSize(1080, 1920);
        engine::SceneObject* cameraObject = world.CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = cameraObject->AddComponent<engine::Camera>();

        root = world.CreateObject("Main Canvas");
        root->UseTransform<engine::RectTransform>();
        mainCanvas = root->AddComponent<engine::Canvas>();
        scaler = root->AddComponent<engine::CanvasScaler>();
        scaler->matchWidthOrHeight = 0.5f;  // neither answer, so the controller's choice shows
        controller = root->AddComponent<Kestova::UIController>();
    }

    ~UiControllerFixture() override {
        // The controller's events are static: no handler may outlive the test.
        Kestova::UIController::PageOpened.Clear();
        Kestova::UIController::PageClosed.Clear();
        Kestova::UIController::PopupOpened.Clear();
        Kestova::UIController::PopupClosed.Clear();
    }

    template <class P>
    P* AddPage(const std::string& name) {
        engine::SceneObject* object = world.CreateObject(name, &root->transform());
        object->UseTransform<engine::RectTransform>().Stretch();
        object->AddComponent<engine::Canvas>();
        object->AddComponent<engine::GraphicRaycaster>();
        return object->AddComponent<P>();
    }

    // Pages, then Init and InitPages as the game controller calls them, then
    // a journal of page events ("opened:Menu", "closed:Game").
    void StartWithPages() {
        menu = AddPage<MenuPage>("Menu");
        world.CreateObject("Decoration", &root->transform())->UseTransform<engine::RectTransform>();
        game = AddPage<GamePage>("Game");
        store = AddPage<StorePage>("Store");
        controller->Init();
        controller->InitPages();
        Kestova::UIController::PageOpened.Subscribe(
            [this](Kestova::UIPage* page, std::type_index) { journal.push_back("opened:" + page->object().name()); });
        Kestova::UIController::PageClosed.Subscribe(
            [this](Kestova::UIPage* page, std::type_index) { journal.push_back("closed:" + page->object().name()); });
    }

    engine::World world;
    engine::Camera* camera = nullptr;
    engine::SceneObject* root = nullptr;
    engine::Canvas* mainCanvas = nullptr;
    engine::CanvasScaler* scaler = nullptr;
    Kestova::UIController* controller = nullptr;
    MenuPage* menu = nullptr;
    GamePage* game = nullptr;
    StorePage* store = nullptr;
    std::vector<std::string> journal;
};

}  // namespace ui_tests
