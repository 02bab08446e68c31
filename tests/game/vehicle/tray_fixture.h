#pragma once
// A build phase made in code: a camera 8 units in front of the vehicle, a
// body with four mount points (3D colliders on layer Snap) along x, part
// kinds whose parts and tray visuals carry 3D pick colliders on layer
// Pickable (visuals tagged "Visuals"), the game screen with its play button
// and a tray panel of five slots, and the touch handler. Gestures are fed to
// the handler as pointer events at screen positions of world points.
#include <gtest/gtest.h>

#include "engine/data/assets.h"
#include "game/economy/skin_store_controller.h"
#include "game/economy/skins_controller.h"

#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "game/core/pool.h"
#include "game/core/pool_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_controller.h"
#include "game/flow/level_database.h"
#include "game/flow/level_enums.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "game/vehicle/rover_behavior.h"
#include "game/vehicle/slots_controller.h"
#include "game/vehicle/snap_point.h"
#include "game/vehicle/ui_touch_handler.h"
#include "game/world/camera_controller.h"

namespace tray_tests {

using Kestova::PhysicsLayer;

class TrayFixture : public ::testing::Test {
public:  // table cases set scenes up through these
    static constexpr int kSnapPoints = 4;
    static constexpr int kSlots = 5;
    static constexpr float kCameraDistance = 8.0f;  // world units in front of the body

    // Every case runs without a warning: an empty pick shape or a lost lookup would say so here.
    engine::LogCapture log;
    engine::World templates{true};
    engine::World world;
    engine::SaveStore store;  // memory only
    Kestova::RoverPart bodyKind, wheelKind, fanKind;
    Kestova::LevelDatabase database;
    Kestova::Level level;
    std::vector<std::unique_ptr<Kestova::Pool>> scenePools;

    engine::Camera* camera = nullptr;
    engine::SceneObject* vehicleObject = nullptr;
    engine::SceneObject* controllers = nullptr;
    engine::SceneObject* canvasRoot = nullptr;
    engine::SceneObject* playButton = nullptr;
    Kestova::SlotsController* tray = nullptr;
    Kestova::UITouchHandler* touch = nullptr;

    void SetUp() override {
        world.MakeCurrent();
        engine::Screen::SetSize(1080, 1920);
        engine::SaveStore::SetMain(&store);
        // The level pools look these scene pools up by name.
        for (const char* name : {"Cardboard", "Coin", "Tape", "Torch", "CoinPickUpParticle"})
            scenePools.push_back(std::make_unique<Kestova::Pool>(templates.CreateObject(name), name));

        auto* body = templates.CreateObject("Body");
        auto* bodyPart = body->AddComponent<Kestova::BodyPartBehavior>();
        for (int i = 0; i < kSnapPoints; ++i) {
            auto* point = templates.CreateObject("Snap" + std::to_string(i), &body->transform());
            point->transform().SetLocalPosition({-1.5f + static_cast<float>(i), -0.5f, 0.0f});
            point->SetLayer(Kestova::LayerNumber(PhysicsLayer::Snap));
            auto* snap = point->AddComponent<Kestova::SnapPoint>();
            snap->snapCollider = Trigger(point, 0.3f);
            snap->rendererRef = point->AddComponent<engine::MeshRenderer>();
            bodyPart->snapPoints.emplace_back(snap);
        }
        bodyKind.partObject = body;
        bodyKind.buildVisuals = templates.CreateObject("BodyVisuals");
        Kind(wheelKind, "Wheel", Kestova::RoverPartType::Wheel);
        Kind(fanKind, "Fan", Kestova::RoverPartType::Booster);
        database.roverParts = {&bodyKind, &wheelKind, &fanKind};
        level.bodyPart = &bodyKind;
        database.levels = {&level};

        auto* cameraObject = world.CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform().SetPosition({0.0f, 0.0f, -kCameraDistance});
        camera = cameraObject->AddComponent<engine::Camera>();
        cameraObject->AddComponent<Kestova::CameraController>();

        BuildScreen();

        vehicleObject = world.CreateObject("Vehicle");
        auto* vehicleBody = vehicleObject->AddComponent<engine::Rigidbody2D>();
        vehicleBody->SetGravityScale(0.0f);
        vehicleBody->SetSimulated(false);
        vehicleObject->AddComponent<Kestova::RoverBehavior>();
        controllers = world.CreateObject("Controllers");
        controllers->SetActive(false);
        auto* levelController = controllers->AddComponent<Kestova::LevelController>();
        levelController->rover = vehicleObject->GetComponent<Kestova::RoverBehavior>();
        levelController->slotsController = tray;
        // The game's own skins and store, as the game scene has them.
        controllers->AddComponent<Kestova::SkinsController>()->handler =
            engine::Assets::Main().Load<Kestova::SkinsHandler>("skins/skins_handler");
        controllers->AddComponent<Kestova::SkinStore::SkinStoreController>()->database =
            engine::Assets::Main().Load<Kestova::SkinStore::SkinStoreDatabase>("skins/store");
        controllers->AddComponent<Kestova::GameController>()->levelDatabase = &database;
        controllers->SetActive(true);
    }

    void TearDown() override {
        for (engine::LogLevel level : {engine::LogLevel::Warning, engine::LogLevel::Error})
            for (const std::string& line : log.Texts(level)) ADD_FAILURE() << line;
        world.Destroy(controllers);
        world.CollectGarbage();
        for (auto& pool : scenePools) Kestova::PoolManager::DestroyPool(pool.get());
        engine::SaveStore::SetMain(nullptr);
    }

    static engine::SphereCollider3D* Trigger(engine::SceneObject* object, float radius) {
        auto* sphere = object->AddComponent<engine::SphereCollider3D>();
        sphere->SetRadius(radius);
        sphere->SetIsTrigger(true);
        return sphere;
    }

