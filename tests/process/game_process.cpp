/*
 * Builds the command lines for headless runs and turns what a run leaves behind, its save text and
 * its output, into values a test can compare. ReadProgress reports a bad save through `problem`
 * and the two flags, so a caller checks `complete` before using the level or coins.
 */
#include "game_process.h"

#include <sstream>

#include <nlohmann/json.hpp>

namespace game_process {

namespace fs = std::filesystem;

fs::path Script(const std::string& name) { return fs::path(KESTOVA_SOURCE_DIR) / "tests/process/scripts" / name; }

SavedProgress ReadProgress(const std::string& saveFileText) {
    using nlohmann::json;
    SavedProgress p;
    // With exceptions off, broken or empty text gives a discarded value, which is no object and so
    // ends as "not a save file".
    json root = json::parse(saveFileText, nullptr, false);
    if (!root.is_object() || root.value("version", 0) != 1 || !root.contains("records") ||
        !root["records"].is_object()) {
        p.problem = "not a save file";
        return p;
    }
    p.readable = true;
    const json& records = root["records"];
    // Gives null for a missing record or field. The pointer refers into `root` and is valid only
    // while that lives. The contains check must come first, as indexing a const json with an
    // absent key is undefined.
    auto field = [&](const char* record, const char* name) -> const json* {
        auto r = records.find(record);
        if (r == records.end() || !r->is_object() || !r->contains("fields") || !(*r)["fields"].contains(name))
            return nullptr;
        return &(*r)["fields"][name];
    };
    const json* level = field("level_number", "value");
    const json* coins = field("currency:0", "amount");
    const json* music = field("audio", "music");
    const json* sound = field("audio", "sound");
    if (!level || !level->is_number_integer() || !coins || !coins->is_number_integer() || !music ||
        !music->is_number() || !sound || !sound->is_number()) {
        p.problem = "a record or field is missing: " + records.dump();
        return p;
    }
    // Coins of an attempt that never finished are taken back at the next start: they are not kept yet.
    const json* attempt = field("level_attempt_coins", "value");
    // The reward of a finished level whose coins had not landed is paid at the next start: it is kept.
    const json* owed = field("level_reward_owed", "value");
    // Both fields are optional: absent counts as zero, but one that is present must be an integer.
    if ((attempt && !attempt->is_number_integer()) || (owed && !owed->is_number_integer())) {
        p.problem = "the attempt's coins or the owed reward are not a number: " + records.dump();
        return p;
    }
    p.complete = true;
    p.level = level->get<int>();
    // With 120 coins saved, 20 of them from an unfinished attempt, and 25 owed, the result is 120
    // - 20 + 25 = 125.
    p.coins = coins->get<int>() - (attempt ? attempt->get<int>() : 0) + (owed ? owed->get<int>() : 0);
    return p;
}

std::vector<std::string> SaveProblems(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    // A line counts only if it starts with the severity; "[Save]" may stand anywhere in it.
    for (std::string line; std::getline(in, line);)
        if ((line.rfind("warning: ", 0) == 0 || line.rfind("error: ", 0) == 0) && line.find("[Save]") != std::string::npos)
            lines.push_back(line);
    return lines;
}

std::vector<std::string> HeadlessArgs(const fs::path& saveDir, const fs::path& script, std::vector<std::string> extra) {
    std::vector<std::string> args{"--headless", "--save-dir", saveDir.string()};
    // An empty path means a run without a script, as for a start that is limited by --frames in
    // `extra`.
    if (!script.empty()) {
        args.push_back("--script");
        args.push_back(script.string());
    }
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

}  // namespace game_process
