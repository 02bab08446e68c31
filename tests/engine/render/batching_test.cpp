// How a frame's items become draws: instances of one mesh and look share a
// call, blended ones only with their neighbours in far-to-near order, and
// still pieces of one parent merge into one mesh by look.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "allocation_counter/allocation_counter.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"

namespace {

using namespace engine;

// A camera at z = -10 looking along +z.
class Batching : public ::testing::Test {
public:  // the case tables build their scenes through it
    void SetUp() override {
        Camera::SetScreenSize({1080, 1920});
        world.MakeCurrent();
        SceneObject* c = world.CreateObject("Camera");
        c->transform().SetPosition({0, 0, -10});
        c->AddComponent<Camera>();
        glass.blend = BlendMode::Transparent;
        otherGlass.blend = BlendMode::Transparent;
        red.color = Color(1, 0, 0);
        blue.color = Color(0, 0, 1);
    }

    MeshRenderer* Box(glm::vec3 position, const Material* material, Transform* parent = nullptr) {
        SceneObject* o = world.CreateObject("Box", parent);
        o->transform().SetLocalPosition(position);
        Primitive p;
        p.shape = PrimitiveShape::Box;
        o->AddComponent<MeshFilter>()->SetPrimitive(p);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMaterial(material);
        return r;
    }
    Transform* Parent(glm::vec3 position = glm::vec3(0.0f)) {
        SceneObject* o = world.CreateObject("Parent");
        o->transform().SetPosition(position);
        return &o->transform();
    }
    const RenderFrame& Build() {
        system().BuildFrame(frame);
        return frame;
    }
    RenderSystem& system() { return world.GetOrAddSystem<RenderSystem>(); }
    int Draws() { return system().lastStats().drawCalls; }

