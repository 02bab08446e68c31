/*
 * Gives the level flow tests a running game without scene files. SetUp makes the templates, pools,
 * currencies and database. A test then fills levels through AddLevel, calls StartGame to wake the
 * controllers, and reads the outcome from the world with Active and ActiveNamed. The current
 * world, main store, currencies and pools are reached through static calls, so TearDown has to
 * undo what would reach the next test.
 */
#pragma once
// A small game built in code: templates in a dormant world, the scene pools
// the level code looks up by name, a level database, and the controllers
// object with GameController and LevelController wired before their hooks run.
#include <gtest/gtest.h>

#include "engine/data/assets.h"
#include "game/economy/skin_store_controller.h"
#include "game/economy/skins_controller.h"

#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/mesh_filter.h"
#include "engine/save/save_store.h"
#include "engine/tween/tween_system.h"
#include "game/core/pool.h"
#include "game/core/pool_manager.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_controller.h"
#include "game/world/coin_behavior.h"
#include "game/world/ground_renderer.h"
#include "game/world/initialized.h"
#include "engine/physics2d/physics2d.h"
#include "game/vehicle/rover_behavior.h"
#include "game/vehicle/snap_point.h"

namespace level_flow {

// Counts its Init calls, so a test can tell a prop that was set up once from one that was skipped
// or set up twice.
struct CountingProp : engine::Component, Kestova::IInitialized {
    int inits = 0;
    void Init() override { ++inits; }
};

// The two keys are offsets from the point, not positions: StraightPoints passes the same pair for
// each point, wherever it lies.
inline Kestova::GroundPoint Point(glm::vec3 p, glm::vec3 left = {}, glm::vec3 right = {}, bool battery = false) {
    Kestova::GroundPoint g;
    g.position = p;
    g.leftKey = left;
    g.rightKey = right;
    g.battery = battery;
    return g;
}

// Points along +x, each segment `length` long with handles at thirds, so the
// curve is a straight line walked at constant speed.
inline std::vector<Kestova::GroundPoint> StraightPoints(const std::vector<bool>& flags, float length) {
    // n flags give n - 1 segments. Six flags with length 4 put points at x = 0, 4, 8, 12, 16 and
    // 20, with handles 1.33 to either side. A cubic with controls at 0, L/3, 2L/3 and L reduces to
    // x = L * t, which lets tests work out positions by hand.
    std::vector<Kestova::GroundPoint> points;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        float x = length * static_cast<float>(i);
        points.push_back(Point({x, 0, 0}, {-length / 3, 0, 0}, {length / 3, 0, 0}, flags[i]));
    }
    return points;
}

class LevelFlow : public ::testing::Test {
protected:
    // Declared before the pools, which hold pointers to its objects, so that it is destroyed after
    // them.
    engine::World templates{true};
    engine::World world;
    engine::SaveStore store;
    Kestova::CurrenciesDatabase currencies;
    Kestova::RoverPart bodyKind;
    Kestova::LevelDatabase database;
    // Held by pointer so that a level keeps its address when the vector grows; the database and
    // the references from AddLevel depend on that.
    std::vector<std::unique_ptr<Kestova::Level>> levels;
    std::vector<std::unique_ptr<Kestova::Pool>> scenePools;
    // Null until StartGame. A test that destroys the object itself sets this back to null, so that
    // TearDown does not destroy it a second time.
    engine::SceneObject* controllers = nullptr;
    engine::SceneObject* finish = nullptr;
    engine::SceneObject* vehicle = nullptr;
    Kestova::RoverPart wheelKind;
    Kestova::RoverPart boosterKind;
    static constexpr int kSnapPoints = 4;

    engine::SceneObject* Template(const char* name) { return templates.CreateObject(name); }

