// Start-up: the initializer running its module list, the module markers, the
// start-up module of the loading screen and system messages, and the whole
// authored start-up scene leading to the game behind the loading screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/platform/ads_manager.h"
#include "engine/platform/loading_screen.h"
#include "engine/platform/scene_loader.h"
#include "engine/render/camera.h"
#include "engine/save/save_store.h"
#include "game/core/haptic.h"
#include "game/core/haptic_wrappers.h"
#include "game/core/init_modules.h"
#include "game/core/initializer.h"
#include "game/core/register_module.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/game_controller.h"
#include "game/ui/system_message.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_main_menu.h"

namespace {

using Kestova::Initializer;
using Kestova::InitModule;
using Kestova::InitModuleRegistry;
using Kestova::ProjectInitSettings;

// Lives at file scope because the initializer starts the modules itself and hands them nothing to
// write to. Tests share it, so the fixture empties it in its constructor.
std::vector<std::string> journal;

// Modules that write their name into the journal when started.
class FirstModule : public InitModule {
public:
    std::string ModuleName() const override { return "First"; }
    // Calls the virtual ModuleName, so a derived class only has to override the name to show up in
    // the journal under its own.
    void CreateComponent() override { journal.push_back(ModuleName()); }
};
class SecondModule : public FirstModule {
public:
    std::string ModuleName() const override { return "Second"; }
};
// Its base class is registered but it is not, so the tests can tell an exact type lookup from one
// that would accept a registered base.
class UnmarkedModule : public FirstModule {
public:
    std::string ModuleName() const override { return "Unmarked"; }
};

// Initializer, scene loader, ads, haptics, currencies and page events keep their state in statics.
// The fixture therefore supplies a fresh world and store for each test and resets those statics
// afterwards; a static left out of the destructor would leak into the next test.
class Startup : public ::testing::Test {
protected:
    engine::World world;
    engine::SaveStore store;
    FirstModule first;
    SecondModule second;
    UnmarkedModule unmarked;
    ProjectInitSettings settings;

    Startup() {
        world.MakeCurrent();
        engine::SaveStore::SetMain(&store);
        engine::Camera::SetScreenSize({1080, 1920});
        // The destructor does not empty the registry, so these two registrations are repeated for
        // each test of the fixture.
        InitModuleRegistry::Register<FirstModule>({"Test/First", false, 0});
        InitModuleRegistry::Register<SecondModule>({"Test/Second", false, 0});
        journal.clear();
    }
    ~Startup() override {
        // Scene objects go first, while the save store is still set and the statics are not yet
        // reset, so whatever their destroy hooks touch is still there. Resetting first would let a
        // late hook write into state that was already cleaned.
        world.BeginSceneLoad();
        for (engine::SceneObject* root : world.Roots()) world.Destroy(root);
        world.CollectGarbage();
        Initializer::ResetForTests();
        engine::SceneLoader::ResetForTests();
        engine::AdsManager::ResetForTests();
        Kestova::Haptic::ResetForTests();
        Kestova::CurrenciesController::ResetForTests();
        Kestova::UIController::PageOpened.Clear();
        Kestova::UIController::PageClosed.Clear();
        engine::SaveStore::SetMain(nullptr);
    }

