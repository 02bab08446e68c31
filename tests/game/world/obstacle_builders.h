#pragma once
// Obstacles built in code as their templates build them: a trigger on the
// obstacle's own object, pieces as 3D bodies under it, and for the road block
// one visible block. Fields are filled before the hooks run, as loading does.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics3d/physics3d.h"
#include "game/world/cup_pyramid_behavior.h"
#include "game/world/road_block_behavior.h"

namespace obstacle_builders {

struct Obstacle {
    engine::SceneObject* root = nullptr;
    engine::Component* behavior = nullptr;
    Kestova::IInitialized* initialized = nullptr;
    engine::Collider2D* trigger = nullptr;
    std::vector<engine::Rigidbody3D*> pieces;
    engine::SceneObject* visual = nullptr;  // road block only
};

enum class Kind { CupPyramid, RoadBlock };

// Pieces at the given world positions; the trigger sits at `at`.
inline Obstacle Build(engine::World& world, Kind kind, const glm::vec3& at, const std::vector<glm::vec3>& pieces) {
    Obstacle o;
    o.root = world.CreateObject(kind == Kind::CupPyramid ? "CupPyramid" : "RoadBlock");
    o.root->SetActive(false);
    o.root->transform().SetPosition(at);
    auto* box = o.root->AddComponent<engine::BoxCollider2D>();
    box->SetIsTrigger(true);
    o.trigger = box;
    std::vector<engine::Ref<engine::Rigidbody3D>> refs;
    for (const glm::vec3& p : pieces) {
        auto* piece = world.CreateObject("Piece", &o.root->transform());
        piece->transform().SetPosition(p);
        auto* body = piece->AddComponent<engine::Rigidbody3D>();
        body->SetIsKinematic(true);
        piece->AddComponent<engine::SphereCollider3D>()->SetRadius(0.1f);
        o.pieces.push_back(body);
        refs.emplace_back(body);
    }
    if (kind == Kind::CupPyramid) {
        auto* pyramid = o.root->AddComponent<Kestova::CupPyramidBehavior>();
        pyramid->cups = refs;
        pyramid->trigger = box;
        o.behavior = pyramid;
        o.initialized = pyramid;
    } else {
        auto* block = o.root->AddComponent<Kestova::RoadBlockBehavior>();
        block->parts = refs;
        block->partsToHide = refs;
        o.visual = world.CreateObject("Block", &o.root->transform());
        block->visuals = {o.visual};
        block->trigger = box;
        o.behavior = block;
        o.initialized = block;
    }
    o.root->SetActive(true);
    o.initialized->Init();  // placed by level population
    return o;
}

}  // namespace obstacle_builders
