// Skins: the controller's unlock and selection state and its events, the store's
// buying and defaults, the walls that follow the selection, and the offers.
// Fixture: a memory save store, coins, a wall database of three skins and a
// second database of another kind, both connected to one skins controller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/save/save_store.h"
#include "game/economy/currencies_controller.h"
#include "game/economy/environment_skins.h"
#include "game/economy/rewards.h"
#include "game/economy/skin_store_controller.h"
#include "game/economy/skins_controller.h"
#include "game/ui/ui_currency_button.h"

namespace {

using Kestova::CurrenciesController;
using Kestova::CurrencyType;
using Kestova::ISkinData;
using Kestova::SkinsController;
using Kestova::Rolvane::EnvironmentSkinData;
using Kestova::Rolvane::EnvironmentSkinsDatabase;
using Kestova::SkinStore::SkinStoreController;
using Kestova::SkinStore::SkinStoreDatabase;
using Kestova::SkinStore::SkinStoreProductContainer;
using Kestova::SkinStore::SkinStoreProductData;
using Kestova::SkinStore::SkinTab;
using Kestova::SkinStore::TabData;

// A database of another kind: its selections must not reach the walls.
struct HatSkin : Kestova::AbstractSkinData {};
// A class of its own, because GetSelectedSkin picks the database by its type.
class HatsDatabase : public Kestova::GenericSkinsDatabase<HatSkin> {};

// SetUp leaves the skins controller unstarted, so that a test can first write saved records or
// change the databases and then call StartController.
class Skins : public ::testing::Test {
protected:
    engine::World world;
    engine::SaveStore store;  // memory only
    Kestova::CurrenciesDatabase currencies;
    engine::Material materials[3];
    EnvironmentSkinsDatabase walls;
    HatsDatabase hats;
    Kestova::SkinsHandler handler;
    SkinsController* controller = nullptr;
    std::vector<std::string> events;
    // The two events are static and outlive the fixture, so the ids are kept for taking the
    // listeners off again.
    engine::SubscriptionId unlockedId = 0, selectedId = 0;

    void SetUp() override {
        // The world and the main store are set before anything that looks them up, such as the
        // currency records loaded by Init.
        world.MakeCurrent();
        engine::SaveStore::SetMain(&store);
        // No default amount is given, so a test that sets no coins starts with 0.
        Kestova::Currency coins;
        currencies.currencies.push_back(coins);
        CurrenciesController::Init(&currencies);
        // Skin, id and material share one index: Wall(2) is "wall_2" and shows materials[2].
        for (int i = 0; i < 3; ++i) {
            EnvironmentSkinData skin;
            skin.id = "wall_" + std::to_string(i);
            skin.material = &materials[i];
            walls.skins.push_back(skin);
        }
        HatSkin hat;
        hat.id = "hat_0";
        hats.skins.push_back(hat);
        // Walls first, hats second. The saved selection is written in this order, which the tests
        // below rely on.
        handler.skinProviders = {&walls, &hats};
        // Subscribed before any controller exists, so events raised during its start-up would be
        // recorded too.
        unlockedId = SkinsController::SkinUnlocked.Subscribe(
            [this](const ISkinData* s) { events.push_back("unlocked:" + s->ID()); });
        selectedId = SkinsController::SkinSelected.Subscribe(
            [this](const ISkinData* s) { events.push_back("selected:" + s->ID()); });
    }
    // The listeners capture this and must not stay behind in the static events. The world is
    // cleared next, while the currencies and the main store are still there for whatever its
    // components do as they end.
    void TearDown() override {
        SkinsController::SkinUnlocked.Unsubscribe(unlockedId);
        SkinsController::SkinSelected.Unsubscribe(selectedId);
        world.BeginSceneLoad();
        world.CollectGarbage();
        CurrenciesController::ResetForTests();
        engine::SaveStore::SetMain(nullptr);
    }