    // An initializer object whose fields are set before it wakes up.
    Initializer* MakeInitializer(const std::string& scene = "test/startup/loaded_scene") {
        engine::SceneObject* object = world.CreateObject("Initializer");
        // Adding the component to an active object would wake it before its settings and scene
        // name are set. Activating at the end wakes it with both in place, and the modules have
        // run by the time this method returns, so tests can read the journal straight away.
        object->SetActive(false);
        auto* initializer = object->AddComponent<Initializer>();
        initializer->initSettings = &settings;
        initializer->gameScene = scene;
        object->SetActive(true);
        return initializer;
    }
};

TEST_F(Startup, the_modules_run_once_in_list_order_and_empty_entries_are_skipped_silently) {
    // The list is run entry by entry: second, null, first, second gives Second, First, Second. A
    // module listed twice thus starts twice; "once" refers to the pass over the list, not to each
    // module.
    settings.modules = {&second, nullptr, &first, &second};
    engine::LogCapture log;
    MakeInitializer();
    EXPECT_EQ(journal, (std::vector<std::string>{"Second", "First", "Second"}));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(Initializer::IsInititalized());
    EXPECT_EQ(Initializer::InitSettings(), &settings);
    ASSERT_NE(Initializer::RootObject(), nullptr);
    EXPECT_EQ(Initializer::Transform(), &Initializer::RootObject()->transform());
}

TEST_F(Startup, a_module_of_an_unregistered_kind_is_logged_and_skipped_and_the_rest_still_run) {
    // The unmarked module stands in the middle so that the test shows both halves: First ran
    // before it, and Second still runs after the single error.
    settings.modules = {&first, &unmarked, &second};
    engine::LogCapture log;
    MakeInitializer();
    EXPECT_EQ(journal, (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Error, "not a registered init module"));
}

TEST_F(Startup, the_first_frame_requests_the_game_scene_and_a_second_initializer_does_nothing) {
    settings.modules = {&first};
    // Start-up has two steps. Waking runs the modules and sets the initialized flag; the first
    // tick then sets the start flag and brings in the game scene, which is why the start flag is
    // still false here.
    MakeInitializer();
    EXPECT_FALSE(Initializer::IsStartInitialized());
    world.Tick(1.0f / 60.0f);
    EXPECT_TRUE(Initializer::IsStartInitialized());
    // The reference follows this one object, not the name. If a reload replaced the scene, the
    // reference would go dead and the last check would fail, even with a new object called Loaded
    // in its place.
    engine::Ref<engine::SceneObject> loaded = world.Find("Loaded");
    ASSERT_TRUE(loaded) << "the game scene came in the first frame";
    ASSERT_NE(world.Find("Initializer"), nullptr) << "the initializer outlives the scene load";

    // It uses the same settings, so a second run of the list would add another First to the
    // journal. The two ticks give it time to request the scene, should it try.
    MakeInitializer();  // as a later scene holding one would
    world.Tick(1.0f / 60.0f);
    world.Tick(1.0f / 60.0f);
    EXPECT_EQ(journal, std::vector<std::string>{"First"}) << "the modules ran once";
    EXPECT_TRUE(loaded) << "the scene was not loaded again";
}

TEST_F(Startup, destroying_the_initializer_clears_the_initialized_flag) {
    MakeInitializer();
    ASSERT_TRUE(Initializer::IsInititalized());
    // The flag drops within the Destroy call, with no tick in between, so a new initializer can be
    // made at once. Without that it would be taken for a second one and do nothing.
    world.Destroy(world.Find("Initializer"));
    EXPECT_FALSE(Initializer::IsInititalized());
    MakeInitializer();
    EXPECT_TRUE(Initializer::IsInititalized()) << "a new initializer runs again";
}

// Adds nothing to its base, so only its type tells the two apart.
class DerivedCurrencyModule : public Kestova::CurrencyInitModule {};

TEST_F(Startup, a_module_counts_as_initialized_only_for_its_exact_class) {
    Kestova::CurrencyInitModule currencies;
    settings.modules = {&currencies};
    // Registered on purpose: the false result below then comes from the class not having run, not
    // from a missing marker. An instance of its base did run, which must not count for it.
    InitModuleRegistry::Register<DerivedCurrencyModule>({"Test/Derived", false, 0});
    MakeInitializer();
    EXPECT_TRUE(Initializer::IsModuleInitialized<Kestova::CurrencyInitModule>());
    EXPECT_FALSE(Initializer::IsModuleInitialized<DerivedCurrencyModule>());
    EXPECT_FALSE(Initializer::IsModuleInitialized<Kestova::HapticInitModule>());
    // The module is a local and is gone before the fixture's destructor runs, so the controller is
    // reset here while the module still exists.
    Kestova::CurrenciesController::ResetForTests();
}

// Needs no fixture, since the markers sit in a static registry that RegisterInitModules fills and
// no module is started.
TEST(InitModuleMarkers, the_games_modules_carry_their_paths_core_flags_and_orders) {
    Kestova::RegisterInitModules();
    struct Marker {
        std::type_index type;
        const char* path;
        bool core;
        int order;
    };
    for (const Marker& m : std::vector<Marker>{{typeid(Kestova::InitializerInitModule), "Initializer Settings", true, 999},
                                               {typeid(Kestova::SaveControllerInitModule), "Save Controller", true, 900},
                                               {typeid(Kestova::TweenInitModule), "Tween", true, 800},
                                               {typeid(Kestova::AudioInitModule), "Audio Controller", true, 0},
                                               {typeid(Kestova::CurrencyInitModule), "Currencies", false, 0},
                                               {typeid(Kestova::HapticInitModule), "Haptic", false, 0},
                                               {typeid(Kestova::MonetizationInitModule), "Monetization", false, 0}}) {
        const Kestova::RegisterModuleAttribute* marker = InitModuleRegistry::Find(m.type);
        // Stops the test on a missing marker, because the checks below read through the pointer.
        ASSERT_NE(marker, nullptr) << m.path;
        EXPECT_EQ(marker->Path, m.path);
        EXPECT_EQ(marker->Core, m.core) << m.path;
        EXPECT_EQ(marker->Order, m.order) << m.path;
    }
}

// ---- the start-up module of the loading screen and system messages ------------

TEST_F(Startup, the_initializer_module_warns_without_a_message_template_and_refuses_one_without_the_component) {
    // The settings list is empty, so the initializer runs no module of its own. The test calls
    // CreateComponent by hand, after the initializer exists, because message objects are placed
    // under its transform.
    MakeInitializer();
    Kestova::InitializerInitModule module;
    {
        // The inner block ends this capture before the second one starts, so the warning and the
        // error are each looked for in their own log.
        engine::LogCapture log;
        module.CreateComponent();
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                            "The System Message prefab isn't linked. This may affect the user experience while "
                            "playing your game."));
    }
    // The loading screen serves as a template that exists but lacks the SystemMessage component.
    // The cast is needed because assets hand out templates as const while the module's field is
    // not.
    module.systemMessagesTemplate = const_cast<engine::SceneObject*>(engine::Assets::Main().Template("ui/loading_screen"));
    engine::LogCapture log;
    module.CreateComponent();
    EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                        "The Linked System Message prefab doesn't have the SystemMessage component attached to it."));
    // A refused template must leave no half-made copy behind under the initializer.
    EXPECT_EQ(Initializer::Transform()->children().size(), 0u);
}