    void SetUp() override {
        engine::TypeRegistry::Get().AddComponent<CountingProp>("CountingProp");
        engine::TypeRegistry::Get().AddComponent<engine::Rigidbody2D>("Rigidbody2D");
        world.MakeCurrent();
        engine::SaveStore::SetMain(&store);
        Kestova::Currency coins;
        // The balance a test starts from: coins picked in an attempt come on top of 10, and a
        // replay brings it back to 10.
        coins.defaultAmount = 10;
        currencies.currencies.push_back(coins);
        Kestova::CurrenciesController::Init(&currencies);

        auto* strip = Template("Cardboard");
        strip->AddComponent<engine::MeshFilter>();
        // Four steps per segment fix the size of the walked line: a strip of two segments has 2 *
        // 4 + 1 = 9 points.
        strip->AddComponent<Kestova::GroundRenderer>()->steps = 4;
        Template("Coin")->AddComponent<Kestova::CoinBehavior>();
        for (const char* name : {"Tape", "Torch", "CoinPickUpParticle"}) Template(name);
        // Each pool takes the name of its template, so a name in this list needs a template made
        // above. Cardboard and Coin are made apart from the others because they carry components.
        for (const char* name : {"Cardboard", "Coin", "Tape", "Torch", "CoinPickUpParticle"})
            scenePools.push_back(std::make_unique<Kestova::Pool>(templates.Find(name), name));

        auto* body = Template("Body");
        auto* bodyPart = body->AddComponent<Kestova::BodyPartBehavior>();
        for (int i = 0; i < kSnapPoints; ++i) {
            auto* point = templates.CreateObject("Snap" + std::to_string(i), &body->transform());
            // The points sit in a row at x = -1.5, -0.5, 0.5 and 1.5, half a unit below the body's
            // origin. They are children of the body, so these positions are relative to it.
            point->transform().SetLocalPosition({-1.5f + i, -0.5f, 0});
            bodyPart->snapPoints.emplace_back(point->AddComponent<Kestova::SnapPoint>());
        }
        bodyKind.partObject = body;
        bodyKind.buildVisuals = Template("BodyVisuals");
        auto* wheel = Template("Wheel");
        // The wheel's physics sits on a child object: body, circle and joint share that child,
        // while the part behaviour on the parent refers to them.
        auto* wheelBody = templates.CreateObject("Rigidbody", &wheel->transform());
        auto* wheelPart = wheel->AddComponent<Kestova::WheelPartBehavior>();
        wheelPart->rigidbodyRef = wheelBody->AddComponent<engine::Rigidbody2D>();
        auto* wheelCircle = wheelBody->AddComponent<engine::CircleCollider2D>();
        wheelCircle->SetRadius(0.4f);
        wheelPart->colliderRef = wheelCircle;
        wheelPart->wheelJoint = wheelBody->AddComponent<engine::WheelJoint2D>();
        wheelKind.type = Kestova::RoverPartType::Wheel;
        wheelKind.partObject = wheel;
        wheelKind.buildVisuals = Template("WheelVisuals");
        Template("Booster")->AddComponent<Kestova::RoverPartBehavior>();
        boosterKind.type = Kestova::RoverPartType::Booster;
        boosterKind.partObject = templates.Find("Booster");
        boosterKind.buildVisuals = Template("BoosterVisuals");
        // The order matters: part pools are named by index, so the body at 0 becomes "Rover Part
        // 0" with "Rover Part 0 visuals" beside it.
        database.roverParts = {&bodyKind, &wheelKind, &boosterKind};
        auto* lamp = Template("Lamp");
        auto* drawer = Template("Drawer");
        // The drawer has an Init to call and the lamp has none, so a level with both covers props
        // with and without set-up.
        drawer->AddComponent<CountingProp>();
        database.prop = {Kestova::Prop(Kestova::Item::Lamp, lamp), Kestova::Prop(Kestova::Item::BadsideDrawer, drawer)};
    }

    void TearDown() override {
        // The controllers go first, while the scene pools still exist. Their removal drops the
        // part and prop pools but leaves the scene pools, which are therefore destroyed by hand
        // below. Currencies and the store are let go last.
        world.Destroy(controllers);
        world.CollectGarbage();
        for (auto& pool : scenePools) Kestova::PoolManager::DestroyPool(pool.get());
        Kestova::CurrenciesController::ResetForTests();
        engine::SaveStore::SetMain(nullptr);
    }

    // Adds an empty level that already has the body part. The returned reference stays valid when
    // more levels are added, so a test can fill it in at leisure before StartGame.
    Kestova::Level& AddLevel() {
        levels.push_back(std::make_unique<Kestova::Level>());
        levels.back()->bodyPart = &bodyKind;
        database.levels.push_back(levels.back().get());
        return *levels.back();
    }

    // Builds the controllers object; hooks run once everything is linked.
    void StartGame() {
        finish = world.CreateObject("Finish");
        vehicle = world.CreateObject("Vehicle");
        auto* vehicleBody = vehicle->AddComponent<engine::Rigidbody2D>();
        // The vehicle starts without gravity and outside the simulation, so it stays put while the
        // level is built around it.
        vehicleBody->SetGravityScale(0.0f);
        vehicleBody->SetSimulated(false);
        vehicle->AddComponent<Kestova::RoverBehavior>();
        controllers = world.CreateObject("Controllers");
        // The object stays inactive while components are added. On an active object a hook could
        // run inside AddComponent, before the assignment in the same statement has set the
        // database or handler it needs.
        controllers->SetActive(false);
        auto* levelController = controllers->AddComponent<Kestova::LevelController>();
        levelController->finishTransform = &finish->transform();
        levelController->rover = vehicle->GetComponent<Kestova::RoverBehavior>();
        // The game's own skins and store, as the game scene has them.
        controllers->AddComponent<Kestova::SkinsController>()->handler =
            engine::Assets::Main().Load<Kestova::SkinsHandler>("skins/skins_handler");
        controllers->AddComponent<Kestova::SkinStore::SkinStoreController>()->database =
            engine::Assets::Main().Load<Kestova::SkinStore::SkinStoreDatabase>("skins/store");
        controllers->AddComponent<Kestova::GameController>()->levelDatabase = &database;
        controllers->SetActive(true);
    }

    // Collects T from each root and its children, in the order of the roots. Objects returned to a
    // pool are inactive and drop out, which the reset test relies on. Sort the result before
    // comparing it with a fixed list.
    template <class T>
    std::vector<T*> Active() {
        std::vector<T*> out;
        for (engine::SceneObject* root : world.Roots())
            for (T* c : root->GetComponentsInChildren<T>()) out.push_back(c);
        return out;
    }
    // Looks at roots only, and rfind with position 0 matches just the start of the name. "Prop_"
    // therefore finds props of any kind, and "Tape" finds each tape whatever follows the pool's
    // name.
    std::vector<engine::SceneObject*> ActiveNamed(std::string_view prefix) {
        std::vector<engine::SceneObject*> out;
        for (engine::SceneObject* root : world.Roots())
            if (root->activeSelf() && root->name().rfind(prefix, 0) == 0) out.push_back(root);
        return out;
    }
};

}  // namespace level_flow
