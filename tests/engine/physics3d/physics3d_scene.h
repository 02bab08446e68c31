#pragma once
// Builders for 3D physics tests: a current world, bodies and shapes in a few
// calls, and stepping by whole fixed steps.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/world.h"
#include "engine/physics3d/physics3d.h"

namespace physics3d_test {

using engine::BoxCollider3D;
using engine::CapsuleCollider3D;
using engine::Collider3D;
using engine::CylinderCollider3D;
using engine::ForceMode3D;
using engine::MeshCollider3D;
using engine::Rigidbody3D;
using engine::SceneObject;
using engine::SphereCollider3D;
using engine::Transform;

inline glm::vec3 Position(const SceneObject* o) { return o->transform().position(); }

// Angle between two rotations, degrees.
inline float AngleBetween(const glm::quat& a, const glm::quat& b) {
    float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

class Scene3D : public ::testing::Test {
public:  // table cases set scenes up through these
    Scene3D() { world.MakeCurrent(); }

    engine::World world;

    SceneObject* Object(const std::string& name, glm::vec3 position, glm::vec3 degrees = glm::vec3(0.0f),
                        engine::Transform* parent = nullptr) {
        SceneObject* o = world.CreateObject(name, parent);
        o->transform().SetPosition(position);
        o->transform().SetEulerAngles(degrees);
        return o;
    }
    Rigidbody3D* Body(SceneObject* o, float mass = 1.0f, bool kinematic = false) {
        auto* rb = o->AddComponent<Rigidbody3D>();
        rb->SetMass(mass);
        rb->SetIsKinematic(kinematic);
        return rb;
    }
    BoxCollider3D* Box(SceneObject* o, glm::vec3 size = glm::vec3(1.0f), glm::vec3 center = glm::vec3(0.0f)) {
        auto* box = o->AddComponent<BoxCollider3D>();
        box->SetSize(size);
        box->SetCenter(center);
        return box;
    }
    SphereCollider3D* Sphere(SceneObject* o, float radius) {
        auto* sphere = o->AddComponent<SphereCollider3D>();
        sphere->SetRadius(radius);
        return sphere;
    }
    // A dynamic 1 kg unit box.
    SceneObject* FallingBox(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f)) {
        SceneObject* o = Object(name, position);
        Body(o);
        Box(o, size);
        return o;
    }
    // A static floor: a box collider without a body, top face at y = 0.
    SceneObject* Floor(float width = 40.0f) {
        SceneObject* o = Object("Floor", {0.0f, -0.5f, 0.0f});
        Box(o, {width, 1.0f, width});
        return o;
    }

    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.Tick(engine::Time::kFixedDeltaTime);
    }
    engine::Physics3DSystem& physics() { return world.GetOrAddSystem<engine::Physics3DSystem>(); }
};

}  // namespace physics3d_test
