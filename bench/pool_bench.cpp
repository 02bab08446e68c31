// Lending and returning on a pool of 1,000 pre-created objects. Reuse must not
// touch the heap: every benchmark reports "allocs/iter", expected 0.
#include <benchmark/benchmark.h>

#include "allocation_counter/allocation_counter.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/core/pool.h"

namespace {

constexpr int kPoolSize = 1000;

// Stands in for a pooled behaviour with enable/disable work.
class BenchCoin : public engine::Component {
public:
    int enables = 0;

protected:
    void OnEnabled() override { ++enables; }
    void OnDisabled() override { --enables; }
};

// A coin-like template (root with a behaviour and a visual child) in a
// dormant world, a live world, and the pool pre-filled.
struct Setup {
    Setup() {
        engine::TypeRegistry::Get().AddComponent<BenchCoin>("BenchCoin");
        engine::SceneObject* coin = templates.CreateObject("Coin");
        coin->AddComponent<BenchCoin>();
        templates.CreateObject("Sprite", &coin->transform())->AddComponent<BenchCoin>();
        pool = std::make_unique<Kestova::Pool>(coin, "Coin");
        pool->CreatePoolObjects(kPoolSize);
        // Lend everything once and run a frame, as a level does before play:
        // first activations queue start calls, and the world keeps its
        // buffers from then on, so what is measured is reuse alone.
        for (int i = 0; i < kPoolSize; ++i) pool->GetPooledObject();
        pool->ReturnToPoolEverything(false);
        world.Tick(0.02f);
    }
    ~Setup() { Kestova::PoolManager::DestroyPool(pool.get()); }

    engine::World templates{true};
    engine::World world;
    std::unique_ptr<Kestova::Pool> pool;
};

void ReportAllocations(benchmark::State& state, std::size_t before) {
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(testing_support::AllocationCounter::Count() - before) /
                                                       static_cast<double>(state.iterations()));
}

// One lend and its return while `range(0)` objects are already lent, so the
// linear scan walks past that many before finding an available one.
void BM_PoolLendAndReturn(benchmark::State& state) {
    Setup setup;
    const int alreadyLent = static_cast<int>(state.range(0));
    for (int i = 0; i < alreadyLent; ++i) setup.pool->GetPooledObject();
    std::size_t before = testing_support::AllocationCounter::Count();
    for (auto _ : state) {
        engine::SceneObject* object = setup.pool->GetPooledObject();
        benchmark::DoNotOptimize(object);
        object->SetActive(false);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_PoolLendAndReturn)->Arg(0)->Arg(500)->Arg(kPoolSize - 1);

// Lending every object, then taking all back at once (a level restart).
void BM_PoolLendAllReturnEverything(benchmark::State& state) {
    Setup setup;
    std::size_t before = testing_support::AllocationCounter::Count();
    for (auto _ : state) {
        for (int i = 0; i < kPoolSize; ++i) benchmark::DoNotOptimize(setup.pool->GetPooledObject());
        setup.pool->ReturnToPoolEverything(false);
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * kPoolSize);
}
BENCHMARK(BM_PoolLendAllReturnEverything)->Unit(benchmark::kMicrosecond);

// For comparison: what reuse saves, filling a pool with 1,000 fresh copies.
void BM_PoolCreateObjects(benchmark::State& state) {
    Setup setup;
    std::size_t before = testing_support::AllocationCounter::Count();
    for (auto _ : state) {
        setup.pool->Clear();
        setup.pool->CreatePoolObjects(kPoolSize);
        setup.world.CollectGarbage();
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * kPoolSize);
}
BENCHMARK(BM_PoolCreateObjects)->Unit(benchmark::kMillisecond);

}  // namespace
