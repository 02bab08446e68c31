/*
 * Tests how currency amounts are shortened to text and how the static CurrenciesController loads,
 * changes and reports them. Each fixture makes its own SaveStore the main one, hands a database to
 * Init, and afterwards resets the controller, because its state is static and would reach into the
 * next test. A change goes through Add, Set or Substract to the amount and then to the global
 * listeners. A second, table-driven fixture repeats this at the two ends of the int range.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/save/save_store.h"
#include "game/economy/currencies_controller.h"
#include "common/case_names.h"

namespace {

using Kestova::CurrenciesController;
using Kestova::CurrenciesHelper;
using Kestova::Currency;
using Kestova::CurrencyType;

struct FormatCase {
    int value;
    const char* text;
};

class CurrencyFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(CurrencyFormat, gives_the_short_text) { EXPECT_EQ(CurrenciesHelper::Format(GetParam().value), GetParam().text); }

// Shortening keeps up to three digits: 1250 has two decimals, 12345 one (12.3K) and 100500 none
// (100K). Trailing zeros go, so 1500 is 1.5K. 2147483647 rounds up to 2.15B, while 999999 stays at
// 999K and does not become 1000K. Negative amounts are not shortened, as -5000 shows.
INSTANTIATE_TEST_SUITE_P(Table, CurrencyFormat,
                         ::testing::Values(FormatCase{0, "0"}, FormatCase{100, "100"}, FormatCase{999, "999"},
                                           FormatCase{-5, "-5"}, FormatCase{-5000, "-5000"}, FormatCase{1000, "1K"},
                                           FormatCase{1100, "1.1K"}, FormatCase{1250, "1.25K"},
                                           FormatCase{1234, "1.23K"}, FormatCase{1500, "1.5K"},
                                           FormatCase{10000, "10K"}, FormatCase{10500, "10.5K"},
                                           FormatCase{12345, "12.3K"}, FormatCase{100500, "100K"},
                                           FormatCase{999999, "999K"}, FormatCase{1000000, "1M"},
                                           FormatCase{2147483647, "2.15B"}),
                         [](const auto& info) { return kestova_test::CaseName(info.param.value); });

// Index 5 still has a suffix and 6 does not, so these two rows mark the upper end of the suffix
// list; -1 marks the lower.
TEST(CurrencyDigits, out_of_range_indices_are_empty) {
    EXPECT_EQ(CurrenciesHelper::GetDigits(5), "Qa");
    EXPECT_EQ(CurrenciesHelper::GetDigits(6), "");
    EXPECT_EQ(CurrenciesHelper::GetDigits(-1), "");
}

class Currencies : public ::testing::Test {
protected:
    engine::SaveStore store;  // memory only
    Kestova::CurrenciesDatabase database;
    Kestova::CurrenciesDatabase duplicated;  // outlives the controller's use of it
    std::vector<std::pair<CurrencyType, int>> heard;
    // Kept as a member so that the same object can be passed to both subscribe and unsubscribe. It
    // also reads the amount during the call, which is how a test tells that the notice comes after
    // the change.
    Kestova::CurrencyCallback listener = [this](Currency& c, int difference) {
        heard.emplace_back(c.GetCurrencyType(), difference);
        amountWhenHeard = c.Amount();
    };
    int amountWhenHeard = 0;

    void SetUp() override {
        // The main store has to be in place before Init, which loads each amount from a record.
        engine::SaveStore::SetMain(&store);
        // No type is set here; the tests find this entry under CurrencyType::Coins.
        Currency coins;
        coins.defaultAmount = 50;
        database.currencies.push_back(coins);
    }
    void TearDown() override {
        // The controller lets go of the database and the store while both fixture members are
        // still alive.
        CurrenciesController::ResetForTests();
        engine::SaveStore::SetMain(nullptr);
    }
};

TEST_F(Currencies, a_first_run_starts_with_the_default_and_a_saved_zero_stays_zero) {
    CurrenciesController::Init(&database);
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Coins), 50);
    EXPECT_EQ(store.GetSaveObject<Currency::Save>("currency:0")->amount, 50);

    // Stands for a restart: the controller forgets everything, but the record stays in the store.
    // The 0 written into it must then win over the default of 50.
    CurrenciesController::ResetForTests();
    store.GetSaveObject<Currency::Save>("currency:0")->amount = 0;
    CurrenciesController::Init(&database);
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Coins), 0) << "only -1 means never saved";
}

TEST_F(Currencies, changes_write_the_record_raise_the_flag_and_notify_after_the_change) {
    CurrenciesController::Init(&database);
    CurrenciesController::SubscribeGlobalCallback(listener);

    CurrenciesController::Add(CurrencyType::Coins, 5);
    EXPECT_TRUE(store.saveRequired());
    EXPECT_EQ(amountWhenHeard, 55);
    // Going from 55 to 20, Set tells its listeners a difference of 0, not -35. Substract then
    // takes 20 to -10 and tells -30.
    CurrenciesController::Set(CurrencyType::Coins, 20);
    CurrenciesController::Substract(CurrencyType::Coins, 30);
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Coins), -10) << "no clamping";
    using P = std::pair<CurrencyType, int>;
    EXPECT_EQ(heard, (std::vector<P>{{CurrencyType::Coins, 5}, {CurrencyType::Coins, 0}, {CurrencyType::Coins, -30}}));

    CurrenciesController::Set(CurrencyType::Coins, 20);
    EXPECT_TRUE(CurrenciesController::HasAmount(CurrencyType::Coins, 20));
    EXPECT_FALSE(CurrenciesController::HasAmount(CurrencyType::Coins, 21));

    heard.clear();
    CurrenciesController::UnsubscribeGlobalCallback(listener);
    CurrenciesController::Add(CurrencyType::Coins, 1);
    EXPECT_TRUE(heard.empty());
}

TEST_F(Currencies, a_second_init_changes_nothing_and_a_duplicate_type_is_reported) {
    // Both entries are now of type Coins, and only the second has the default 999. The first one
    // must win, which the pointer comparison below checks.
    duplicated = database;
    duplicated.currencies.push_back(database.currencies[0]);
    duplicated.currencies[1].defaultAmount = 999;
    engine::LogCapture log;
    CurrenciesController::Init(&duplicated);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "[Currency Syste]: Currency with type Coins added to database twice!"));
    EXPECT_EQ(CurrenciesController::GetCurrency(CurrencyType::Coins), &duplicated.currencies[0]);

    // Init with another database is ignored, so the controller still points into duplicated. That
    // is why duplicated is a fixture member and not a local, which would be gone before TearDown
    // resets the controller.
    CurrenciesController::Init(&database);
    EXPECT_EQ(CurrenciesController::GetCurrency(CurrencyType::Coins), &duplicated.currencies[0]);
}

TEST_F(Currencies, use_before_start_up_is_logged_instead_of_crashing) {
    engine::LogCapture log;
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Coins), 0);
    CurrenciesController::Add(CurrencyType::Coins, 3);
    // One error for Get and one for Add.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_FALSE(store.saveRequired());
}

TEST_F(Currencies, the_init_module_brings_the_currencies_up) {
    Kestova::CurrencyInitModule module;
    module.currenciesDatabase = &database;
    EXPECT_EQ(module.ModuleName(), "Currencies");
    module.CreateComponent();
    EXPECT_TRUE(CurrenciesController::IsInitialized());
    EXPECT_EQ(CurrenciesController::GetCurrency(CurrencyType::Coins)->AmountFormatted(), "50");
}

}  // namespace

namespace {

// Amounts at the ends of a 32-bit int: a change saturates instead of overflowing, and the difference told
// to listeners is the change asked for, held to the same range.
struct EndCase {
    const char* name;
    int start;
    bool add;  // Add, else Substract
    int amount;
    int after;
    // Can differ from after minus start: adding 1 at the maximum tells 1 although the amount stays
    // where it is.
    int told;
};

class CurrencyAtItsEnds : public ::testing::TestWithParam<EndCase> {
protected:
    engine::SaveStore store;  // memory only
    Kestova::CurrenciesDatabase database;
    void SetUp() override {
        engine::SaveStore::SetMain(&store);
        database.currencies.emplace_back();
        CurrenciesController::Init(&database);
    }
    void TearDown() override {
        CurrenciesController::ResetForTests();
        engine::SaveStore::SetMain(nullptr);
    }
};

TEST_P(CurrencyAtItsEnds, stays_in_range) {
    const EndCase& c = GetParam();
    // Set comes before the subscription, because its own notice of 0 would otherwise land in told.
    CurrenciesController::Set(CurrencyType::Coins, c.start);
    std::vector<int> told;
    Kestova::CurrencyCallback listener = [&](Currency&, int difference) { told.push_back(difference); };
    CurrenciesController::SubscribeGlobalCallback(listener);
    if (c.add)
        CurrenciesController::Add(CurrencyType::Coins, c.amount);
    else
        CurrenciesController::Substract(CurrencyType::Coins, c.amount);
    // The listener refers to the local told, so it must be gone from the static controller before
    // this function returns.
    CurrenciesController::UnsubscribeGlobalCallback(listener);
    EXPECT_EQ(CurrenciesController::Get(CurrencyType::Coins), c.after);
    EXPECT_EQ(told, std::vector<int>{c.told});
}

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// With the lowest int as a price, 0 minus -2147483648 would be 2147483648, one more than an int
// holds, so the amount and the told difference both stop at kMax. In the last row nothing needs
// holding: kMax minus kMax is 0, and -kMax still fits because kMin lies one below it.
INSTANTIATE_TEST_SUITE_P(Table, CurrencyAtItsEnds,
                         ::testing::Values(EndCase{"a_coin_on_the_most", kMax, true, 1, kMax, 1},
                                           EndCase{"the_most_on_the_most", kMax, true, kMax, kMax, kMax},
                                           EndCase{"the_fewest_taken_from_the_fewest", kMin, true, kMin, kMin, kMin},
                                           EndCase{"a_price_from_the_fewest", kMin, false, 1, kMin, -1},
                                           EndCase{"the_fewest_as_a_price", 0, false, kMin, kMax, kMax},
                                           EndCase{"a_price_from_the_most", kMax, false, kMax, 0, -kMax}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