    SkinsController* StartController() {
        engine::SceneObject* object = world.CreateObject("Controllers");
        controller = object->AddComponent<SkinsController>();
        // The handler must be set before Init, which goes through its databases to restore or
        // choose the selections.
        controller->handler = &handler;
        controller->Init();
        return controller;
    }
    const ISkinData* Wall(int i) const { return walls.GetSkinData(i); }
    // Gives the live list inside the save record, so a test can both prepare a selection and check
    // the one written. Entries are hashes of skin ids, not the ids themselves.
    std::vector<std::int32_t>& SavedSelection() {
        return store.GetSaveObject<Kestova::SkinControllerSave>("Skin Controller Save")->selectedSkins;
    }
};

// ---- skins controller --------------------------------------------------------------

TEST_F(Skins, a_first_run_unlocks_and_selects_skin_zero_of_each_database_without_an_event) {
    StartController();
    EXPECT_TRUE(Wall(0)->IsUnlocked());
    EXPECT_FALSE(Wall(1)->IsUnlocked());
    EXPECT_EQ(controller->GetSelectedSkin<EnvironmentSkinsDatabase>(), Wall(0));
    EXPECT_EQ(controller->GetSelectedSkin<HatsDatabase>(), hats.GetSkinData(0));
    // One entry per database, in the order of skinProviders.
    EXPECT_EQ(SavedSelection(), (std::vector<std::int32_t>{engine::StringHash("wall_0"), engine::StringHash("hat_0")}));
    // The listeners have been attached since SetUp, so an empty list means that nothing was
    // raised, not that nobody heard it.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(store.GetSaveObject<Kestova::SkinSave>("wall_0")->IsUnlocked()) << "saved under the skin's id";
}

TEST_F(Skins, a_saved_selection_comes_back_and_a_removed_one_falls_back_to_skin_zero) {
    // The entries stand in the opposite order to the databases, with the wall second. It is still
    // found, so a saved skin is matched by its id and not by its position.
    SavedSelection() = {engine::StringHash("hat_gone"), engine::StringHash("wall_2")};
    // Without this record wall_2 would count as not owned, and the walls would fall back to skin
    // zero.
    store.GetSaveObject<Kestova::SkinSave>("wall_2")->SetIsUnlocked(true);  // bought in an earlier run
    StartController();
    EXPECT_EQ(controller->GetSelectedSkin<EnvironmentSkinsDatabase>(), Wall(2));
    EXPECT_EQ(controller->GetSelectedSkin<HatsDatabase>(), hats.GetSkinData(0)) << "the saved hat is no more";
    EXPECT_TRUE(hats.GetSkinData(0)->IsUnlocked());
}

TEST_F(Skins, a_saved_selection_of_a_skin_not_owned_falls_back_to_skin_zero_with_a_warning) {
    // Same saved wall as in the test before, but with no unlock record for it. The hat is valid,
    // so just one of the two selections has to fall back.
    SavedSelection() = {engine::StringHash("wall_2"), engine::StringHash("hat_0")};
    engine::LogCapture log;
    StartController();
    EXPECT_EQ(controller->GetSelectedSkin<EnvironmentSkinsDatabase>(), Wall(0));
    EXPECT_TRUE(Wall(0)->IsUnlocked());
    EXPECT_FALSE(Wall(2)->IsUnlocked()) << "falling back unlocks nothing else";
    // The fallback is written back as well, so the skin that is not owned is gone from the save.
    EXPECT_EQ(SavedSelection(), (std::vector<std::int32_t>{engine::StringHash("wall_0"), engine::StringHash("hat_0")}));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "[Skin Controller] The saved skin 'wall_2' is not unlocked; the "
                                                   "default skin is selected instead"));
    EXPECT_TRUE(events.empty());
}

