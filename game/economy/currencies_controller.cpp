/*
 * Links currency types to entries of a shared, const database and routes amount changes through
 * one path. Init binds each entry to its saved record and fills a map from type to list index;
 * GetCurrency resolves a type through that map. Set, Add and Substract all end in Change, which
 * stores the clamped amount, raises the save flag and then notifies. Until Init has succeeded,
 * lookups log an error and return null, reads give 0 and changes do nothing.
 */
#include "game/economy/currencies_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <string>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace Kestova {

const CurrenciesDatabase* CurrenciesController::database = nullptr;
std::map<CurrencyType, int> CurrenciesController::currenciesLink;
bool CurrenciesController::isInitialized = false;

namespace {
const char* TypeName(CurrencyType type) {
    for (const auto& [value, name] : engine::EnumNames<CurrencyType>::values)
        if (value == type) return name;
    return "?";
}
}  // namespace

void Currency::Save::Reflect(engine::Fields& f) {
    // Starts from the current amount, so a field that f leaves untouched keeps its value. A value
    // of 3000000000 ends up as 2147483647 with a warning.
    std::int64_t wide = amount;
    f("amount", wide);
    const int clamped = CurrenciesHelper::Sum(0, wide);
    if (clamped != wide)
        engine::LogWarning(engine::Format("[Currency Syste]: Saved amount {0} is out of range; it is kept as {1}.",
                                          wide, clamped));
    amount = clamped;
}

void Currency::Reflect(engine::Fields& f) {
    f("currencyType", currencyType)("defaultAmount", defaultAmount)("icon", icon)("data", data)(
        "floatingCloud", floatingCloud);
}

std::string Currency::AmountFormatted() const { return CurrenciesHelper::Format(Amount()); }

void Currency::InvokeChangeEvent(int difference) const {
    // Listeners take a non-const Currency&, while entries are reached through a const database,
    // hence the cast.
    if (OnCurrencyChanged.Count() > 0) OnCurrencyChanged.Invoke(const_cast<Currency&>(*this), difference);
}

void CurrenciesController::Init(const CurrenciesDatabase* currenciesDatabase) {
    if (isInitialized) return;
    // Returns with isInitialized still false, so a later call with a database can succeed.
    if (!currenciesDatabase) {
        engine::LogError("[Currency Syste]: No currencies database is linked.");
        return;
    }
    currenciesDatabase->Init();
    database = currenciesDatabase;
    currenciesLink.clear();
    const auto& list = database->currencies;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Currency& currency = list[i];
        if (currenciesLink.count(currency.currencyType)) {
            engine::LogError(engine::Format("[Currency Syste]: Currency with type {0} added to database twice!",
                                            TypeName(currency.currencyType)));
        } else {
            // An index into the database's list. For a type listed twice the first entry stays
            // linked, so lookups by type never reach the second.
            currenciesLink[currency.currencyType] = static_cast<int>(i);
        }
        auto* save = GetSave<Currency::Save>("currency:" + std::to_string(static_cast<int>(currency.currencyType)));
        // Only the -1 of a fresh record takes the default; a saved 0 stays 0, so a player who
        // spent everything is not topped up again.
        if (save && save->amount == -1) save->amount = currency.defaultAmount;
        // Save may be null when the key holds another kind of record; the entry then reads as 0
        // and ignores writes.
        currency.SetSave(save);
    }
    isInitialized = true;
}

const std::vector<Currency>& CurrenciesController::Currencies() {
    // Gives callers a valid empty list to loop over before Init, so they need no null check.
    static const std::vector<Currency> none;
    return database ? database->currencies : none;
}

const Currency* CurrenciesController::GetCurrency(CurrencyType currencyType) {
    auto it = currenciesLink.find(currencyType);
    if (!isInitialized || it == currenciesLink.end()) {
        // Calling before start-up or with an unknown kind would otherwise crash.
        engine::LogError(engine::Format("[Currency Syste]: Currency with type {0} is not initialized!",
                                        TypeName(currencyType)));
        return nullptr;
    }
    // Points into the database's own vector, so it holds only while that list is neither resized
    // nor destroyed.
    return &database->currencies[static_cast<std::size_t>(it->second)];
}

bool CurrenciesController::HasAmount(CurrencyType currencyType, int amount) { return Get(currencyType) >= amount; }

