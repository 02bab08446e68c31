// The save file: open it as the game does, ask for the game's records, save,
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
#include "game/core/simple_int_save.h"
#include "game/economy/currency.h"
#include "game/flow/game_controller.h"

using namespace fuzz_support;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The records the game asks for at start-up, as JSON of their fields.
std::vector<json> GameRecords(engine::SaveStore& store) {
    std::vector<json> out;
    auto add = [&out](auto* record) { out.push_back(record ? engine::WriteFields(*record) : json()); };
    add(store.GetSaveObject<Kestova::SimpleIntSave>(Kestova::GameController::LEVEL_NUMBER_HASH));
    for (int currency = 0; currency < 2; ++currency)
        add(store.GetSaveObject<Kestova::Currency::Save>("currency:" + std::to_string(currency)));
    add(store.GetSaveObject<engine::AudioSave>(engine::AudioController::kSaveKey));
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