TEST_F(Skins, unlocking_raises_unlocked_then_selected_and_reselecting_still_saves_and_raises) {
    StartController();
    // The second argument asks for selection along with the unlock; the call by id below passes
    // false and raises one event only.
    controller->UnlockSkin(Wall(1), true);
    EXPECT_EQ(events, (std::vector<std::string>{"unlocked:wall_1", "selected:wall_1"}));
    EXPECT_EQ(SavedSelection().front(), engine::StringHash("wall_1"));
    events.clear();
    controller->UnlockSkin("wall_2", false);
    EXPECT_EQ(events, (std::vector<std::string>{"unlocked:wall_2"}));
    events.clear();
    // Emptying the saved list shows what a selection writes. wall_1 is selected already, yet the
    // list comes back with two entries, so it is rebuilt for both databases and not just for the
    // skin passed in.
    SavedSelection().clear();
    controller->SelectSkin(Wall(1));
    EXPECT_EQ(events, (std::vector<std::string>{"selected:wall_1"}));
    EXPECT_EQ(SavedSelection().size(), 2u);
}

TEST_F(Skins, an_unknown_id_is_not_unlocked_silently_but_asking_if_selected_names_it) {
    StartController();
    engine::LogCapture log;
    // The two questions differ in what they log, so the line count is checked before the second
    // one is asked. Both answer false.
    EXPECT_FALSE(controller->IsSkinUnlocked("wall_9"));
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_FALSE(controller->IsSkinSelected("wall_9"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                        "[Skin Controller] There are no skin with id:'wall_9' in any connected skin databases"));
    // Selecting by an unknown id is harmless to listeners: no event is raised, as there is no skin
    // to pass along.
    controller->SelectSkin("wall_9");
    EXPECT_TRUE(events.empty());
}

TEST_F(Skins, a_database_matches_ids_exactly_and_one_without_skins_gets_no_selection) {
    EXPECT_EQ(walls.GetSkinData(std::string("wall_1")), Wall(1));
    EXPECT_EQ(walls.GetSkinData(std::string("WALL_1")), nullptr);
    // An index past the three skins gives null, just as an unknown id does.
    EXPECT_EQ(walls.GetSkinData(7), nullptr);
    // Emptied before the start, since Init would otherwise choose hat_0. The saved list then holds
    // the wall alone, with no placeholder for the hats.
    hats.skins.clear();
    StartController();
    EXPECT_EQ(controller->GetSelectedSkin<HatsDatabase>(), nullptr);
    EXPECT_EQ(SavedSelection().size(), 1u);
}

// ---- walls -------------------------------------------------------------------------

class Walls : public Skins {
protected:
    Kestova::Rolvane::WallsBehaviour* wallsBehaviour = nullptr;
    engine::MeshRenderer* wall = nullptr;

    // Order matters here: the wall and its behaviour are wired up, then the controller starts and
    // has a selection, and only then does the static Init have a skin to show.
    void SetUp() override {
        Skins::SetUp();
        engine::SceneObject* room = world.CreateObject("Room");
        wall = world.CreateObject("Wall", &room->transform())->AddComponent<engine::MeshRenderer>();
        wallsBehaviour = room->AddComponent<Kestova::Rolvane::WallsBehaviour>();
        wallsBehaviour->wallRenderers.emplace_back(wall);
        StartController();
        Kestova::Rolvane::WallsBehaviour::Init();
    }
};

TEST_F(Walls, show_the_selected_skin_at_start_and_follow_selections_of_wall_skins_only) {
    EXPECT_EQ(wall->sharedMaterial(), &materials[0]);
    // Init is not called again, so the new material can only have come through the selection
    // event.
    controller->UnlockSkin(Wall(2), true);
    EXPECT_EQ(wall->sharedMaterial(), &materials[2]);
    // Hats raise the same static SkinSelected event as walls, so the behaviour has to tell the two
    // kinds apart itself.
    controller->SelectSkin(hats.GetSkinData(0));
    EXPECT_EQ(wall->sharedMaterial(), &materials[2]);
}

