/*
 * Checks the generated meshes: their counts, normals, winding, bounds and sharing, and how a
 * MeshFilter builds or keeps its mesh. A table gives each shape's parameters, its expected counts
 * and the rule for which way is out, and two parameterised tests run over its rows. The later
 * tests take single properties through the builders, the shared meshes and the component.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/primitives.h"

namespace {

using engine::Primitive;
using engine::PrimitiveShape;

struct ShapeCase {
    const char* name;
    Primitive primitive;
    std::size_t vertices;
    std::size_t triangles;
    // Where "outward" points from, for a vertex at p with normal n.
    enum class Outward { FromCentre, FromTubeCircle, MinusZ } outward = Outward::FromCentre;
};

Primitive Make(PrimitiveShape shape, auto&& tweak) {
    Primitive p;
    p.shape = shape;
    tweak(p);
    return p;
}

// The counts are exact. RoundedBox with 2 rings has 6 samples each way, so 36 vertices and 5 * 5
// quads per face: 216 vertices and 300 triangles in all. The sphere's 60 quads would be 120
// triangles, less 20 at the poles; the torus has no poles and keeps its 120.
const ShapeCase kShapes[] = {
    {"Box",
     Make(PrimitiveShape::Box,
          [](Primitive& p) {
              p.size = {2, 1, 0.5f};
          }),
     24, 12},
    // Per face a grid of 2 * (rings + 1) samples each way.
    {"RoundedBox",
     Make(PrimitiveShape::RoundedBox,
          [](Primitive& p) {
              p.size = {2, 1, 1};
              p.bevel = 0.2f;
              p.rings = 2;
          }),
     6 * 36, 6 * 2 * 25},
    {"Cylinder", Make(PrimitiveShape::Cylinder, [](Primitive& p) { p.segments = 16; }), 4 * 16 + 6, 4 * 16},
    {"Cone", Make(PrimitiveShape::Cone, [](Primitive& p) { p.segments = 12; }), 4 * 12 + 2, 2 * 12},
    // The rows at the poles collapse: one triangle of each quad there is dropped.
    {"Sphere",
     Make(PrimitiveShape::Sphere,
          [](Primitive& p) {
              p.segments = 10;
              p.rings = 6;
          }),
     11 * 7, 2 * 10 * 5},
    {"Torus",
     Make(PrimitiveShape::Torus,
          [](Primitive& p) {
              p.segments = 10;
              p.rings = 6;
          }),
     11 * 7, 2 * 10 * 6, ShapeCase::Outward::FromTubeCircle},
    {"Quad",
     Make(PrimitiveShape::Quad,
          [](Primitive& p) {
              p.size = {3, 2, 0};
          }),
     4, 2, ShapeCase::Outward::MinusZ},
};

class PrimitiveShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveShapes, HaveTheCountsUnitOutwardNormalsAndUvsInRange) {
    const ShapeCase& c = GetParam();
    auto mesh = engine::BuildPrimitive(c.primitive);
    ASSERT_EQ(mesh->vertices.size(), c.vertices);
    EXPECT_EQ(mesh->triangles.size(), c.triangles * 3);
    // These sizes are asserted, not just expected, because the loop below indexes normals and uv
    // by vertex number and would read past their ends on a mismatch.
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        const glm::vec3 p = mesh->vertices[i], n = mesh->normals[i];
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << "vertex " << i;
        switch (c.outward) {
            case ShapeCase::Outward::FromCentre: EXPECT_GT(glm::dot(n, p), 0.0f) << "vertex " << i; break;
            case ShapeCase::Outward::FromTubeCircle: {
                // The nearest point on the circle through the middle of the tube: drop y, then
                // scale to the radius. With radius 0.5, p = (0.6, 0.1, 0) gives (0.5, 0, 0), so
                // outward is (0.1, 0.1, 0). Measuring from the torus centre would fail on the
                // inner side, where normals face that centre.
                glm::vec3 onCircle = glm::normalize(glm::vec3(p.x, 0, p.z)) * c.primitive.radius;
                EXPECT_GT(glm::dot(n, p - onCircle), 0.0f) << "vertex " << i;
                break;
            }
            // The quad is flat and centred on the origin, so dot(n, p) would be 0; the direction
            // itself is compared instead.
            case ShapeCase::Outward::MinusZ: EXPECT_EQ(n, glm::vec3(0, 0, -1)); break;
        }
        EXPECT_GE(mesh->uv[i].x, 0.0f);
        EXPECT_LE(mesh->uv[i].x, 1.0f);
        EXPECT_GE(mesh->uv[i].y, 0.0f);
        EXPECT_LE(mesh->uv[i].y, 1.0f);
    }
}

TEST_P(PrimitiveShapes, WindTrianglesTheWayRecalculatedNormalsExpect) {
    // The renderer culls by winding; Mesh::RecalculateNormals defines which side is out.
    auto mesh = engine::BuildPrimitive(GetParam().primitive);
    // Works on a copy, so the builder's own normals remain for the comparison. A vertex that no
    // triangle uses gets no usable recalculated normal, and the length check skips it: in a pole
    // row of the sphere, 10 triangles share 11 vertices.
    engine::Mesh recalculated = *mesh;
    recalculated.RecalculateNormals();
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i)
        if (glm::length(recalculated.normals[i]) > 0.5f) {
            EXPECT_GT(glm::dot(recalculated.normals[i], mesh->normals[i]), 0.0f) << "vertex " << i;
        }
    for (std::uint32_t index : mesh->triangles) EXPECT_LT(index, mesh->vertices.size());
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Primitives, SizesGiveTheBounds) {
    auto box = engine::MakeBox({2, 1, 0.5f});
    // The size is the full extent centred on the origin, so 2 gives -1 to 1.
    EXPECT_EQ(box->BoundsMin(), glm::vec3(-1, -0.5f, -0.25f));
    EXPECT_EQ(box->BoundsMax(), glm::vec3(1, 0.5f, 0.25f));
    auto rounded = engine::MakeRoundedBox({2, 1, 1}, 0.3f, 3);
    // The bevel is taken from inside the given size and does not add to it.
    EXPECT_NEAR(rounded->BoundsMax().x, 1.0f, 1e-5f);
    EXPECT_NEAR(rounded->BoundsMin().y, -0.5f, 1e-5f);
}

TEST(Primitives, AxisTurnsTheShapesOwnAxis) {
    Primitive wheel;
    wheel.shape = PrimitiveShape::Cylinder;
    wheel.radius = 0.5f;
    wheel.height = 0.2f;
    wheel.axis = engine::PrimitiveAxis::Z;
    auto mesh = engine::BuildPrimitive(wheel);
    // The height of 0.2 now spans z, half of it on each side, and y shows the radius. A cylinder
    // left standing along y would give 0.5 and 0.1 instead.
    EXPECT_NEAR(mesh->BoundsMax().z, 0.1f, 1e-5f);
    EXPECT_NEAR(mesh->BoundsMax().y, 0.5f, 1e-5f);
    Primitive cone;
    cone.shape = PrimitiveShape::Cone;
    cone.axis = engine::PrimitiveAxis::X;
    auto c = engine::BuildPrimitive(cone);
    // The apex (+axis) now points along +x, still outward.
    EXPECT_NEAR(c->BoundsMax().x, 0.5f, 1e-5f);
    for (std::size_t i = 0; i < c->vertices.size(); ++i) EXPECT_GT(glm::dot(c->normals[i], c->vertices[i]), 0.0f);
}

TEST(Primitives, BadNumbersAreRaisedToTheMinimum) {
    Primitive p;
    p.shape = PrimitiveShape::Sphere;
    p.radius = -1.0f;
    p.segments = 0;
    p.rings = 1;
    auto mesh = engine::BuildPrimitive(p);
    // The same grid as in the table, (segments + 1) * (rings + 1), where 10 and 6 gave 11 * 7.
    EXPECT_EQ(mesh->vertices.size(), 4u * 3u);  // 3 segments, 2 rings
    EXPECT_TRUE(engine::BuildPrimitive(Primitive{})->vertices.empty());
}

TEST(Primitives, EqualDescriptionsShareOneMeshWhileHeld) {
    Primitive a;
    a.shape = PrimitiveShape::Box;
    Primitive b = a;
    b.radius = 7.0f;  // not used by a box
    // Holding this pointer keeps the mesh alive for both comparisons, which are by identity, not
    // by content. Only fields the shape uses tell descriptions apart: radius makes no difference
    // to a box, size.x does.
    auto first = engine::SharedPrimitive(a);
    EXPECT_EQ(engine::SharedPrimitive(b), first);
    b.size.x = 2.0f;
    EXPECT_NE(engine::SharedPrimitive(b), first);
}

TEST(MeshFilterPrimitive, AuthoredPrimitiveBuildsTheMeshWhenCreated) {
    engine::World world;
    engine::Assets assets;
    auto roots = assets.LoadObjects(R"({"name": "Wheel", "components": [{"type": "MeshFilter",
        "primitive": {"shape": "cylinder", "radius": 0.4, "height": 0.2, "segments": 8, "axis": "z"}}]})",
                                    world);
    ASSERT_EQ(roots.size(), 1u);
    auto* filter = roots[0]->GetComponent<engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->mesh(), nullptr);
    // The table's cylinder formula with the authored 8 segments: 38 vertices.
    EXPECT_EQ(filter->mesh()->vertices.size(), 4u * 8u + 6u);
    // A copy rebuilds from its own copied primitive and shares the mesh.
    engine::SceneObject* copy = engine::Instantiate(*roots[0]);
    EXPECT_EQ(copy->GetComponent<engine::MeshFilter>()->mesh(), filter->mesh());
}

TEST(MeshFilterPrimitive, AMeshSetFromCodeBeforeCreationIsKept) {
    engine::World world;
    engine::SceneObject* holder = world.CreateObject("Holder");
    // This has to come before AddComponent: an inactive object puts creation off until
    // SetActive(true). By then both the primitive and the mesh are set, and the mesh must win.
    holder->SetActive(false);
    auto* filter = holder->AddComponent<engine::MeshFilter>();
    Primitive p;
    p.shape = PrimitiveShape::Box;
    filter->SetPrimitive(p);
    auto own = std::make_shared<engine::Mesh>();
    filter->SetMesh(own);
    holder->SetActive(true);
    EXPECT_EQ(filter->mesh(), own);
}

}  // namespace
