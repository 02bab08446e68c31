#pragma once
// The static store of every currency: amounts persist in saved records under
// "currency:<type number>", and every change raises the save flag and then
// notifies the currency's listeners with the signed difference.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/core/init_module.h"
#include "game/economy/currency.h"

namespace Kestova {

class CurrenciesController {
public:
    // Loads the database's currencies and binds their saved records; runs once.
    static void Init(const CurrenciesDatabase* currenciesDatabase);
    static bool IsInitialized() { return isInitialized; }
    static const std::vector<Currency>& Currencies();

    static bool HasAmount(CurrencyType currencyType, int amount);
    static int Get(CurrencyType currencyType);
    // Null (and an error) for a type the database lacks or before Init.
    static const Currency* GetCurrency(CurrencyType currencyType);
    static void Set(CurrencyType currencyType, int amount);        // notifies with 0
    static void Add(CurrencyType currencyType, int amount);        // notifies with +amount
    static void Substract(CurrencyType currencyType, int amount);  // notifies with -amount
    // Add and Substract saturate: an amount stays within a 32-bit int, and so does the difference told.

    static void SubscribeGlobalCallback(const CurrencyCallback& currencyChange);
    static void UnsubscribeGlobalCallback(const CurrencyCallback& currencyChange);

    // Forgets everything (tests and a fresh start of the game scene).
    static void ResetForTests();

private:
    static void Change(CurrencyType currencyType, std::int64_t amount, bool relative);

    static const CurrenciesDatabase* database;
    static std::map<CurrencyType, int> currenciesLink;
    static bool isInitialized;
};

class CurrenciesHelper {
public:
    static constexpr const char* DIGITS[6] = {"", "K", "M", "B", "T", "Qa"};
    // Short display text of an amount: 1500 gives "1.5K".
    static std::string Format(int value);
    static std::string GetDigits(int index);
    // amount + change, held to the range of an amount (a 32-bit int) instead of overflowing.
    static int Sum(int amount, std::int64_t change);
};

// Start-up module that brings the currencies up.
class CurrencyInitModule : public InitModule {
public:
    const CurrenciesDatabase* currenciesDatabase = nullptr;
    std::string ModuleName() const override { return "Currencies"; }
    void CreateComponent() override { CurrenciesController::Init(currenciesDatabase); }
    void Reflect(engine::Fields& f) override { f("currenciesDatabase", currenciesDatabase); }
};

}  // namespace Kestova