    // A part kind whose part and visual carry pick colliders on their roots.
    void Kind(Kestova::RoverPart& kind, const std::string& name, Kestova::RoverPartType type) {
        const int pickable = Kestova::LayerNumber(PhysicsLayer::Pickable);
        auto* part = templates.CreateObject(name);
        part->SetLayer(pickable);
        part->AddComponent<Kestova::RoverPartBehavior>()->pickableCollidier = Trigger(part, 0.3f);
        auto* visual = templates.CreateObject(name + "Visuals");
        visual->SetLayer(pickable);
        visual->SetTag(Kestova::UITouchHandler::kVisualsTag);
        Trigger(visual, 0.12f);
        kind.type = type;
        kind.partObject = part;
        kind.buildVisuals = visual;
    }

    // The main canvas with the game screen: play and replay buttons, the tray
    // panel along the bottom (300 px) with five 200 px slots standing on its
    // floor, 30 px up, and a full-screen touch area behind them.
    void BuildScreen() {
        canvasRoot = world.CreateObject("MainCanvas");
        canvasRoot->UseTransform<engine::RectTransform>();
        canvasRoot->AddComponent<engine::Canvas>();
        canvasRoot->AddComponent<engine::CanvasScaler>();
        auto* ui = canvasRoot->AddComponent<Kestova::UIController>();
        auto* page = Child(canvasRoot, "UIGame");
        page->UseTransform<engine::RectTransform>().Stretch();
        page->AddComponent<engine::Canvas>();
        page->AddComponent<engine::GraphicRaycaster>();
        auto* game = page->AddComponent<Kestova::UIGame>();

        auto* touchArea = Child(page, "TouchArea");
        touchArea->UseTransform<engine::RectTransform>().Stretch();
        touchArea->AddComponent<engine::Image>()->color = engine::Color{1, 1, 1, 0};
        touch = touchArea->AddComponent<Kestova::UITouchHandler>();

        auto* panelObject = Child(page, "Tray");
        auto& panel = panelObject->UseTransform<engine::RectTransform>();
        panel.SetLayout({0, 0}, {1, 0}, {0.5f, 0}, {0, 300}, {0, 0});
        tray = panelObject->AddComponent<Kestova::SlotsController>();
        tray->slotsParent = &panel;
        for (int i = 0; i < kSlots; ++i) {
            auto* slot = Child(panelObject, "Slot" + std::to_string(i));
            slot->UseTransform<engine::RectTransform>().SetLayout({0, 1}, {0, 1}, {0.5f, 0}, {200, 200},
                                                                  {140.0f + 200.0f * static_cast<float>(i), -270});
            tray->slots.emplace_back(slot->AddComponent<engine::Image>());
        }
        touch->slotsController = tray;

        playButton = Child(page, "PlayButton");
        playButton->UseTransform<engine::RectTransform>();
        playButton->AddComponent<engine::Image>();
        playButton->AddComponent<engine::Button>();
        playButton->SetActive(false);
        game->playButton = playButton;
        game->replayButton = Child(page, "ReplayButton");
        ui->Init();
        ui->InitPages();
    }

    engine::SceneObject* Child(engine::SceneObject* parent, const std::string& name) {
        auto* child = world.CreateObject(name, &parent->transform());
        child->UseTransform<engine::RectTransform>();
        return child;
    }

    // Offers the parts (each allowed on the listed points; placedAt >= 0
    // pre-places it there) and loads the level; the visuals are up on return.
    struct Offer {
        Kestova::RoverPart* kind;
        std::vector<int> allowed;
        int placedAt = -1;
    };
    void Load(std::vector<int> activeSlots, const std::vector<Offer>& offers) {
        level.activeSlots = std::move(activeSlots);
        level.parts.clear();
        for (const Offer& offer : offers) {
            Kestova::RoverPartData data;
            data.part = offer.kind;
            data.alowedSlots = offer.allowed;
            data.isPlacedAlready = offer.placedAt >= 0;
            data.slot = offer.placedAt;
            level.parts.push_back(data);
        }
        Kestova::LevelController::LoadLevel(&level);
        Run(0.6f);
    }

    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 60.0f) world.Tick(1.0f / 60.0f);
    }

    Kestova::RoverBehavior* Rover() const { return Kestova::LevelController::Rover(); }
    Kestova::SnapPoint* Snap(int id) const {
        return Rover()->Body()->SnapPoints()[static_cast<std::size_t>(id)].Get();
    }
    engine::Transform* Visual(int index) const {
        return &tray->PartVisuals()[static_cast<std::size_t>(index)]->transform();
    }
    engine::Transform* PartOn(int snapId) const { return tray->OccupantOf(Snap(snapId)); }

    // Mounts the visual on the point the way a drop does, and waits for the part's spawn animation.
    void Mount(int visual, int snapId) {
        tray->PlacePart(Visual(visual), Snap(snapId));
        Run(0.5f);
    }

    // Pointer events at the screen position of a world point.
    engine::PointerEventData At(const glm::vec3& world) const {
        engine::PointerEventData data;
        data.position = camera->WorldToPointerPosition(world);
        return data;
    }
    void Press(const glm::vec3& p) {
        auto data = At(p);
        touch->OnPointerDown(data);
    }
    void DragTo(const glm::vec3& p) {
        auto data = At(p);
        touch->OnDrag(data);
    }
    void Release(const glm::vec3& p) {
        auto data = At(p);
        touch->OnPointerUp(data);
    }
    static glm::vec3 Position(const engine::Transform* t) { return t->position(); }
};

}  // namespace tray_tests
