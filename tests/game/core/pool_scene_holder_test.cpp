/*
 * Checks the path from pools written in a scene file to live, registered pools and back. Loading
 * the scene wakes the holder, which registers its pools; the test then lends from them to see that
 * the authored fields arrived. Destroying the holder's root must clear and unregister them.
 */
#include "game/core/pool_scene_holder.h"

#include <gtest/gtest.h>

#include "engine/data/assets.h"
#include "pool_fixture.h"

using engine::LogLevel;
using engine::SceneObject;
using Kestova::PoolManager;

namespace {

class PoolSceneHolderTest : public pool_testing::PoolFixture {
protected:
    engine::Assets assets;  // rooted at the project's assets/
};

TEST_F(PoolSceneHolderTest, scene_declared_pools_come_up_with_the_holder_and_go_down_with_it) {
    std::vector<SceneObject*> roots = assets.AddScene("test/pools/level", world);
    ASSERT_EQ(roots.size(), 1u);
    ASSERT_EQ(log.Count(LogLevel::Error), 0u) << log.Texts(LogLevel::Error).front();
    SceneObject* coins = world.Find("Pools/Coins");
    ASSERT_NE(coins, nullptr);

    ASSERT_EQ(PoolManager::Pools().size(), 2u);
    EXPECT_EQ(PoolManager::Pools()[0]->Name(), "Coin") << "array order";
    EXPECT_EQ(PoolManager::Pools()[1]->Name(), "CoinPickUpParticle");

    // The authored fields arrived: container, cap and template.
    Kestova::IPool* pool = PoolManager::GetPoolByName("Coin");
    // Held as a reference so the checks work on a tracked object. This is the first of the two
    // lends that the cap allows; the next uses up the second, and the third gets null.
    engine::Ref<SceneObject> first(pool->GetPooledObject());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "Coin e0");
    EXPECT_EQ(first->transform().parent(), &coins->transform());
    EXPECT_EQ(first->transform().localPosition(), glm::vec3(0.0f, 1.5f, 0.0f));
    EXPECT_NE(first->transform().Find("Sprite"), nullptr);
    EXPECT_NE(pool->GetPooledObject(), nullptr);
    EXPECT_EQ(pool->GetPooledObject(), nullptr) << "capped at 2";

    // A copy outside the holder's hierarchy only goes if the holder clears its pools.
    engine::Ref<SceneObject> loose(PoolManager::GetPoolByName("CoinPickUpParticle")->GetPooledObject());
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->transform().parent(), nullptr);

    // The loose copy has no parent, so destroying the root cannot reach it through the hierarchy.
    // It goes only because the holder clears its pools.
    world.Destroy(roots[0]);
    EXPECT_TRUE(PoolManager::Pools().empty());
    EXPECT_FALSE(PoolManager::HasPool("Coin"));
    EXPECT_TRUE(loose.IsDestroyed());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
