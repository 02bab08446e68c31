/*
 * Checks the static pool registry by itself: lookup by name, refusal of bad registrations, and the
 * calls it passes on to its pools. Fake pools stand in for real ones and write each forwarded call
 * into a journal, so the tests can compare both the calls and their order. The registry holds raw
 * pointers and outlives a test, so each pool has to be taken out again before it is destroyed.
 */
#include "game/core/pool_manager.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

using engine::LogLevel;
using Kestova::IPool;
using Kestova::PoolManager;

namespace {

using Journal = std::vector<std::string>;

// Records the registry's calls; registered by hand.
class FakePool : public IPool {
public:
    FakePool(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}
    const std::string& Name() const override { return name_; }
    // Adds itself without any check of its own, so what the registry accepts or refuses is decided
    // by AddPool alone.
    void Init() override { PoolManager::AddPool(this); }
    engine::SceneObject* GetPooledObject() override { return nullptr; }
    void CreatePoolObjects(int) override {}
    void ReturnToPoolEverything(bool resetParent) override {
        journal_.push_back(name_ + (resetParent ? ".return(reparent)" : ".return"));
    }
    void Clear() override { journal_.push_back(name_ + ".clear"); }

private:
    std::string name_;
    Journal& journal_;
};

class PoolManagerTest : public ::testing::Test {
protected:
    ~PoolManagerTest() override {
        // Forget changes the registry's list, so the loop walks a copy. This runs before the pool
        // members are destroyed, which keeps dangling pointers out of the next test.
        for (IPool* p : std::vector<IPool*>(PoolManager::Pools())) PoolManager::Forget(p);
    }
    // Declared before the pools, which keep a reference to it.
    Journal journal;
    engine::LogCapture log;
    FakePool torch{"Torch", journal};
    FakePool coin{"Coin", journal};
};

TEST_F(PoolManagerTest, has_pool_and_pool_exists_agree_and_never_log) {
    coin.Init();
    // Only the exact name matches: the empty name and the lower-case "coin" are both absent, and
    // asking for them logs nothing, unlike GetPoolByName.
    for (const char* name : {"Coin", "Torch", "", "coin"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(PoolManager::HasPool(name), std::string(name) == "Coin");
        EXPECT_EQ(PoolManager::PoolExists(name), PoolManager::HasPool(name));
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PoolManagerTest, get_pool_by_name_finds_a_registered_pool_and_reports_a_missing_one) {
    coin.Init();
    EXPECT_EQ(PoolManager::GetPoolByName("Coin"), &coin);
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_EQ(PoolManager::GetPoolByName("CoinPickUpParticle"), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"[Pool] Not found pool with name: 'CoinPickUpParticle'"});
}

TEST_F(PoolManagerTest, invalid_registry_calls_are_logged_and_change_nothing) {
    coin.Init();
    // A different object under a taken name. With the case that adds coin twice, it shows that the
    // name decides, not the pointer.
    FakePool twin("Coin", journal);
    struct Case {
        const char* label;
        // AddPool and DestroyPool are static with the same signature, so one table can drive both.
        void (*call)(IPool*);
        IPool* pool;
        std::string message;
    };
    const Case cases[] = {
        {"null add", &PoolManager::AddPool, nullptr,
         "[Pool]: Attempted to add a null pool reference. Please ensure a valid IPool instance is provided."},
        {"null destroy", &PoolManager::DestroyPool, nullptr,
         "[Pool]: Attempted to destroy a null pool reference. Please ensure a valid IPool instance is provided."},
        {"same name added", &PoolManager::AddPool, &twin,
         "[Pool] Adding a new pool failed. Name \"Coin\" already exists."},
        {"same pool added twice", &PoolManager::AddPool, &coin,
         "[Pool] Adding a new pool failed. Name \"Coin\" already exists."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.Clear();
        c.call(c.pool);
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.message});
        EXPECT_EQ(PoolManager::Pools(), std::vector<IPool*>{&coin});
        EXPECT_EQ(PoolManager::GetPoolByName("Coin"), &coin);
    }
    // None of the refused calls may reach a pool, not even to clear it.
    EXPECT_TRUE(journal.empty());
}

TEST_F(PoolManagerTest, return_to_pool_reparents_every_pool_in_registration_order) {
    PoolManager::ReturnToPool();  // nothing registered: nothing happens
    torch.Init();
    coin.Init();
    PoolManager::ReturnToPool();
    // Torch was registered first and so returns first, although it sorts after Coin by name.
    EXPECT_EQ(journal, (Journal{"Torch.return(reparent)", "Coin.return(reparent)"}));
}

TEST_F(PoolManagerTest, destroy_pool_clears_and_unregisters_only_that_pool) {
    torch.Init();
    coin.Init();
    PoolManager::DestroyPool(&torch);
    EXPECT_EQ(journal, Journal{"Torch.clear"});
    EXPECT_FALSE(PoolManager::HasPool("Torch"));
    EXPECT_EQ(PoolManager::Pools(), std::vector<IPool*>{&coin});

    torch.Init();  // a destroyed pool's name is free again
    // Registering again appends, so torch now comes after coin instead of taking back its first
    // place.
    EXPECT_EQ(PoolManager::Pools(), (std::vector<IPool*>{&coin, &torch}));
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
