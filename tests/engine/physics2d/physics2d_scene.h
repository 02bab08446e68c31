/*
 * Gives each 2D physics test its own current world and short calls to fill it, advance it and read
 * it back. An object is placed first, then a body and colliders are added to it as components; the
 * falling and ground builders are made from those same calls. An object with a collider but no
 * body serves as static scenery. Trigger entries are written by a component into a list that the
 * test owns.
 */
#pragma once
// Builders for 2D physics tests: a current world, bodies and shapes in a few
// calls, and stepping by whole fixed steps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics2d/physics2d.h"

namespace physics2d_test {

using engine::BodyType2D;
using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Collider2D;
using engine::PolygonCollider2D;
using engine::Rigidbody2D;
using engine::SceneObject;
using engine::WheelJoint2D;

inline glm::vec2 XY(const SceneObject* object) {
    glm::vec3 p = object->transform().position();
    return {p.x, p.y};
}

// Records each OnTriggerEnter2D as "<own object><-<other collider's object>"
// and runs an optional action afterwards.
class TriggerLog : public engine::Component {
public:
    // Not owned: the list must outlive any entry this component may still hear. Null turns
    // recording off.
    std::vector<std::string>* journal = nullptr;
    std::function<void(TriggerLog&, Collider2D&)> onEnter;

protected:
    void OnTriggerEnter2D(Collider2D& other) override {
        // The entry is written before the action runs, so it is kept whatever the action does to
        // the scene.
        if (journal) journal->push_back(object().name() + "<-" + other.object().name());
        if (onEnter) onEnter(*this, other);
    }
};

class Scene2D : public ::testing::Test {
protected:
    // Members are built before this body runs, so the world is complete when it becomes current.
    Scene2D() { world.MakeCurrent(); }

    engine::World world;

    // The position is in world space even under a parent, because it is set after the object is
    // attached.
    SceneObject* Object(const std::string& name, glm::vec2 position, float degrees = 0.0f,
                        engine::Transform* parent = nullptr) {
        SceneObject* o = world.CreateObject(name, parent);
        o->transform().SetPosition({position.x, position.y, 0.0f});
        o->transform().SetEulerAngles({0.0f, 0.0f, degrees});
        return o;
    }
    Rigidbody2D* Body(SceneObject* o, BodyType2D type = BodyType2D::Dynamic, float mass = 1.0f) {
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        rb->SetMass(mass);
        return rb;
    }
    BoxCollider2D* Box(SceneObject* o, glm::vec2 size) {
        auto* box = o->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        return box;
    }
    CircleCollider2D* Circle(SceneObject* o, float radius) {
        auto* circle = o->AddComponent<CircleCollider2D>();
        circle->SetRadius(radius);
        return circle;
    }
    // A concave path stays one edge loop on an object with a static body or none, and is split
    // into convex pieces on a moving one.
    PolygonCollider2D* Polygon(SceneObject* o, std::vector<glm::vec2> points) {
        auto* polygon = o->AddComponent<PolygonCollider2D>();
        polygon->SetPath(std::move(points));
        return polygon;
    }
    // A dynamic 1 kg box (or circle when radius > 0).
    SceneObject* FallingBox(const std::string& name, glm::vec2 position, glm::vec2 size = {1.0f, 1.0f}) {
        SceneObject* o = Object(name, position);
        Body(o);
        Box(o, size);
        return o;
    }
    SceneObject* FallingCircle(const std::string& name, glm::vec2 position, float radius = 0.5f) {
        SceneObject* o = Object(name, position);
        Body(o);
        Circle(o, radius);
        return o;
    }
    // Static ground: a box collider without a body, top face at y = 0.
    SceneObject* Ground(float width = 40.0f) {
        // The box is 1 m high and centred at -0.5, so a body at rest on it has its centre at half
        // its own height.
        SceneObject* o = Object("Ground", {0.0f, -0.5f});
        Box(o, {width, 1.0f});
        return o;
    }

    void Step(int steps = 1) {
        // Ticks by exactly one fixed step at a time, so 300 steps are six seconds.
        for (int i = 0; i < steps; ++i) world.Tick(engine::Time::kFixedDeltaTime);
    }
    // Adds the system if the world has none yet, so gravity can be set before the first body
    // exists.
    engine::Physics2DSystem& physics() { return world.GetOrAddSystem<engine::Physics2DSystem>(); }
};

}  // namespace physics2d_test