TEST_F(Walls, while_disabled_ignore_selections_until_the_next_init) {
    // The selection made while disabled is not lost, because the controller holds it. After
    // enabling, Init asks for it and the wall goes from materials[0] to materials[1].
    wallsBehaviour->SetEnabled(false);
    controller->SelectSkin(Wall(1));
    EXPECT_EQ(wall->sharedMaterial(), &materials[0]);
    wallsBehaviour->SetEnabled(true);
    Kestova::Rolvane::WallsBehaviour::Init();
    EXPECT_EQ(wall->sharedMaterial(), &materials[1]);
}

// ---- store -------------------------------------------------------------------------

class Store : public Skins {
protected:
    SkinStoreDatabase catalogue;
    SkinStoreController* storeController = nullptr;

    static TabData Tab(const char* id, SkinTab type) {
        TabData tab;
        tab.uniqueId = id;
        tab.type = type;
        return tab;
    }
    // tab is an index into catalogue.tabs, and skin is the id of a skin in a connected database.
    static SkinStoreProductData Product(const char* id, int tab, const char* skin, int cost) {
        SkinStoreProductData product;
        product.uniqueId = id;
        product.tabId = tab;
        product.skinId = skin;
        product.cost = cost;
        return product;
    }
    void SetUp() override {
        Skins::SetUp();
        // Two tabs of one kind, needed for the test that only the first of them unlocks its first
        // product.
        catalogue.tabs = {Tab("walls", SkinTab::Tab_01), Tab("more_walls", SkinTab::Tab_01)};
        catalogue.products = {Product("p0", 0, "wall_0", 0), Product("p1", 0, "wall_1", 100),
                              Product("p2", 1, "wall_2", 50)};
        // Error messages about broken products begin with this name.
        catalogue.SetAssetName("skins/test_store");
    }
    // The skins controller comes first because the store's Init works on it. The events cleared at
    // the end include the unlock that the store raises for its first product. Changes to the
    // catalogue that Init should check must be made before this call.
    void StartStore() {
        StartController();
        storeController = controller->object().AddComponent<SkinStoreController>();
        storeController->database = &catalogue;
        storeController->Init(controller);
        events.clear();
    }
    // index counts the products kept in that tab, not those in the catalogue: Container(1, 0) is
    // p2, the third product. Neither index is checked, so the product must exist.
    const SkinStoreProductContainer* Container(int tab, int index) {
        return &storeController->GetProducts(&catalogue.tabs[static_cast<std::size_t>(tab)])[static_cast<std::size_t>(index)];
    }
    int Coins() const { return CurrenciesController::Get(CurrencyType::Coins); }
};

struct BuyCase {
    int coins;
    bool bought;
    int coinsAfter;
};

// Store already derives from ::testing::Test, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class StoreBuying : public Store, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(StoreBuying, a_hundred_coin_skin_is_bought_with_a_hundred_coins_and_not_with_ninety_nine) {
    StartStore();
    CurrenciesController::Set(CurrencyType::Coins, GetParam().coins);
    std::vector<int> coinChanges;
    // Coin changes go into the same list as the skin events, which lets one comparison check the
    // order of paying and unlocking.
    Kestova::CurrencyCallback listener = [&](Kestova::Currency&, int difference) {
        coinChanges.push_back(difference);
        events.push_back("coins");
    };
    CurrenciesController::SubscribeGlobalCallback(listener);
    // Container(0, 1) is p1, which sells wall_1 for 100. The first flag asks to select the skin
    // after buying, the second to give it for free.
    EXPECT_EQ(storeController->BuyProduct(Container(0, 1), true, false), GetParam().bought);
    CurrenciesController::UnsubscribeGlobalCallback(listener);
    EXPECT_EQ(Coins(), GetParam().coinsAfter);
    EXPECT_EQ(Wall(1)->IsUnlocked(), GetParam().bought);
    if (GetParam().bought) {
        // The coins are taken first, so listeners to the unlock already see the reduced amount.
        EXPECT_EQ(events, (std::vector<std::string>{"coins", "unlocked:wall_1", "selected:wall_1"}));
        EXPECT_EQ(coinChanges, std::vector<int>{-100});
        EXPECT_EQ(storeController->GetSelectedProductContainer(), Container(0, 1));
    } else {
        // A refused purchase is silent: not even a coin notice with a difference of 0 is sent.
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(controller->GetSelectedSkin<EnvironmentSkinsDatabase>(), Wall(0));
    }
}

