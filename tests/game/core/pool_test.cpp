/*
 * Exercises the object pool and its typed variant: naming and placing copies, lending, caps,
 * pre-creation, return, clearing and failed set-up. A pool registers itself on construction and
 * copies its template into the current world on demand. An object's active flag is its lending
 * state: lending activates it, and deactivating it makes it available again. Pools register by
 * name in the shared registry, so tests that build several in a loop give them different names or
 * destroy each one before the next.
 */
#include "game/core/pool.h"

#include <gtest/gtest.h>

#include "game/core/pool_generic.h"
#include "pool_fixture.h"

using engine::LogLevel;
using engine::SceneObject;
using pool_testing::Journal;
using pool_testing::PoolProbe;
using pool_testing::Unused;

namespace {

class PoolTest : public pool_testing::PoolFixture {
protected:
    // The lent objects of n lends, in order.
    std::vector<SceneObject*> LendMany(Kestova::IPool& pool, int n) {
        std::vector<SceneObject*> lent;
        // A pool that refuses a lend adds a null here, so the list has n entries either way.
        for (int i = 0; i < n; ++i) lent.push_back(pool.GetPooledObject());
        return lent;
    }
    // Active means lent, so this counts the objects out on loan. Entries whose object was
    // destroyed are skipped.
    static int ActiveCount(const Kestova::Pool& pool) {
        int n = 0;
        for (const auto& ref : pool.pooledObjects())
            if (ref && ref->activeSelf()) ++n;
        return n;
    }
};

TEST_F(PoolTest, a_pool_built_in_code_is_named_after_its_template_and_registered_at_once) {
    Kestova::Pool pool(coin);
    EXPECT_EQ(pool.Name(), "Coin");
    EXPECT_TRUE(pool.inited());
    EXPECT_EQ(Kestova::PoolManager::GetPoolByName("Coin"), &pool);
    EXPECT_EQ(pool.MaxSize(), 10);
    EXPECT_FALSE(pool.CapSize());
}

TEST_F(PoolTest, copies_are_named_by_creation_index_and_keep_the_template_placement) {
    Kestova::Pool pool(coin, "Coin");
    auto lent = LendMany(pool, 4);
    EXPECT_EQ(Names(lent), (std::vector<std::string>{"Coin e0", "Coin e1", "Coin e2", "Coin e3"}));
    for (SceneObject* o : lent) {
        EXPECT_TRUE(o->activeSelf());
        EXPECT_EQ(&o->world(), &world) << "copies live in the current world, not the template's";
        EXPECT_EQ(o->transform().parent(), nullptr);
        EXPECT_EQ(o->transform().localPosition(), glm::vec3(1.0f, 2.0f, 0.0f));
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(PoolTest, copies_go_under_the_container) {
    SceneObject* container = world.CreateObject("Coins");
    container->transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
    Kestova::Pool pool(coin, &container->transform());
    SceneObject* copy = pool.GetPooledObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(pool.ObjectsContainer(), &container->transform());
    EXPECT_EQ(copy->transform().parent(), &container->transform());
    // The template's placement is kept as a local one: under a container at x = 10 the copy still
    // reads (1, 2, 0) and is not shifted to make up for the parent.
    EXPECT_EQ(copy->transform().localPosition(), glm::vec3(1.0f, 2.0f, 0.0f));
}

TEST_F(PoolTest, the_first_available_object_in_creation_order_is_lent) {
    Kestova::Pool pool(coin);
    auto lent = LendMany(pool, 3);
    // Given back newest first, so a pool that reused the last or first returned object would hand
    // out lent[2]. Scanning in creation order gives lent[1].
    lent[2]->SetActive(false);
    lent[1]->SetActive(false);
    EXPECT_EQ(pool.GetPooledObject(), lent[1]) << "of two returned objects the older one wins";
    EXPECT_EQ(pool.GetPooledObject(), lent[2]);
    EXPECT_EQ(pool.pooledObjects().size(), 3u) << "reuse creates nothing";
}

TEST_F(PoolTest, an_uncapped_pool_with_everything_lent_creates_a_new_active_copy_per_lend) {
    Kestova::Pool pool(coin);
    pool.SetMaxSize(2);  // ignored without the cap
    LendMany(pool, 5);
    EXPECT_EQ(pool.pooledObjects().size(), 5u);
    EXPECT_EQ(ActiveCount(pool), 5);
}

TEST_F(PoolTest, an_exhausted_capped_pool_returns_none_silently_until_an_object_comes_back) {
    Kestova::Pool pool(coin);
    pool.SetCapSize(true);
    pool.SetMaxSize(3);
    auto lent = LendMany(pool, 3);
    log.Clear();

    EXPECT_EQ(pool.GetPooledObject(), nullptr);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(pool.pooledObjects().size(), 3u);

    // Deactivating the object is all it takes to return it; the pool is not told and finds it on
    // its next scan.
    lent[1]->SetActive(false);
    EXPECT_EQ(pool.GetPooledObject(), lent[1]);
}

TEST_F(PoolTest, create_pool_objects_fills_up_to_a_total_with_inactive_copies_ignoring_the_cap) {
    struct Case {
        const char* label;
        int held;    // lent before the call
        int target;
        bool capped;  // at 1
        int expectedTotal;
    };
    // The target is a total, not a number to add: with 2 held and a target of 5, three copies are
    // made and the active count stays 2. With 7 held nothing is made and nothing is removed.
    const Case cases[] = {
        {"already more than the target", 7, 5, false, 7},
        {"tops up to the target", 2, 5, false, 5},
        {"the cap does not limit pre-creation", 2, 5, true, 5},
        {"a zero target creates nothing", 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Kestova::Pool pool(coin, c.label);
        // Lending comes before the cap is set; with a cap of 1 already in place the third case
        // could not hold 2.
        LendMany(pool, c.held);
        pool.SetCapSize(c.capped);
        pool.SetMaxSize(1);
        pool.CreatePoolObjects(c.target);
        EXPECT_EQ(static_cast<int>(pool.pooledObjects().size()), c.expectedTotal);
        EXPECT_EQ(ActiveCount(pool), c.held) << "pre-created copies are inactive; lent ones stay lent";
        // Destroys this round's copies and takes the pool out of the registry before it goes out
        // of scope.
        Kestova::PoolManager::DestroyPool(&pool);
    }
}

TEST_F(PoolTest, a_precreated_copy_gets_no_hooks_until_lent_and_then_sees_its_pooled_name) {
    Kestova::Pool pool(coin);
    pool.CreatePoolObjects(2);
    EXPECT_TRUE(journal.empty()) << "an inactive copy must not be created, enabled and disabled";

    SceneObject* copy = pool.GetPooledObject();
    // The hooks record the object's name as they run, so "Coin e0" proves that the copy was
    // renamed before it was activated.
    EXPECT_EQ(journal, (Journal{"Coin e0.created", "Coin e0.enabled"}));
    copy->SetActive(false);
    EXPECT_EQ(journal.back(), "Coin e0.disabled");
}

TEST_F(PoolTest, an_externally_destroyed_object_is_reported_on_every_lend_and_never_replaced) {
    Kestova::Pool pool(coin);
    pool.CreatePoolObjects(2);
    // Destroys the copy behind the pool's back; its entry stays in the list as a dead reference.
    world.Destroy(pool.pooledObjects()[0].Get());
    const std::string message =
        "[Pool]: A pooled object (Coin) was destroyed externally. This may indicate that an object was not properly "
        "returned to the pool, or its parent object was destroyed. Please review your object management logic to "
        "prevent unintended object destruction.";

    // The scan meets the dead entry first, logs it and moves on to the next available copy.
    SceneObject* first = pool.GetPooledObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "Coin e1");
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{message});

    // Entries are now dead, lent, so a new copy is made. Its index is the list size, 2, which
    // avoids a second "Coin e1"; dropping dead entries would break that.
    SceneObject* second = pool.GetPooledObject();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name(), "Coin e2") << "the dead entry still counts for the index";
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(pool.pooledObjects()[0].IsDestroyed());

    pool.ReturnToPoolEverything(true);  // walks past the dead entry without touching it
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(PoolTest, return_to_pool_everything_deactivates_all_and_restores_the_parent_on_request) {
    SceneObject* container = world.CreateObject("Coins");
    SceneObject* elsewhere = world.CreateObject("Elsewhere");
    struct Case {
        const char* label;
        engine::Transform* container;
        bool resetParent;
        engine::Transform* expectedParent;
    };
    const Case cases[] = {
        {"no container: back to the scene root", nullptr, true, nullptr},
        {"back under the container", &container->transform(), true, &container->transform()},
        {"parent left alone", &container->transform(), false, &elsewhere->transform()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Kestova::Pool pool(coin, c.label, c.container);
        auto lent = LendMany(pool, 3);
        lent[1]->SetActive(false);  // already returned: still re-parented
        // Moves each copy away from where the pool put it, so a parent that is back in place can
        // only come from the return.
        for (SceneObject* o : lent) o->transform().SetParent(&elsewhere->transform());

        pool.ReturnToPoolEverything(c.resetParent);
        for (SceneObject* o : lent) {
            EXPECT_FALSE(o->activeSelf());
            EXPECT_EQ(o->transform().parent(), c.expectedParent);
        }
        // The pool must go before the next round, and its copies with it, since the world and both
        // parents are shared by the cases.
        Kestova::PoolManager::DestroyPool(&pool);
    }
}

TEST_F(PoolTest, clear_destroys_every_copy_and_the_next_lend_starts_again_at_index_zero) {
    Kestova::Pool pool(coin);
    auto lent = LendMany(pool, 2);
    // References can still be asked about an object after it is destroyed, which the raw pointers
    // in lent cannot. One copy is lent and one returned, so Clear is shown to take both.
    engine::Ref<SceneObject> a(lent[0]), b(lent[1]);
    b->SetActive(false);

    pool.Clear();
    EXPECT_TRUE(a.IsDestroyed());
    EXPECT_TRUE(b.IsDestroyed());
    EXPECT_TRUE(pool.pooledObjects().empty());
    // Clear empties the pool but leaves it set up and registered; unregistering is left to
    // DestroyPool.
    EXPECT_TRUE(pool.inited());
    EXPECT_TRUE(Kestova::PoolManager::HasPool("Coin"));

    SceneObject* fresh = pool.GetPooledObject();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->name(), "Coin e0");
}

TEST_F(PoolTest, an_init_failure_is_logged_and_leaves_the_pool_unregistered_and_inert) {
    // Holds the name "Coin" for the whole test, so the second case runs into it and each case can
    // check that this pool stays the only one registered.
    Kestova::Pool first(coin, "Coin");
    log.Clear();
    struct Case {
        const char* label;
        const SceneObject* templateObject;
        std::string name;
        std::string message;
    };
    const Case cases[] = {
        {"empty name", coin, "",
         "[Pool]: Pool initialization failed. A unique name (ID) must be provided. Please ensure the 'name' field is "
         "not empty before proceeding."},
        {"name taken", coin, "Coin",
         "[Pool]: Pool initialization failed. A pool with the name 'Coin' already exists in the PoolManager. Please "
         "use a unique name for each pool to avoid conflicts."},
        {"no template", nullptr, "Tape", "[Pool] Pool initialization failed. There's no attached prefab at pool: Tape."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.Clear();
        Kestova::Pool pool(c.templateObject, c.name);
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.message});
        EXPECT_FALSE(pool.inited());

        // Every later operation retries Init (and logs again) and does nothing else.
        EXPECT_EQ(pool.GetPooledObject(), nullptr);
        pool.CreatePoolObjects(3);
        pool.ReturnToPoolEverything(true);
        pool.Clear();
        EXPECT_TRUE(pool.pooledObjects().empty());
        // The count includes the constructor's own error, so the four calls above add two between
        // them.
        EXPECT_EQ(log.Count(LogLevel::Error), 3u);
        EXPECT_EQ(Kestova::PoolManager::Pools(), std::vector<Kestova::IPool*>{&first});
    }
    EXPECT_EQ(Kestova::PoolManager::GetPoolByName("Coin"), &first) << "the registered pool is unaffected";
}

TEST_F(PoolTest, a_failed_init_succeeds_on_a_later_operation_once_the_name_is_free) {
    // Kept on the heap so that it can be destroyed in mid-test, while the second pool lives on.
    auto first = std::make_unique<Kestova::Pool>(coin, "Coin");
    Kestova::Pool second(coin, "Coin");
    ASSERT_FALSE(second.inited());

    // The second pool carries the same name, so removal has to go by the pool itself. Going by
    // name would throw out the first one.
    Kestova::PoolManager::DestroyPool(&second);  // never registered: must not unregister the first
    EXPECT_EQ(Kestova::PoolManager::GetPoolByName("Coin"), first.get());

    Kestova::PoolManager::DestroyPool(first.get());
    first.reset();
    // Nobody calls Init again by hand: the lend retries it, finds the name free, registers the
    // pool and goes on to make the copy.
    SceneObject* copy = second.GetPooledObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(second.inited());
    EXPECT_EQ(Kestova::PoolManager::GetPoolByName("Coin"), &second);
}

TEST_F(PoolTest, a_typed_pool_lends_the_component_of_the_copy) {
    Kestova::PoolGeneric<PoolProbe> pool(coin);
    PoolProbe* probe = pool.GetPooledComponent();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->object().name(), "Coin e0");
    EXPECT_TRUE(probe->object().activeSelf());
    // A typed pool stores references to the component, not to the object, so a lend needs no
    // component lookup by the caller.
    EXPECT_EQ(pool.pooledObjects().front().Get(), probe);