TEST_F(Startup, the_initializer_module_makes_the_message_object_under_the_initializer_and_sets_manual_control) {
    MakeInitializer();
    Kestova::InitializerInitModule module;
    module.manualControlMode = true;
    module.systemMessagesTemplate = const_cast<engine::SceneObject*>(engine::Assets::Main().Template("ui/system_message"));
    module.CreateComponent();
    EXPECT_TRUE(engine::SceneLoader::ManualControl());
    ASSERT_EQ(Initializer::Transform()->children().size(), 1u);
    engine::SceneObject& copy = Initializer::Transform()->children()[0]->object();
    // The copy keeps the template's plain name, without any suffix.
    EXPECT_EQ(copy.name(), module.systemMessagesTemplate->name());
    EXPECT_NE(copy.GetComponent<Kestova::SystemMessage>(), nullptr);
}

// ---- the authored start-up --------------------------------------------------------

TEST_F(Startup, the_authored_start_up_scene_brings_up_every_service_and_the_menu_behind_the_loading_screen) {
    // Must come before the scene loads, because haptics are initialized during the load and take
    // their wrapper from this factory.
    Kestova::Haptic::SetWrapperFactory([] { return std::make_unique<Kestova::NullHapticWrapper>(); });
    engine::LogCapture log;
    // Loading wakes the scene's objects, so the services are up when the call returns and can be
    // checked before any tick.
    ASSERT_TRUE(engine::Assets::Main().LoadScene("scenes/init", world));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u)
        << (log.Lines().empty() ? "" : log.Lines().front().text);
    EXPECT_TRUE(Kestova::Haptic::IsInitialized());
    EXPECT_TRUE(engine::AdsManager::IsInitialized());
    ASSERT_NE(engine::SceneLoader::Screen(), nullptr);
    EXPECT_TRUE(engine::SceneLoader::Screen()->IsShown()) << "from the very start";

    // First frame: the game scene is loaded and the loader has got past its tasks, but it keeps
    // the screen up until the game reports ready.
    world.Tick(1.0f / 60.0f);
    EXPECT_NE(Kestova::GameController::Instance(), nullptr) << "the game scene came in the first frame";
    EXPECT_EQ(engine::SceneLoader::CurrentState(), engine::SceneLoader::State::WaitingForReady);
    EXPECT_TRUE(engine::SceneLoader::Screen()->IsShown()) << "until the game's first frame says it is ready";
    ASSERT_EQ(engine::SceneLoader::Tasks().size(), 1u) << "the consent step";
    EXPECT_EQ(engine::SceneLoader::Tasks()[0]->Status(), engine::LoadingTask::CompleteStatus::Skipped);

    // Second frame: the menu is displayed and only now does the loader start to hide the screen,
    // so the player never sees the game without its menu.
    world.Tick(1.0f / 60.0f);
    EXPECT_TRUE(Kestova::UIController::IsDisplayed<Kestova::UIMainMenu>());
    EXPECT_EQ(engine::SceneLoader::CurrentState(), engine::SceneLoader::State::Hiding);
    // Thirty ticks of 1/60 s make half a second, enough for the hiding to finish and the loader to
    // fall idle.
    for (int i = 0; i < 30; ++i) world.Tick(1.0f / 60.0f);
    EXPECT_FALSE(engine::SceneLoader::Screen()->IsShown());
    EXPECT_EQ(engine::SceneLoader::CurrentState(), engine::SceneLoader::State::Idle);
    EXPECT_NE(Kestova::SystemMessage::Instance(), nullptr) << "system messages can now be shown";
    // The capture has been open since before the load, so this covers the whole start-up and not
    // just the last frames.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u)
        << (log.Lines().empty() ? "" : log.Lines().back().text);
}

}  // namespace