// The price itself is enough: 100 leaves 0. With 99 nothing is taken, and 250 leaves 150.
INSTANTIATE_TEST_SUITE_P(Coins, StoreBuying,
                         ::testing::Values(BuyCase{100, true, 0}, BuyCase{99, false, 99}, BuyCase{250, true, 150}));

TEST_F(Store, an_unlocked_product_is_selected_for_nothing_and_a_free_one_costs_nothing_whatever_its_kind) {
    StartStore();
    CurrenciesController::Set(CurrencyType::Coins, 500);
    // Unlocked without the store and without selecting, so the purchase below meets a skin that is
    // owned but not in use.
    controller->UnlockSkin(Wall(1), false);
    events.clear();
    EXPECT_TRUE(storeController->BuyProduct(Container(0, 1), false, false));
    EXPECT_EQ(events, (std::vector<std::string>{"selected:wall_1"})) << "the select flag is not asked";
    EXPECT_EQ(Coins(), 500);

    // Changed after the store has started. The 500 coins would cover the price of 50, so the
    // refusal shows that the container sees the new kind and that coins cannot replace the videos.
    catalogue.products[2].purchaseType = SkinStoreProductData::PurchaseType::RewardedVideo;
    EXPECT_FALSE(storeController->BuyProduct(Container(1, 0), true, false)) << "nothing advances video counts";
    EXPECT_TRUE(storeController->BuyProduct(Container(1, 0), true, true));
    EXPECT_TRUE(Wall(2)->IsUnlocked());
    EXPECT_EQ(controller->GetSelectedSkin<EnvironmentSkinsDatabase>(), Wall(2));
    EXPECT_EQ(Coins(), 500);
}

TEST_F(Store, only_the_first_tab_of_a_kind_unlocks_its_first_product_at_start) {
    // Repeats the steps of StartStore but clears the events before the store's Init instead of
    // after it, so that what Init raises can be checked. The controller has already unlocked
    // wall_0 without an event, and the store still announces it.
    StartController();
    events.clear();
    storeController = controller->object().AddComponent<SkinStoreController>();
    storeController->database = &catalogue;
    storeController->Init(controller);
    EXPECT_EQ(events, (std::vector<std::string>{"unlocked:wall_0"})) << "the second Tab_01 tab's first product stays";
    EXPECT_FALSE(Wall(2)->IsUnlocked());
    EXPECT_EQ(storeController->SelectedTabData(), &catalogue.tabs[0]);
}

TEST_F(Store, products_keep_their_records_under_the_prefixed_id_and_preview_with_their_picture) {
    StartStore();
    // The prefix keeps this record apart from the skin's own, which is saved under the bare skin
    // id.
    EXPECT_EQ(catalogue.products[1].SaveKey(), "Skin Store Product :p1");
    catalogue.products[1].SetRewardedVideoWatchedAmount(2);
    EXPECT_EQ(store.GetSaveObject<SkinStoreProductData::SkinSave>("Skin Store Product :p1")->rewardedVideoWatchedAmount,
              2);
    engine::Texture picture;
    catalogue.products[1].openedSprite = &picture;
    EXPECT_EQ(catalogue.products[1].Preview2DSprite(), &picture);
}

