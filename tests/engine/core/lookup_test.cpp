/*
 * Checks how components are found from an object through itself, its children and its parents, and
 * how objects are found by slash-separated paths. Both tests build a three-level chain in a world
 * of their own, so no state passes between them.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace {

struct Marker : engine::Component {};
struct OtherMarker : engine::Component {};

TEST(ComponentLookup, finds_on_self_children_and_parents) {
    engine::World world;
    auto* root = world.CreateObject("Root");
    auto* mid = world.CreateObject("Mid", &root->transform());
    auto* leaf = world.CreateObject("Leaf", &mid->transform());
    auto* rootMarker = root->AddComponent<Marker>();
    auto* leafMarker = leaf->AddComponent<Marker>();
    // Root and leaf carry a Marker and mid does not, so a Marker lookup from mid has to go down to
    // the leaf's or up to the root's.
    auto* other = mid->AddComponent<OtherMarker>();

    EXPECT_EQ(root->GetComponent<Marker>(), rootMarker);
    EXPECT_EQ(mid->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(), leafMarker);
    EXPECT_EQ(leaf->GetComponentInParent<OtherMarker>(), other);
    EXPECT_EQ(mid->GetComponentInParent<Marker>(), rootMarker);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);

    // The leaf hangs under mid, so switching mid off hides leafMarker too, though the leaf itself
    // was not touched: the count falls from 2 to 1.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u) << "inactive children are skipped";
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);

    world.Destroy(leafMarker);
    EXPECT_EQ(leaf->GetComponent<Marker>(), nullptr) << "a destroyed component is not found any more";
}

TEST(ObjectPaths, find_by_path_from_root_and_relative) {
    engine::World world;
    auto* a = world.CreateObject("A");
    auto* b = world.CreateObject("B", &a->transform());
    auto* c = world.CreateObject("C", &b->transform());
    EXPECT_EQ(world.Find("A/B/C"), c);
    EXPECT_EQ(world.Find("/A/B"), b);
    EXPECT_EQ(world.Find("A/X"), nullptr);
    // Each ".." climbs one parent: C to B, then B to A.
    EXPECT_EQ(c->transform().Find("../.."), &a->transform());
    EXPECT_EQ(c->Path(), "A/B/C");
}

}  // namespace