    World world;
    RenderFrame frame;
    Material red, blue, glass, otherGlass;
};

struct BatchCase {
    const char* name;
    std::function<void(Batching&)> scene;
    int items;
    int draws;
};

class Batches : public Batching, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(Batches, CountOneDrawPerRunOfAlikeItems) {
    GetParam().scene(*this);
    const RenderFrame& f = Build();
    EXPECT_EQ(static_cast<int>(f.items.size()), GetParam().items);
    EXPECT_EQ(Draws(), GetParam().draws);
    // The batches cover the items in order, each a run of alike items.
    std::size_t next = 0;
    for (const DrawBatch& b : f.batches) {
        EXPECT_EQ(b.firstItem, next);
        for (std::size_t i = 1; i < b.count; ++i) EXPECT_TRUE(SameDraw(f.items[b.firstItem], f.items[b.firstItem + i]));
        next += b.count;
    }
    EXPECT_EQ(next, f.items.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Batches,
    ::testing::Values(
        BatchCase{"OneMeshOneLook", [](Batching& t) { for (int i = 0; i < 3; ++i) t.Box({(i - 1) * 1.5f, 0, 0}, &t.red); }, 3, 1},
        BatchCase{"TwoLooks",
                  [](Batching& t) {
                      t.Box({-1.5f, 0, 0}, &t.red);
                      t.Box({0, 0, 0}, &t.blue);
                      t.Box({1.5f, 0, 0}, &t.red);
                  },
                  3, 2},
        BatchCase{"OneMirrored",
                  [](Batching& t) {
                      t.Box({0, 0, 0}, &t.red);
                      t.Box({2, 0, 0}, &t.red)->transform().SetLocalScale({-1, 1, 1});
                  },
                  2, 2},
        BatchCase{"BlendedNeighbours",
                  [](Batching& t) {
                      t.Box({0, 0, 5}, &t.glass);
                      t.Box({0, 0, 4}, &t.glass);
                  },
                  2, 1},
        // Far to near: glass, other glass, glass -- three draws, or the near glass would be drawn under the other.
        BatchCase{"BlendedInterleavedByDepth",
                  [](Batching& t) {
                      t.Box({0, 0, 5}, &t.glass);
                      t.Box({0, 0, 3}, &t.otherGlass);
                      t.Box({0, 0, 1}, &t.glass);
                  },
                  3, 3},
        BatchCase{"BatchingOff",
                  [](Batching& t) {
                      t.system().SetBatching(false);
                      for (int i = 0; i < 3; ++i) t.Box({(i - 1) * 1.5f, 0, 0}, &t.red);
                  },
                  3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Opaque items are grouped by when their material and mesh were made, not by
// where they live: addresses change between runs, and where two items meet at
// one depth the order decides the edge pixels (screenshots once came out in a
// second version). Each case makes the earlier object at the higher address and
// registers the later one's renderer first, so neither the addresses nor the
// registration order give the expected order.
struct CreationOrderCase {
    const char* name;
    // Sets renderer r to use the earlier (0) or later (1) of two objects kept in reverse address order.
    std::function<void(Batching&, MeshRenderer& r, int which)> use;
};

class OpaqueOrder : public Batching, public ::testing::WithParamInterface<CreationOrderCase> {};

TEST_P(OpaqueOrder, FollowsCreationNotAddress) {
    MeshRenderer* later = Box({1.5f, 0, 0}, &red);
    MeshRenderer* earlier = Box({-1.5f, 0, 0}, &red);
    GetParam().use(*this, *later, 1);
    GetParam().use(*this, *earlier, 0);
    const RenderFrame& f = Build();
    ASSERT_EQ(f.items.size(), 2u);
    EXPECT_EQ(f.items[0].owner, earlier);
    EXPECT_EQ(f.items[1].owner, later);
}

// slots[1] is made first: the earlier object sits at the higher address.
template <class T>
struct ReversedPair {
    ReversedPair() {
        slots[1].emplace();
        slots[0].emplace();
    }
    T& made(int which) { return *slots[1 - which]; }
    std::array<std::optional<T>, 2> slots;
};

INSTANTIATE_TEST_SUITE_P(
    Cases, OpaqueOrder,
    ::testing::Values(
        CreationOrderCase{"ByMaterial",
                          [](Batching&, MeshRenderer& r, int which) {
                              static ReversedPair<Material> materials;
                              r.SetMaterial(&materials.made(which));
                          }},
        CreationOrderCase{"ByMesh",
                          [](Batching&, MeshRenderer& r, int which) {
                              static ReversedPair<Mesh> meshes;
                              Mesh& mesh = meshes.made(which);
                              auto* filter = r.object().GetComponent<MeshFilter>();
                              mesh = *filter->mesh();  // the box's shape; the pair's own identities stay
                              // Not owned: the pair outlives every renderer.
                              filter->SetMesh(std::shared_ptr<Mesh>(std::shared_ptr<Mesh>(), &mesh));
                          }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Batching, PiecesOfOneParentMergeIntoOneMeshInTheParentsSpaceWithTheirColours) {
    Transform* parent = Parent({-1, 2, 3});
    Box({0, 0, 0}, &red, parent);
    MeshRenderer* turned = Box({2, 0, 0}, &blue, parent);
    turned->transform().SetLocalEulerAngles({0, 0, 90});
    turned->transform().SetLocalScale({1, 3, 1});
    const RenderFrame& f = Build();
    ASSERT_EQ(f.items.size(), 1u);
    EXPECT_EQ(Draws(), 1);
    const DrawItem& item = f.items[0];
    EXPECT_EQ(item.model, parent->localToWorldMatrix());
    EXPECT_EQ(item.color, Color::White()) << "the colours are the vertices'";
    const Mesh& box = *turned->mesh();
    const Mesh& merged = *item.mesh;
    ASSERT_EQ(merged.vertices.size(), 2 * box.vertices.size());
    ASSERT_EQ(merged.colors.size(), merged.vertices.size());
    EXPECT_EQ(merged.triangles.size(), 2 * box.triangles.size());
    const std::size_t n = box.vertices.size();
    const glm::mat4 local = turned->transform().localMatrix();
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_EQ(Color::FromVec4(merged.colors[i]), red.color);
        EXPECT_EQ(Color::FromVec4(merged.colors[n + i]), blue.color);
        glm::vec3 expected(local * glm::vec4(box.vertices[i], 1.0f));
        EXPECT_LT(glm::length(merged.vertices[n + i] - expected), 1e-5f);
        // The shader normalises after the parent's normal matrix; the direction is what counts.
        glm::vec3 normal = glm::normalize(glm::transpose(glm::inverse(glm::mat3(local))) * box.normals[i]);
        EXPECT_LT(glm::length(glm::normalize(merged.normals[n + i]) - normal), 1e-5f);
    }
    EXPECT_EQ(system().lastStats().triangles, static_cast<int>(merged.triangles.size() / 3));

    // The parent moving changes nothing in the mesh: no rebuild, the item follows.
    const std::uint64_t rebuilds = system().merger().rebuilds();
    parent->SetPosition({0, -1, 0});
    Build();
    EXPECT_EQ(system().merger().rebuilds(), rebuilds);
    EXPECT_EQ(frame.items.at(0).model, parent->localToWorldMatrix());
}

TEST_F(Batching, AMirroredPieceKeepsItsOutwardFaces) {
    Transform* parent = Parent();
    Box({0, 0, 0}, &red, parent);
    MeshRenderer* mirrored = Box({2, 0, 0}, &red, parent);
    mirrored->transform().SetLocalScale({-1, 1, 1});
    const Mesh& merged = *Build().items.at(0).mesh;
    // Every triangle's winding agrees with its vertices' normals, as in the box itself.
    const Mesh& box = *mirrored->mesh();
    int agreeing = 0, triangles = 0;
    for (std::size_t i = 0; i + 2 < merged.triangles.size(); i += 3) {
        const glm::vec3 a = merged.vertices[merged.triangles[i]], b = merged.vertices[merged.triangles[i + 1]],
                        c = merged.vertices[merged.triangles[i + 2]];
        glm::vec3 face = glm::cross(b - a, c - a);
        agreeing += glm::dot(face, merged.normals[merged.triangles[i]]) > 0.0f ? 1 : 0;
        ++triangles;
    }
    int boxAgreeing = 0;
    for (std::size_t i = 0; i + 2 < box.triangles.size(); i += 3) {
        const glm::vec3 a = box.vertices[box.triangles[i]], b = box.vertices[box.triangles[i + 1]],
                        c = box.vertices[box.triangles[i + 2]];
        boxAgreeing += glm::dot(glm::cross(b - a, c - a), box.normals[box.triangles[i]]) > 0.0f ? 1 : 0;
    }
    EXPECT_EQ(agreeing, 2 * boxAgreeing);
    EXPECT_EQ(triangles, static_cast<int>(2 * box.triangles.size() / 3));
}

struct ApartCase {
    const char* name;
    std::function<void(Batching&, MeshRenderer& second)> change;
    int items;
};

class KeptApart : public Batching, public ::testing::WithParamInterface<ApartCase> {};

// Two pieces under one parent, the second changed: one merged item, or each on its own.
TEST_P(KeptApart, OnlyPiecesThatCanShareADrawMerge) {
    Transform* parent = Parent();
    Box({0, 0, 0}, &red, parent);
    MeshRenderer* second = Box({2, 0, 0}, &blue, parent);
    GetParam().change(*this, *second);
    EXPECT_EQ(static_cast<int>(Build().items.size()), GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeptApart,
    ::testing::Values(
        ApartCase{"Alike", [](Batching&, MeshRenderer&) {}, 1},
        ApartCase{"Blended", [](Batching& t, MeshRenderer& r) { r.SetMaterial(&t.glass); }, 2},
        ApartCase{"NamedShaderValues", [](Batching&, MeshRenderer& r) { r.materialInstance().SetFloat("_Glow", 1); }, 2},
        ApartCase{"Unlit", [](Batching&, MeshRenderer& r) { r.materialInstance().lit = false; }, 2},
        ApartCase{"Textured", [](Batching&, MeshRenderer& r) { r.materialInstance().texture = &Texture::White(); }, 2},
        ApartCase{"Tiled", [](Batching&, MeshRenderer& r) { r.materialInstance().tiling = {2, 1}; }, 2},
        ApartCase{"OtherLayer", [](Batching&, MeshRenderer& r) { r.object().SetLayer(4); }, 2},
        ApartCase{"OtherParent", [](Batching& t, MeshRenderer& r) { r.transform().SetParent(t.Parent()); }, 2},
        ApartCase{"AtTheRoot", [](Batching&, MeshRenderer& r) { r.transform().SetParent(nullptr); }, 2},
        ApartCase{"BatchingOff", [](Batching& t, MeshRenderer&) { t.system().SetBatching(false); }, 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct ChangeCase {
    const char* name;
    std::function<void(MeshRenderer&, int frame)> change;
};

class ChangingPiece : public Batching, public ::testing::WithParamInterface<ChangeCase> {};

// Three pieces; the third changes every frame for a while, then holds still.
TEST_P(ChangingPiece, DrawsAloneWhileItChangesAndRejoinsOnceSettled) {
    Transform* parent = Parent();
    Box({-2, 0, 0}, &red, parent);
    Box({0, 0, 0}, &red, parent);
    MeshRenderer* changing = Box({2, 0, 0}, &blue, parent);
    ASSERT_EQ(Build().items.size(), 1u);
    const std::uint64_t first = system().merger().rebuilds();
    for (int i = 1; i <= 10; ++i) {
        GetParam().change(*changing, i);
        ASSERT_EQ(Build().items.size(), 2u) << "frame " << i;
        // What is drawn is what the piece is now.
        for (const DrawItem& item : frame.items)
            if (item.owner == changing) {
                EXPECT_EQ(item.model, changing->transform().localToWorldMatrix());
                EXPECT_EQ(item.color, changing->material().color);
            }
    }
    EXPECT_EQ(system().merger().rebuilds(), first + 1) << "one rebuild when it left, none per frame";
    for (std::uint64_t i = 0; i + 1 < MeshMerger::kSettleFrames; ++i) ASSERT_EQ(Build().items.size(), 2u);
    EXPECT_EQ(Build().items.size(), 1u) << "settled: merged again";
    EXPECT_EQ(system().merger().rebuilds(), first + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangingPiece,
    ::testing::Values(
        ChangeCase{"Spinning",
                   [](MeshRenderer& r, int frame) { r.transform().SetLocalEulerAngles({0, 0, 10.0f * frame}); }},
        ChangeCase{"Flashing",
                   [](MeshRenderer& r, int frame) { r.materialInstance().color = Color(0, 0, frame % 2 ? 0.5f : 1.0f); }},
        ChangeCase{"Reshaped",
                   [](MeshRenderer& r, int frame) {
                       auto mesh = std::make_shared<Mesh>(*r.mesh());
                       for (glm::vec3& v : mesh->vertices) v *= 1.0f + 0.1f * static_cast<float>(frame);
                       r.object().GetComponent<MeshFilter>()->SetMesh(mesh);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Batching, TwinGroupsShareOneMeshAndDrawAsInstancesUntilOneChanges) {
    std::vector<MeshRenderer*> turning;
    for (int p = 0; p < 3; ++p) {
        Transform* parent = Parent({0, p * 2.0f - 3.0f, 0});
        Box({0, 0, 0}, &red, parent);
        turning.push_back(Box({1, 0, 0}, &blue, parent));
    }
    const RenderFrame& f = Build();
    ASSERT_EQ(f.items.size(), 3u);
    EXPECT_EQ(f.items[0].mesh, f.items[1].mesh);
    EXPECT_EQ(f.items[1].mesh, f.items[2].mesh);
    EXPECT_EQ(Draws(), 1);
    EXPECT_EQ(system().merger().rebuilds(), 1u);

    // One twin's piece is swapped for another look: it gets a mesh of its own, the others keep theirs.
    turning[1]->SetMaterial(&red);
    Build();
    Build();
    for (std::uint64_t i = 0; i < MeshMerger::kSettleFrames; ++i) Build();
    ASSERT_EQ(frame.items.size(), 3u);
    EXPECT_EQ(Draws(), 2);
    for (const DrawItem& item : frame.items)
        if (item.owner->transform().parent() == turning[1]->transform().parent())
            for (const glm::vec4& c : item.mesh->colors) EXPECT_EQ(Color::FromVec4(c), red.color);
        else
            EXPECT_EQ(Color::FromVec4(item.mesh->colors.back()), blue.color) << "the twins' mesh is untouched";
}

TEST_F(Batching, ASteadyMergedSceneRebuildsAndAllocatesNothing) {
    for (int p = 0; p < 4; ++p) {
        Transform* parent = Parent({0, p * 2.0f - 3.0f, 0});
        Box({0, 0, 0}, &red, parent);
        Box({1, 0, 0}, p % 2 ? &blue : &red, parent);
        Box({0, 0, 1}, &glass, parent);
    }
    Build();
    ASSERT_EQ(Draws(), 2 + 1) << "a merged mesh per kind of parent, the glass boxes instanced";
    const std::uint64_t rebuilds = system().merger().rebuilds();
    if (!testing_support::AllocationCounter::Available()) GTEST_SKIP() << "no allocation counting in this build";
    testing_support::AllocationScope scope;
    for (int i = 0; i < 5; ++i) Build();
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(system().merger().rebuilds(), rebuilds);
}

}  // namespace