TEST_F(Store, broken_products_are_left_out_with_the_file_and_json_path) {
    // SetUp made three products, so this one is products[3]; its tab 5 lies outside the two tabs.
    // The next one has a valid tab but a skin that no database knows. Both are added before
    // StartStore, because the store's start reports them.
    catalogue.products.push_back(Product("p_far", 5, "wall_1", 10));
    catalogue.products.push_back(Product("p_ghost", 0, "wall_gone", 10));
    engine::LogCapture log;
    StartStore();
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Error, "skins/test_store: products[3].tabId is 5"));
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Error, "product 'p_ghost' sells the skin 'wall_gone'"));
    // p0 and p1 remain; p_ghost was meant for this tab and is missing from it.
    EXPECT_EQ(storeController->GetProducts(&catalogue.tabs[0]).size(), 2u);
}

TEST_F(Store, a_negative_price_is_refused_instead_of_paying_the_player) {
    catalogue.products[1].cost = -50;
    StartStore();
    // The capture begins after the store has started, so the error found below comes from the
    // purchase. The player has 0 coins, which is more than -50, so a check of the balance alone
    // would let the purchase through, and taking -50 would add 50.
    engine::LogCapture log;
    EXPECT_FALSE(storeController->BuyProduct(Container(0, 1), true, false));
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(Wall(1)->IsUnlocked());
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Error, "product 'p1' costs -50"));
}

TEST_F(Store, an_empty_catalogue_has_no_tab_and_sells_nothing) {
    catalogue.tabs.clear();
    catalogue.products.clear();
    StartStore();
    EXPECT_EQ(storeController->SelectedTabData(), nullptr);
    EXPECT_EQ(storeController->GetSelectedProductContainer(), nullptr);
    // Without tabs there is no tab or container to pass, so null has to be accepted by both calls:
    // an empty list from one, false from the other.
    EXPECT_TRUE(storeController->GetProducts(nullptr).empty());
    EXPECT_FALSE(storeController->BuyProduct(nullptr, true, false));
}

// ---- offers ------------------------------------------------------------------------

class Offers : public Store {
protected:
    // These three point at the offer made last; a second MakeOffer replaces them and leaves the
    // earlier object in the world.
    engine::SceneObject* offer = nullptr;
    Kestova::UICurrencyButton* button = nullptr;
    Kestova::CurrencyRewardsHolder* holder = nullptr;

    // An inactive offer: its set-up runs on its first frame once activated.
    void MakeOffer(const char* rewardId, int price, bool disableAfterPurchase) {
        offer = world.CreateObject(rewardId);
        // Staying inactive gives the test time to add rewards and fill in their fields before the
        // set-up reads them.
        offer->SetActive(false);
        button = offer->AddComponent<Kestova::UICurrencyButton>();
        holder = offer->AddComponent<Kestova::CurrencyRewardsHolder>();
        holder->rewardID = rewardId;
        holder->price.amount = price;
        holder->currencyButton = button;
        holder->disableAfterPurchase = disableAfterPurchase;
    }
    void Frame() { world.Tick(1.0f / 60.0f); }
};

TEST_F(Offers, a_skin_offer_hides_at_start_when_its_skin_is_unlocked_and_the_moment_it_is_unlocked_elsewhere) {
    StartController();
    // Hiding after a purchase is switched off, so if the offer disappears it is the skin reward
    // that did it.
    MakeOffer("tartan", 40, false);
    auto* reward = offer->AddComponent<Kestova::SkinReward>();
    reward->skinID = "wall_1";
    reward->disableIfSkinIsUnlocked = true;
    offer->SetActive(true);
    Frame();
    EXPECT_TRUE(offer->activeSelf());
    // No frame passes between this call and the check, so the offer is hidden from within the
    // unlock itself.
    controller->UnlockSkin("wall_1", false);
    EXPECT_FALSE(offer->activeSelf()) << "unlocked elsewhere";

    // A new offer for the same skin, which is unlocked by now. Here no event will come, so the
    // set-up on the first frame must notice it.
    MakeOffer("tartan_again", 40, false);
    reward = offer->AddComponent<Kestova::SkinReward>();
    reward->skinID = "wall_1";
    reward->disableIfSkinIsUnlocked = true;
    offer->SetActive(true);
    Frame();
    EXPECT_FALSE(offer->activeSelf()) << "already unlocked at start";
}

