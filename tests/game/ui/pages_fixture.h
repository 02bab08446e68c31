#pragma once
// The authored main canvas (assets/ui/main_canvas) copied into a world with a
// main camera, the coins up (120 of them) and the page controller started as
// the game controller starts it. The screen is a portrait phone unless the
// test picks another size before Start().
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/save/save_store.h"
#include "engine/ui/text.h"
#include "engine/ui/event_system.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"
#include "game/economy/currencies_controller.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "game/ui/ui_level_number_text.h"
#include "game/ui/ui_main_menu.h"

namespace pages_tests {

class PagesFixture : public ::testing::Test {
protected:
    static constexpr int kStartCoins = 120;

    void SetUp() override {
        world.MakeCurrent();
        engine::Screen::SetSize(1080, 1920);
        engine::UiSystem::Of(world).SetDrawList(&list);
        engine::SaveStore::SetMain(&store);
        Kestova::Currency coins;
        coins.defaultAmount = kStartCoins;
        coins.icon = "coin";
        currencies.currencies.push_back(coins);
        Kestova::CurrenciesController::Init(&currencies);
    }

    void TearDown() override {
        if (root) world.Destroy(root);
        world.CollectGarbage();
        Kestova::UIController::PageOpened.Clear();
        Kestova::UIController::PageClosed.Clear();
        Kestova::CurrenciesController::ResetForTests();
        engine::SaveStore::SetMain(nullptr);
    }

    // What the game controller does between the page controller's Init and InitPages.
    virtual void BeforeInitPages() {}

    // Copies the main canvas and runs the page controller's Init and InitPages.
    void Start() {
        engine::SceneObject* cameraObject = world.CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<engine::Camera>();
        {
            engine::LogCapture log;
            const engine::SceneObject* source = engine::Assets::Main().Template("ui/main_canvas");
            ASSERT_NE(source, nullptr);
            root = engine::Instantiate(*source, nullptr, &world);
            ASSERT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u)
                << (log.Lines().empty() ? "" : log.Lines().front().text);
        }
        controller = root->GetComponent<Kestova::UIController>();
        ASSERT_NE(controller, nullptr);
        controller->Init();
        BeforeInitPages();
        controller->InitPages();
        menu = Kestova::UIController::GetPage<Kestova::UIMainMenu>();
        game = Kestova::UIController::GetPage<Kestova::UIGame>();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(game, nullptr);
    }

    // Runs frames of dt seconds until `seconds` have passed.
    void Run(float seconds, float dt = 0.01f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) world.Tick(dt);
    }

    // This frame's interface, drawn into list alone.
    void Draw() {
        list.Clear();
        engine::UiSystem::Of(world).RefreshLayout();
        engine::UiSystem::Of(world).Emit(list);
    }

    engine::SceneObject* Find(const std::string& path) const {
        engine::Transform* t = root->transform().Find(path);
        return t ? &t->object() : nullptr;
    }
    engine::RectTransform& Rect(const std::string& path) const {
        return Find(path)->UseTransform<engine::RectTransform>();
    }
    // A tap at the centre of the object's screen rect, through the event system.
    void Tap(const std::string& path) {
        engine::UiSystem::Of(world).RefreshLayout();
        engine::Rect2D r = Rect(path).GetScreenRect();
        glm::vec2 p{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        engine::EventSystem::Of(world).OnPointerEvent({engine::PointerPhase::Down, p});
        engine::EventSystem::Of(world).OnPointerEvent({engine::PointerPhase::Up, p});
    }

    engine::World world;
    engine::DrawList2D list;
    engine::SaveStore store;  // memory only
    Kestova::CurrenciesDatabase currencies;
    engine::SceneObject* root = nullptr;
    Kestova::UIController* controller = nullptr;
    Kestova::UIMainMenu* menu = nullptr;
    Kestova::UIGame* game = nullptr;
};

struct DeviceCase {
    const char* device;
    int width, height;
};

// Layout checks for authored pages on one screen size.
class PageLayoutFixture : public PagesFixture, public ::testing::WithParamInterface<DeviceCase> {
protected:
    // Everything drawn this frame lies on the screen.
    void ExpectDrawnOnScreen(const char* page) {
        const DeviceCase& d = GetParam();
        Draw();
        ASSERT_FALSE(list.vertices().empty()) << page;
        for (const auto& v : list.vertices()) {
            EXPECT_GE(v.position.x, -0.5f) << page << " on " << d.device;
            EXPECT_GE(v.position.y, -0.5f) << page << " on " << d.device;
            EXPECT_LE(v.position.x, d.width + 0.5f) << page << " on " << d.device;
            EXPECT_LE(v.position.y, d.height + 0.5f) << page << " on " << d.device;
        }
    }
    // Every enabled text of the page fits its rect on one line; a page showing no text at all fails
    // (a path that found the wrong object, or a page not open yet, would pass unchecked).
    void ExpectTextsFit(const engine::SceneObject& object) {
        int shown = 0;
        for (engine::Text* text : object.GetComponentsInChildren<engine::Text>()) {
            if (!text->isActiveAndEnabled()) continue;
            if (!text->text.empty()) ++shown;
            engine::RectTransform* rect = text->rectTransform();
            ASSERT_GT(text->preferredWidth(), 0.0f) << "no font: " << text->object().Path();
            EXPECT_EQ(text->lineCount(), 1) << text->object().Path() << " \"" << text->text << "\"";
            EXPECT_LE(text->preferredWidth(), rect->size().x) << text->object().Path() << " \"" << text->text << "\"";
            EXPECT_LE(text->preferredHeight(), rect->size().y) << text->object().Path();
        }
        EXPECT_GT(shown, 0) << "no text shown under " << object.Path();
    }
};

}  // namespace pages_tests
