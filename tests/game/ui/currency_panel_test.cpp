// The coin counter: what it writes, when it follows the currency, and that it
// leaves no listener behind.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/save/save_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/currencies_controller.h"
#include "game/economy/currency_ui_panel_simple.h"

namespace {

using Kestova::CurrenciesController;
using Kestova::CurrencyType;
using Kestova::CurrencyUIPanelSimple;

// Checks the coin counter against a real currencies controller whose coins start at 1500. Tests
// build a panel with MakePanel, change the amount through the controller, and compare the label's
// text with what the panel should have heard. The listener count on the coins currency is the
// second measure: it shows whether Activate, Disable and destruction stay in balance.
class CoinCounter : public ::testing::Test {
protected:
    void SetUp() override {
        world.MakeCurrent();
        engine::SaveStore::SetMain(&store);
        Kestova::Currency coins;
        coins.defaultAmount = 1500;
        database.currencies.push_back(coins);
        CurrenciesController::Init(&database);
    }
    void TearDown() override {
        world.CollectGarbage();
        CurrenciesController::ResetForTests();
        engine::SaveStore::SetMain(nullptr);
    }

    // A panel on an inactive object, filled in, then activated: created as a loaded page would create it.
    CurrencyUIPanelSimple* MakePanel(bool updateOnChange, bool formatted) {
        engine::SceneObject* object = world.CreateObject("Coins");
        // The panel initialises itself on activation, and that reads its text and both flags.
        // Adding the component to an active object would start it before these were set.
        object->SetActive(false);
        object->UseTransform<engine::RectTransform>();
        engine::SceneObject* label = world.CreateObject("Amount", &object->transform());
        label->UseTransform<engine::RectTransform>();
        auto* panel = object->AddComponent<CurrencyUIPanelSimple>();
        panel->updateOnChange = updateOnChange;
        panel->useFormattedAmount = formatted;
        panel->text = label->AddComponent<engine::Text>();
        object->SetActive(true);
        return panel;
    }
    static const std::string& Shown(const CurrencyUIPanelSimple* panel) { return panel->Text()->text; }
    // Counts on the currency itself and not on the panel, so a listener left by a destroyed panel
    // would still show up.
    static std::size_t Listeners() {
        return CurrenciesController::GetCurrency(CurrencyType::Coins)->OnCurrencyChanged.Count();
    }

    engine::World world;
    engine::SaveStore store;
    Kestova::CurrenciesDatabase database;
};

TEST_F(CoinCounter, shows_the_amount_at_creation_plain_or_short) {
    auto* plain = MakePanel(true, false);
    auto* formatted = MakePanel(true, true);
    EXPECT_TRUE(plain->IsInitialized());
    EXPECT_NE(plain->RectTransform(), nullptr);
    EXPECT_EQ(Shown(plain), "1500");
    EXPECT_EQ(Shown(formatted), "1.5K");
}

TEST_F(CoinCounter, follows_every_kind_of_change_while_active_and_ignores_them_after_disable) {
    auto* panel = MakePanel(true, false);
    CurrenciesController::Add(CurrencyType::Coins, 5);
    EXPECT_EQ(Shown(panel), "1505");
    // 1505 - 1600 gives -95: the controller does not stop at zero, and the label must print the
    // minus sign.
    CurrenciesController::Substract(CurrencyType::Coins, 1600);
    EXPECT_EQ(Shown(panel), "-95");
    CurrenciesController::Set(CurrencyType::Coins, 20);
    EXPECT_EQ(Shown(panel), "20") << "a Set notifies with difference 0 and still refreshes";

    panel->Disable();
    // The amount becomes 21 while nobody listens. The label stays at 20 even after Activate, and
    // jumps to 22 on the next change, because a notification writes the current total and does not
    // add the difference to the shown text.
    CurrenciesController::Add(CurrencyType::Coins, 1);
    EXPECT_EQ(Shown(panel), "20");
    panel->Activate();
    EXPECT_EQ(Shown(panel), "20") << "Activate does not redraw";
    CurrenciesController::Add(CurrencyType::Coins, 1);
    EXPECT_EQ(Shown(panel), "22");
}

TEST_F(CoinCounter, without_update_on_change_only_redraw_and_set_amount_write) {
    auto* panel = MakePanel(false, true);
    EXPECT_EQ(Listeners(), 0u);
    // The saved amount is now 2000 but the label still reads 1.5K, since no listener was added.
    // Redraw then fetches the total, and the short form drops the empty decimal: "2K", not "2.0K".
    CurrenciesController::Add(CurrencyType::Coins, 500);
    EXPECT_EQ(Shown(panel), "1.5K");
    panel->Redraw();
    EXPECT_EQ(Shown(panel), "2K");
    panel->SetAmount(250, true);
    EXPECT_EQ(Shown(panel), "250");
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Coins), 2000) << "SetAmount leaves the saved amount alone";
}

TEST_F(CoinCounter, holds_one_listener_per_activate_and_none_once_destroyed) {
    auto* panel = MakePanel(true, false);  // activated by its own Init
    panel->Init();                          // a page's Init: already initialised, changes nothing
    EXPECT_EQ(Listeners(), 1u);
    // Activate does not check for an earlier subscription, so a second call adds a second listener
    // and each Disable takes away one. Callers have to pair them.
    panel->Activate();
    EXPECT_EQ(Listeners(), 2u);
    panel->Disable();
    EXPECT_EQ(Listeners(), 1u);

    panel->Activate();
    // Two listeners are held again at this point. Destroying the object must remove both at once,
    // without waiting for a tick.
    world.Destroy(&panel->object());
    EXPECT_EQ(Listeners(), 0u);
    CurrenciesController::Add(CurrencyType::Coins, 1);  // would reach a freed panel otherwise
}

TEST_F(CoinCounter, created_before_the_currencies_binds_on_a_later_init) {
    // Undoes the Init from SetUp, so the panel wakes up with no currency to bind to.
    CurrenciesController::ResetForTests();
    CurrencyUIPanelSimple* panel = nullptr;
    {
        engine::LogCapture log;
        panel = MakePanel(true, false);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    }
    EXPECT_FALSE(panel->IsInitialized());
    CurrenciesController::Init(&database);
    // The failed first attempt left the panel uninitialised, which is why this Init does the work
    // and is not skipped as a repeat. It must subscribe once, not once per attempt.
    panel->Init();
    EXPECT_TRUE(panel->IsInitialized());
    EXPECT_EQ(Shown(panel), "1500");
    EXPECT_EQ(Listeners(), 1u);
}

}  // namespace