TEST_F(Offers, buying_pays_applies_every_reward_and_a_one_time_offer_stays_hidden_in_the_next_run) {
    StartController();
    CurrenciesController::Set(CurrencyType::Coins, 30);
    MakeOffer("starter", 40, true);
    auto* skin = offer->AddComponent<Kestova::SkinReward>();
    skin->skinID = "wall_2";
    auto* coins = offer->AddComponent<Kestova::CurrencyReward>();
    coins->currencies.resize(2);
    coins->currencies[0].amount = 5;
    coins->currencies[1].amount = 7;
    coins->currencies[1].textFormating = "";
    offer->SetActive(true);
    Frame();
    EXPECT_EQ(Kestova::CurrencyReward::AmountText(coins->currencies[0]), "x5");
    EXPECT_EQ(Kestova::CurrencyReward::AmountText(coins->currencies[1]), "7") << "empty format: just the number";

    button->OnButtonClicked();  // 30 coins: not enough
    EXPECT_EQ(Coins(), 30);
    EXPECT_FALSE(Wall(2)->IsUnlocked());
    EXPECT_FALSE(holder->Claimed());

    // 45 minus the price of 40 leaves 5, then the two coin lines add 5 and 7, which makes 17.
    CurrenciesController::Set(CurrencyType::Coins, 45);
    std::vector<int> changes;
    Kestova::CurrencyCallback listener = [&](Kestova::Currency&, int d) { changes.push_back(d); };
    CurrenciesController::SubscribeGlobalCallback(listener);
    button->OnButtonClicked();
    CurrenciesController::UnsubscribeGlobalCallback(listener);
    EXPECT_EQ(changes, (std::vector<int>{-40, 5, 7})) << "the price, then one notice per coin line";
    EXPECT_EQ(Coins(), 17);
    // The skin reward selects the skin as well as unlocking it.
    EXPECT_EQ(controller->GetSelectedSkin<EnvironmentSkinsDatabase>(), Wall(2));
    EXPECT_FALSE(offer->activeSelf());
    // The claim is saved under this prefix and the rewardID, so the id must stay the same between
    // runs.
    EXPECT_TRUE(store.GetSaveObject<Kestova::SimpleBoolSave>("CurrencyProduct_starter")->Value());
    EXPECT_FALSE(store.saveRequired()) << "a purchase is written at once";

    // A fresh object with the same id on the same store. It has no rewards at all, so only the
    // saved claim can hide it.
    MakeOffer("starter", 40, true);  // the next run
    offer->SetActive(true);
    Frame();
    EXPECT_FALSE(offer->activeSelf());
}

TEST_F(Offers, a_negative_price_is_refused_instead_of_paying_the_player) {
    StartController();
    CurrenciesController::Set(CurrencyType::Coins, 30);
    // Hiding after purchase is switched on, so a purchase that went through would show in the
    // claim, in the saved record and in the hidden offer as well as in the coins.
    MakeOffer("free_money", -50, true);
    auto* coins = offer->AddComponent<Kestova::CurrencyReward>();
    coins->currencies.resize(1);
    coins->currencies[0].amount = 5;
    offer->SetActive(true);
    Frame();
    button->OnButtonClicked();
    EXPECT_EQ(Coins(), 30) << "neither the price nor the reward";
    EXPECT_FALSE(holder->Claimed());
    EXPECT_TRUE(offer->activeSelf());
    EXPECT_FALSE(store.GetSaveObject<Kestova::SimpleBoolSave>("CurrencyProduct_free_money")->Value());
}

}  // namespace