int CurrenciesController::Get(CurrencyType currencyType) {
    const Currency* currency = GetCurrency(currencyType);
    // An unknown type reads as 0, so HasAmount is still true for it when asked for 0 or less.
    return currency ? currency->Amount() : 0;
}

// A relative change is added to the current amount; otherwise the sum starts from 0, which makes
// it a plain set. The amount is stored before the event so that listeners read the new value. They
// are told the requested change, not the part left after clamping.
void CurrenciesController::Change(CurrencyType currencyType, std::int64_t amount, bool relative) {
    const Currency* currency = GetCurrency(currencyType);
    if (!currency) return;
    currency->SetAmount(CurrenciesHelper::Sum(relative ? currency->Amount() : 0, amount));
    MarkSaveRequired();
    currency->InvokeChangeEvent(relative ? CurrenciesHelper::Sum(0, amount) : 0);
}

void CurrenciesController::Set(CurrencyType currencyType, int amount) { Change(currencyType, amount, false); }

void CurrenciesController::Add(CurrencyType currencyType, int amount) { Change(currencyType, amount, true); }

void CurrenciesController::Substract(CurrencyType currencyType, int amount) {
    // Widened before negating, because the lowest int has no positive counterpart in 32 bits.
    Change(currencyType, -std::int64_t{amount}, true);
}

void CurrenciesController::SubscribeGlobalCallback(const CurrencyCallback& currencyChange) {
    for (const auto& currency : Currencies()) currency.OnCurrencyChanged.Add(currencyChange);
}

void CurrenciesController::UnsubscribeGlobalCallback(const CurrencyCallback& currencyChange) {
    for (const auto& currency : Currencies()) currency.OnCurrencyChanged.Remove(currencyChange);
}

// The entries belong to a shared asset and would carry old listeners and record pointers into the
// next Init, so they are unbound first. This must precede clearing database, since Currencies()
// reads it and would then return the empty list.
void CurrenciesController::ResetForTests() {
    for (const auto& currency : Currencies()) {
        currency.OnCurrencyChanged.Clear();
        currency.SetSave(nullptr);
    }
    database = nullptr;
    currenciesLink.clear();
    isInitialized = false;
}

int CurrenciesHelper::Sum(int amount, std::int64_t change) {
    // The change is first held to what can carry an amount across its whole range, so the sum cannot overflow.
    const std::int64_t low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
    // The limits are plus and minus 4294967295, just enough to go from the lowest int to the
    // highest. A sum of 2147483600 and 100 is then held to 2147483647.
    const std::int64_t bounded = std::clamp<std::int64_t>(change, low - high, high - low);
    return static_cast<int>(std::clamp<std::int64_t>(amount + bounded, low, high));
}

std::string CurrenciesHelper::GetDigits(int index) { return index >= 0 && index < 6 ? DIGITS[index] : ""; }

// Divides by 1000 until the value is below 1000 and keeps about three digits: 1500 gives "1.5K",
// 12500 "12.5K", 123456 "123K". Values under 1000, negative ones included, are printed whole.
std::string CurrenciesHelper::Format(int value) {
    if (value < 1000) return std::to_string(value);
    float v = static_cast<float>(value);
    int n = 0;
    do {
        v /= 1000.0f;
        ++n;
    } while (v >= 1000.0f);
    char buffer[32];
    std::string text;
    if (v >= 100.0f) {
        // Floored because "%.0f" rounds: 999999 becomes 999.999 and would otherwise print as
        // "1000K" instead of "999K".
        std::snprintf(buffer, sizeof buffer, "%.0f", std::floor(v));
        text = buffer;
    } else if (v >= 10.0f) {
        std::snprintf(buffer, sizeof buffer, "%.1f", v);
        text = buffer;
        // A last 0 here means the text ends in ".0", so the point goes with it: "12.0" becomes
        // "12".
        if (text.back() == '0') text.resize(text.size() - 2);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.2f", v);
        text = buffer;
        // Zeros are dropped one at a time: "1.50" becomes "1.5", while "2.00" becomes "2.0" and
        // then loses ".0" to leave "2".
        if (text.back() == '0') {
            text.pop_back();
            if (text.back() == '0') text.resize(text.size() - 2);
        }
    }
    return text + GetDigits(n);
}

}  // namespace Kestova
