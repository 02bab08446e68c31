// Authored numbers that a library cannot take (Box2D aborts on a negative
// damping or a shape of 3e38; a mesh of two billion segments never finishes)
// and enum values that name nothing: each is refused where the file is read,
// with the file and the field in the message, and the rest of the scene loads
// and steps. Values the game computes at run time are bounded where they are
// handed to Box2D.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/mesh_filter.h"
#include "tests/engine/data/asset_dir.h"

namespace {

struct LimitCase {
    const char* name;
    const char* component;  // one component of a falling box's object
    const char* fragment;   // in the error line: the field's path and the reason
};

class AuthoredLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(AuthoredLimit, IsRefusedWithTheFileAndFieldAndTheSceneStillSteps) {
    const LimitCase& c = GetParam();
    data_test::AssetDir dir;
    dir.Write("limits", std::string(R"({"scene": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider2D", "size": [40, 1]}]},
        {"name": "Crate", "position": [0, 2, 0], "components": [
            {"type": "Rigidbody2D", "mass": 1}, {"type": "BoxCollider2D", "size": [1, 1]}]},
        {"name": "Odd", "position": [2, 2, 0], "components": [)") +
                                  c.component + "]}]}");
    engine::World world;
    world.MakeCurrent();
    engine::LogCapture log;
    ASSERT_TRUE(dir.assets().LoadScene("limits", world));
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Error, "limits.json: /scene/2/components/0/"))
        << (log.Count(engine::LogLevel::Error) ? log.Texts(engine::LogLevel::Error).front() : "no error");
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Error, c.fragment))
        << (log.Count(engine::LogLevel::Error) ? log.Texts(engine::LogLevel::Error).front() : "no error");
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Error, "not attached"));

    for (int i = 0; i < 120; ++i) world.Tick(engine::Time::kFixedDeltaTime);
    const glm::vec3 crate = world.Find("Crate")->transform().position();
    EXPECT_NEAR(crate.y, 0.5f, 0.05f) << "the rest of the scene simulates";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AuthoredLimit,
    ::testing::Values(
        LimitCase{"NegativeLinearDrag", R"({"type": "Rigidbody2D", "linearDrag": -1})",
                  "linearDrag: -1 is out of range (expected 0 to 10000)"},
        LimitCase{"NegativeAngularDrag", R"({"type": "Rigidbody2D", "angularDrag": -0.5})",
                  "angularDrag: -0.5 is out of range"},
        LimitCase{"HugeBox", R"({"type": "BoxCollider2D", "size": [3.4e38, 1]})", "size/0: 3.4e+38 is out of range"},
        LimitCase{"HugeCircle", R"({"type": "CircleCollider2D", "radius": 3.4e38})", "radius: 3.4e+38 is out of range"},
        LimitCase{"NegativeFriction", R"({"type": "BoxCollider2D", "friction": -2})", "friction: -2 is out of range"},
        LimitCase{"HugeMotorTorque", R"({"type": "WheelJoint2D", "motor": {"maxMotorTorque": 3e38}})",
                  "motor/maxMotorTorque: 3e+38 is out of range"},
        LimitCase{"NegativeSuspension", R"({"type": "WheelJoint2D", "suspension": {"frequency": -4}})",
                  "suspension/frequency: -4 is out of range"},
        LimitCase{"NegativeDrag3D", R"({"type": "Rigidbody3D", "drag": -1})", "drag: -1 is out of range"},
        LimitCase{"UnknownMeshShape", R"({"type": "MeshFilter", "primitive": {"shape": 99}})",
                  "primitive/shape: 99 is no PrimitiveShape"},
        LimitCase{"EndlessSegments",
                  R"({"type": "MeshFilter", "primitive": {"shape": "sphere", "segments": 2147483647}})",
                  "primitive/segments: 2147483647 is out of range (expected 0 to 256)"},
        LimitCase{"EndlessRings", R"({"type": "MeshFilter", "primitive": {"shape": "torus", "rings": 100000}})",
                  "primitive/rings: 100000 is out of range"},
        LimitCase{"EndlessParticles", R"({"type": "ParticleSystem", "maxParticles": 2000000000})",
                  "maxParticles: 2000000000 is out of range"},
        LimitCase{"HugeFont", R"({"type": "WorldText", "fontSize": 3e38})", "fontSize: 3e+38 is out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the game computes (a drag multiplier times a speed, a torque from a
// tuning value) reaches Box2D only finite and bounded.
TEST(PhysicsValuesAtRunTime, AreBoundedBeforeBox2DSeesThem) {
    engine::World world;
    world.MakeCurrent();
    engine::SceneObject* o = world.CreateObject("Spinner");
    o->transform().SetPosition({0.0f, 5.0f, 0.0f});
    auto* rb = o->AddComponent<engine::Rigidbody2D>();
    rb->SetMass(1.0f);
    o->AddComponent<engine::BoxCollider2D>()->SetSize({0.1f, 0.1f});
    rb->SetLinearDrag(-5.0f);
    rb->SetAngularDrag(std::nanf(""));
    rb->SetGravityScale(INFINITY);
    for (int i = 0; i < 60; ++i) {
        rb->AddTorque(3.4e38f, engine::ForceMode2D::Force);
        rb->AddForce({-3.4e38f, std::nanf("")}, engine::ForceMode2D::Impulse);
        world.Tick(engine::Time::kFixedDeltaTime);
    }
    const glm::vec3 p = o->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_TRUE(std::isfinite(rb->angularVelocity()));
}

// References from authored files name assets inside the assets folder only.
TEST(AssetNames, OutsideTheFolderAreRefusedAndInsideOnesLoad) {
    data_test::AssetDir dir;
    dir.Write("inner/crate", R"({"template": {"name": "Crate"}})");
    // A file beside the assets folder that a "../" would reach.
    dir.Write("../outside", R"({"template": {"name": "Outside"}})");
    engine::LogCapture log;
    EXPECT_NE(dir.assets().Template("inner/crate"), nullptr);
    for (const char* name : {"../outside", "inner/../../outside", "/etc/passwd", "inner//crate", "./inner/crate",
                             "inner\\crate", ""}) {
        log.Clear();
        EXPECT_EQ(dir.assets().Template(name), nullptr) << name;
        EXPECT_EQ(dir.assets().LoadAny(name), nullptr) << name;
        EXPECT_TRUE(log.HasFragment(engine::LogLevel::Error, "a path inside the assets folder")) << name;
    }
    // An instance entry of a scene is a reference too.
    engine::World world;
    log.Clear();
    dir.Write("scene", R"({"scene": [{"template": "../outside"}]})");
    ASSERT_TRUE(dir.assets().LoadScene("scene", world));
    EXPECT_EQ(world.Find("Outside"), nullptr);
    EXPECT_FALSE(dir.assets().LoadScene("../outside", world));
}

}  // namespace
