#pragma once
// A live world, a dormant world holding a "Coin" template (as loaded assets
// are), and a probe component whose copies journal their hooks by object name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace pool_testing {

using Journal = std::vector<std::string>;

// Copies are built through the type registry, so the journal cannot be a
// field of the probe: every probe writes to the one the running test set.
class PoolProbe : public engine::Component {
public:
    static inline Journal* journal = nullptr;

protected:
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }

private:
    void Note(const char* hook) {
        if (journal) journal->push_back(object().name() + "." + hook);
    }
};

// A component kind no template carries.
class Unused : public engine::Component {};

class PoolFixture : public ::testing::Test {
protected:
    PoolFixture() {
        engine::TypeRegistry::Get().AddComponent<PoolProbe>("PoolProbe");
        engine::TypeRegistry::Get().AddComponent<Unused>("Unused");
        coin = templates.CreateObject("Coin");
        coin->transform().SetLocalPosition({1.0f, 2.0f, 0.0f});
        coin->AddComponent<PoolProbe>();
        PoolProbe::journal = &journal;
    }
    ~PoolFixture() override { PoolProbe::journal = nullptr; }

    // Names of the objects, in order; "-" for a null one.
    template <class Range>
    static std::vector<std::string> Names(const Range& objects) {
        std::vector<std::string> names;
        for (const auto* o : objects) names.push_back(o ? o->name() : "-");
        return names;
    }

    Journal journal;
    engine::LogCapture log;
    engine::World world;
    engine::World templates{true};
    engine::SceneObject* coin = nullptr;
};

}  // namespace pool_testing
