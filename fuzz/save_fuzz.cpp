// The save file: open it as the game does, ask for every record the game reads (progress, coins, the
// owed reward, skins and their choice, store products, offers, settings, haptics, hints), save,
// reopen and compare. A record the game read must come back with the same
// fields, every record of a readable file must still be in the written one,
// and saving the reopened store must write the same bytes.
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_controller.h"
#include "engine/core/log.h"
#include "engine/data/json_fields_internal.h"
#include "engine/save/save_store.h"
#include "fuzz/fuzz_support.h"
#include "game/core/haptic.h"
#include "game/core/haptic_types.h"
#include "game/core/simple_bool_save.h"
#include "game/core/simple_int_save.h"
#include "game/economy/currency.h"
#include "game/economy/rewards.h"
#include "game/economy/skin_data.h"
#include "game/economy/skin_store_database.h"
#include "game/economy/skins_controller.h"
#include "game/flow/game_controller.h"
#include "game/ui/onboarding.h"
#include "game/ui/ui_complete.h"

using namespace fuzz_support;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Every value of `key` anywhere in an authored file (skin, product and offer ids).
void CollectIds(const json& node, const char* key, std::vector<std::string>& out) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (it.key() == key && it->is_string()) out.push_back(it->get<std::string>());
            CollectIds(*it, key, out);
        }
    } else if (node.is_array()) {
        for (const json& e : node) CollectIds(e, key, out);
    }
}

struct AuthoredIds {
    std::vector<std::string> skins, products, offers;
};

const AuthoredIds& Ids() {
    static const AuthoredIds ids = [] {
        AuthoredIds found;
        auto read = [](const char* file) {
            return json::parse(ReadFile(fs::path(KESTOVA_SOURCE_DIR) / "assets" / file), nullptr, false);
        };
        CollectIds(read("skins/environment_skins.json"), "id", found.skins);
        CollectIds(read("skins/store.json"), "uniqueId", found.products);
        CollectIds(read("ui/skin_store.json"), "rewardID", found.offers);
        Check(!found.skins.empty() && !found.products.empty() && !found.offers.empty(),
              "the authored skin, product and offer ids are found");
        return found;
    }();
    return ids;
}

// Every record the game reads, under the keys it reads them by, as JSON of their fields.
std::vector<json> GameRecords(engine::SaveStore& store) {
    using namespace Kestova;
    std::vector<json> out;
    auto add = [&out](auto* record) { out.push_back(record ? engine::WriteFields(*record) : json()); };
    add(store.GetSaveObject<SimpleIntSave>(GameController::LEVEL_NUMBER_HASH));
    add(store.GetSaveObject<SimpleIntSave>(GameController::ATTEMPT_COINS_HASH));
    add(store.GetSaveObject<SimpleIntSave>(GameController::OWED_REWARD_HASH));
    add(store.GetSaveObject<SimpleBoolSave>(UIComplete::ALL_LEVELS_DONE_KEY));
    for (int currency = 0; currency < 2; ++currency)
        add(store.GetSaveObject<Currency::Save>("currency:" + std::to_string(currency)));
    add(store.GetSaveObject<engine::AudioSave>(engine::AudioController::kSaveKey));
    add(store.GetSaveObject<HapticSave>(Haptic::SAVE_KEY));
    add(store.GetSaveObject<OnboardingSave>(OnboardingController::SAVE_KEY));
    add(store.GetSaveObject<SkinControllerSave>(SkinsController::SAVE_KEY));
    for (const std::string& id : Ids().skins) add(store.GetSaveObject<SkinSave>(id));
    for (const std::string& id : Ids().products)
        add(store.GetSaveObject<SkinStore::SkinStoreProductData::SkinSave>(
            std::string(SkinStore::SkinStoreProductData::SAVE_PREFIX) + id));
    for (const std::string& id : Ids().offers)
        add(store.GetSaveObject<SimpleBoolSave>(std::string(CurrencyRewardsHolder::SAVE_PREFIX) + id));
    return out;
}

// Names of the records in a save file's text; false when it is not one.
bool RecordNames(const std::string& text, std::set<std::string>& names) {
    json root = json::parse(text, nullptr, false);
    if (!root.is_object() || !root.contains("records") || !root["records"].is_object()) return false;
    for (auto it = root["records"].begin(); it != root["records"].end(); ++it) names.insert(it.key());
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartOnce();
    const fs::path dir = ScratchDir() / "save";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const fs::path file = dir / engine::SaveStore::kFileName;
    WriteFile(file, Text(data, size));

    engine::LogCapture quiet;
    std::vector<json> asked;
    {
        engine::SaveStore store(dir);
        bool keptAside = fs::exists(dir / "save.json.corrupt-1");
        asked = GameRecords(store);
        if (!store.Save()) return 0;  // a file it could not read stays untouched
        std::set<std::string> before, after;
        if (!keptAside && RecordNames(std::string(Text(data, size)), before)) {
            Check(RecordNames(ReadFile(file), after), "the written file is a save file");
            for (const std::string& name : before)
                Check(after.count(name) == 1, "record '" + name + "' of the file is still there after saving");
        }
    }
    std::string written = ReadFile(file);
    quiet.Clear();
    engine::SaveStore reopened(dir);
    std::vector<json> again = GameRecords(reopened);
    Check(quiet.Count(engine::LogLevel::Warning) == 0 && quiet.Count(engine::LogLevel::Error) == 0,
          "a file the store wrote opens without a warning:\n" + written);
    Check(again == asked, "the game's records read back as they were saved:\n" + written);
    Check(reopened.Save(), "the written file saves again");
    Check(ReadFile(file) == written, "saving the reopened store writes the same file:\n" + written);
    return 0;
}
