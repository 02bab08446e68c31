#pragma once
// Lets a world tick a save store: the automatic save follows unscaled time, so
// it still happens while the game is paused with timeScale 0.
//     world.GetOrAddSystem<engine::SaveStoreSystem>();   // ticks SaveStore::Main()
#include "engine/core/world.h"
#include "engine/save/save_store.h"

namespace engine {

class SaveStoreSystem final : public WorldSystem {
public:
    // Null (the default) follows SaveStore::Main(), whichever store that is at the time.
    void SetStore(SaveStore* store) { store_ = store; }
    SaveStore& store() const { return store_ ? *store_ : SaveStore::Main(); }

    void Update(World& world) override { store().Update(world.time().unscaledDeltaTime); }

private:
    SaveStore* store_ = nullptr;
};

}  // namespace engine