    // Both ways of lending draw on the same list: the first copy is still active, so this call
    // makes the second entry.
    SceneObject* next = pool.GetPooledObject();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->name(), "Coin e1");
    EXPECT_EQ(pool.pooledObjects()[1].Get(), next->GetComponent<PoolProbe>());
}

// The template carries only a PoolProbe. The kind in the message is the name under which the
// fixture registered the type.
TEST_F(PoolTest, a_typed_pool_whose_template_lacks_the_component_names_kind_and_pool) {
    Kestova::PoolGeneric<Unused> pool(coin);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{
                  "[Pool] Pool initialization failed. There's no attached component (Unused) to prefab at pool: Coin."});
    EXPECT_FALSE(Kestova::PoolManager::HasPool("Coin"));
    EXPECT_EQ(pool.GetPooledComponent(), nullptr);
}

TEST_F(PoolTest, a_pool_dropped_without_destroy_pool_leaves_no_dangling_registration) {
    { Kestova::Pool pool(coin); }
    // The pool's destructor has taken it out of the registry, which holds raw pointers and would
    // otherwise point at a dead object.
    EXPECT_FALSE(Kestova::PoolManager::HasPool("Coin"));
    EXPECT_TRUE(Kestova::PoolManager::Pools().empty());
}

}  // namespace
