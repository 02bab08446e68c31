/*
 * Exercises the save store from both sides: the records a caller holds in memory and the save.json
 * left on disk. A typical test opens a store on a SaveTestDir, asks for records by key, changes
 * them through the returned pointers and calls Save, then parses the file or opens another store
 * on the same folder. The store reads the file while it is being constructed, so prepared files
 * and the LogCapture must come before it. Tables of broken, odd or blocked input each drive one
 * parameterised test. Where a call might block or be killed by a signal, it runs in a forked
 * child.
 */
#include "engine/save/save_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>  // to look inside the written file

#include "engine/core/format.h"
#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/save/save_system.h"
#include "save_test_dir.h"

namespace {

using engine::Format;
using engine::LogCapture;
using engine::LogLevel;
using engine::SaveStore;
using nlohmann::json;
using testing_support::SaveTestDir;

// The defaults are not zero or empty, so a test can tell a fresh record (level 1, "scout") from
// one that was merely zeroed.
struct Progress : engine::SaveRecord {
    std::int32_t level = 1;
    std::string rover = "scout";
    std::vector<std::int32_t> stars;
    // These strings are the member names in save.json, and one Reflect serves both reading and
    // writing. Renaming one would cut the tests' hand-written files off from the field.
    void Reflect(engine::Fields& f) override { f("level", level)("rover", rover)("stars", stars); }
};

// Not a SaveRecord: any reflectable type may be stored.
struct Plain {
    // Tests know a Plain that no file has touched by this 7, so the files they write use other
    // counts.
    std::int32_t count = 7;
    void Reflect(engine::Fields& f) { f("count", count); }
};

// Keeps its live value outside the saved field until Flush.
struct Cached : engine::SaveRecord {
    // Not listed in Reflect, so it gets to disk only if Flush copies it into saved before the
    // fields are read.
    std::int32_t live = 0;
    std::int32_t saved = 0;
    void Flush() override { saved = live; }
    void Reflect(engine::Fields& f) override { f("saved", saved); }
};

// Throws when the text is not valid JSON, which fails the calling test; one test relies on that
// with EXPECT_NO_THROW.
json ReadJson(const SaveTestDir& dir) { return json::parse(dir.Read("save.json")); }

TEST(SaveStore, a_name_and_its_hash_reach_the_same_record_for_the_life_of_the_store) {
    // Made without a directory, the store works in memory only, so this test needs no folder.
    SaveStore store;
    Progress* byName = store.GetSaveObject<Progress>("progress");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->level, 1);
    EXPECT_EQ(byName->rover, "scout");
    byName->level = 5;

    // The hash overload must find the record made by name. Comparing pointers, not values, shows
    // that no second object was created, which matters because callers keep these pointers.
    EXPECT_EQ(store.GetSaveObject<Progress>(engine::StringHash("progress")), byName);
    EXPECT_EQ(store.GetSaveObject<Progress>("progress"), byName);
    Progress* other = store.GetSaveObject<Progress>("other");
    EXPECT_NE(other, byName);
    EXPECT_EQ(other->level, 1);

    Plain* plain = store.GetSaveObject<Plain>("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->count, 7);
}

TEST(SaveStore, asking_for_a_key_as_another_kind_is_an_error_and_gives_null) {
    SaveStore store;
    Progress* progress = store.GetSaveObject<Progress>("progress");
    // Opened after the valid request, so the two errors counted below belong to the two refused
    // ones, by name and by hash.
    LogCapture log;
    EXPECT_EQ(store.GetSaveObject<Plain>("progress"), nullptr);
    EXPECT_EQ(store.GetSaveObject<Plain>(engine::StringHash("progress")), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "[Save]"));
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "progress"));
    // A refused request leaves the record in place, with its first type and address.
    EXPECT_EQ(store.GetSaveObject<Progress>("progress"), progress);
}

TEST(SaveStore, records_persist_across_a_reopen_and_flush_runs_before_writing) {
    SaveTestDir dir;
    {
        // The scope ends this store before the next one opens, so whatever the second one knows
        // has come from the file.
        SaveStore store(dir.path());
        Progress* progress = store.GetSaveObject<Progress>("progress");
        progress->level = 12;
        progress->rover = "digger";
        progress->stars = {3, 1, 2};
        // Only live is set. The 41 expected in saved after the reopen can get there only through
        // Flush during Save.
        store.GetSaveObject<Cached>("cached")->live = 41;
        store.GetSaveObject<Plain>(1234)->count = -3;  // known by hash only
        store.MarkSaveRequired();
        EXPECT_TRUE(store.Save());
        // A successful Save lowers the flag, so no automatic save follows for the same changes.
        EXPECT_FALSE(store.saveRequired());
    }
    LogCapture log;
    SaveStore reopened(dir.path());
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    Progress* progress = reopened.GetSaveObject<Progress>(engine::StringHash("progress"));
    EXPECT_EQ(progress->level, 12);
    EXPECT_EQ(progress->rover, "digger");
    EXPECT_EQ(progress->stars, (std::vector<std::int32_t>{3, 1, 2}));
    EXPECT_EQ(reopened.GetSaveObject<Cached>("cached")->saved, 41);
    EXPECT_EQ(reopened.GetSaveObject<Plain>(1234)->count, -3);
}

TEST(SaveStore, the_file_names_records_by_their_string_key_or_else_by_hash) {
    SaveTestDir dir;
    // A signed 32-bit value, so the label built from it below may carry a minus sign after the
    // '#'.
    const std::int32_t hash = engine::StringHash("late_name");
    {
        SaveStore store(dir.path());
        store.GetSaveObject<Plain>("named")->count = 1;
        store.GetSaveObject<Plain>(hash)->count = 2;
        store.Save();
    }
    json first = ReadJson(dir);
    EXPECT_EQ(first["version"], 1);
    EXPECT_EQ(first["records"]["named"]["hash"], engine::StringHash("named"));
    EXPECT_EQ(first["records"]["named"]["fields"]["count"], 1);
    EXPECT_EQ(first["records"]["#" + std::to_string(hash)]["fields"]["count"], 2);

    // Once some run gives the name, the record is written under it.
    {
        SaveStore store(dir.path());
        // The file knows this record only by its '#' label. Asking by name hashes the name, finds
        // the record with count 2 and gives the store the name to write from now on.
        EXPECT_EQ(store.GetSaveObject<Plain>("late_name")->count, 2);
        store.Save();
    }
    json second = ReadJson(dir);
    EXPECT_EQ(second["records"]["late_name"]["fields"]["count"], 2);
    // The old label has to go, or the file would hold the same record twice.
    EXPECT_FALSE(second["records"].contains("#" + std::to_string(hash)));
}

TEST(SaveStore, records_and_fields_no_code_asked_for_survive_a_write_unchanged) {
    SaveTestDir dir;
    // nlohmann turns a brace list into an object when each item is a pair that starts with a
    // string, and into an array otherwise, so "owned" becomes [1, 2, 3]. The "note" member stands
    // beside "fields" to show that unknown members of a record are kept as well.
    const json untouched = {{"hash", engine::StringHash("skins")},
                            {"fields", {{"selected", 3}, {"owned", {1, 2, 3}}}},
                            {"note", "kept as written"}};
    const json file = {
        {"version", 1},
        {"records",
         {{"skins", untouched},
          {"progress", {{"hash", engine::StringHash("progress")}, {"fields", {{"level", 4}, {"future", true}}}}}}}};
    dir.Write("save.json", file.dump());

    SaveStore store(dir.path());
    // Only this record is asked for; "skins" stays without a type for the whole run and has to be
    // written back from what was read.
    Progress* progress = store.GetSaveObject<Progress>("progress");
    EXPECT_EQ(progress->level, 4);
    progress->level = 5;
    ASSERT_TRUE(store.Save());

    json written = ReadJson(dir);
    EXPECT_EQ(written["records"]["skins"], untouched);
    EXPECT_EQ(written["records"]["progress"]["fields"]["level"], 5);
    // Progress does not reflect "future". Dropping it would lose data that another build of the
    // game had stored.
    EXPECT_EQ(written["records"]["progress"]["fields"]["future"], true);
}

TEST(SaveStore, a_missing_file_gives_a_fresh_store_without_warnings) {
    SaveTestDir dir;
    LogCapture log;
    SaveStore store(dir / "not/yet/there");
    EXPECT_TRUE(log.Has(LogLevel::Info, "[Save] No save file, starting fresh"));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(store.GetSaveObject<Progress>("progress")->level, 1);
    // None of the three directory levels existed before the store was made; the caller does not
    // have to create them.
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(std::filesystem::exists(dir / "not/yet/there/save.json"));
}

TEST(SaveStore, a_leftover_temporary_file_is_ignored_and_removed) {
    SaveTestDir dir;
    // This record has no "hash" member: the name alone is enough to find it.
    dir.Write("save.json", R"({"version": 1, "records": {"plain": {"fields": {"count": 9}}}})");
    // Text cut off in the middle, as a write that was stopped would leave it. If the store took it
    // for the save, the count of 9 would be lost.
    dir.Write("save.json.tmp", R"({"version": 1, "rec)");
    LogCapture log;
    SaveStore store(dir.path());
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(store.GetSaveObject<Plain>("plain")->count, 9);
    EXPECT_FALSE(dir.Exists("save.json.tmp"));
}

struct BrokenFile {
    const char* label;
    // Owns its text, because one case is built by Format at run time and a plain pointer to that
    // result would dangle.
    std::string text;
};

class SaveStoreBrokenFile : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(SaveStoreBrokenFile, starts_fresh_warns_and_keeps_the_file_aside) {
    SaveTestDir dir;
    dir.Write("save.json", GetParam().text);
    LogCapture log;
    SaveStore store(dir.path());

    // One warning for the whole file. It has to give the path, so that the player can find the
    // file.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.HasFragment(LogLevel::Warning, "[Save]"));
    EXPECT_TRUE(log.HasFragment(LogLevel::Warning, (dir / "save.json").string()));
    EXPECT_EQ(store.GetSaveObject<Progress>("progress")->level, 1);
    // The out-of-range case does contain a "plain" record; even there the default 7 must come
    // back, as nothing of a broken file is used.
    EXPECT_EQ(store.GetSaveObject<Plain>("plain")->count, 7);
    EXPECT_EQ(dir.Read("save.json.corrupt-1"), GetParam().text);

    // Saving afterwards must write a readable save.json and leave the copy kept aside exactly as
    // it was.
    ASSERT_TRUE(store.Save());
    EXPECT_NO_THROW(ReadJson(dir));
    EXPECT_EQ(dir.Read("save.json.corrupt-1"), GetParam().text);
}

// Each of these spoils the file as a whole. 1e400 is larger than a double can hold, so nlohmann's
// parser rejects the entire text and not just that field. The files with a newer version are valid
// JSON but are put aside all the same, so that a save does not overwrite them.
INSTANTIATE_TEST_SUITE_P(
    Files, SaveStoreBrokenFile,
    ::testing::Values(BrokenFile{"empty", ""}, BrokenFile{"blank", "  \n"}, BrokenFile{"cut_short", R"({"version": 1, "rec)"},
                      BrokenFile{"not_an_object", "[1, 2]"}, BrokenFile{"no_records", R"({"version": 1})"},
                      BrokenFile{"number_out_of_range", R"({"version": 1, "records": {"plain": {"fields": {"count": 1e400}}}})"},
                      BrokenFile{"newer_version", R"({"version": 99, "records": {}})"},
                      // The first version this build does not read.
                      BrokenFile{"next_version", Format(R"({"version": {0}, "records": {}})", SaveStore::kFileVersion + 1)}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SaveStore, a_second_broken_file_does_not_replace_the_first_one_kept_aside) {
    SaveTestDir dir;
    dir.Write("save.json.corrupt-1", "first");
    dir.Write("save.json", "second");
    LogCapture log;
    // The number 1 is taken, so the store has to move on to 2; both files stay readable.
    SaveStore store(dir.path());
    EXPECT_EQ(dir.Read("save.json.corrupt-1"), "first");
    EXPECT_EQ(dir.Read("save.json.corrupt-2"), "second");
}

// One broken record next to good ones: the good ones load, only the broken
// one is left out (and named in one warning), and the file as read is copied
// aside so the player can still recover the broken record by hand.
struct BrokenRecord {
    // The label also becomes part of the test's name, where gtest accepts only letters, digits and
    // underscores.
    const char* label;
    std::string key;     // the broken record's key, named in the warning
    const char* record;  // its JSON
};

// Test names and failure messages show the case by its label.
void PrintTo(const BrokenRecord& c, std::ostream* os) { *os << c.label; }

class SaveStoreBrokenRecord : public ::testing::TestWithParam<BrokenRecord> {};

TEST_P(SaveStoreBrokenRecord, keeps_every_good_record_and_sets_only_the_broken_one_aside) {
    SaveTestDir dir;
    // Format fills the numbered holes and leaves the JSON's own braces alone. The broken record
    // comes first, so stopping at it would lose the two good ones.
    const std::string text = Format(R"({"version": 1, "records": {"{0}": {1},
        "plain": {"hash": {2}, "fields": {"count": 3}},
        "progress": {"fields": {"level": 9, "rover": "digger"}}}})",
                                    GetParam().key, GetParam().record, engine::StringHash("plain"));
    // Makes sure the text parses. Otherwise the case would test a broken file and not a broken
    // record.
    ASSERT_NO_THROW(json::parse(text));
    dir.Write("save.json", text);
    LogCapture log;
    SaveStore store(dir.path());

    EXPECT_EQ(store.GetSaveObject<Plain>("plain")->count, 3);
    EXPECT_EQ(store.GetSaveObject<Progress>("progress")->level, 9);
    EXPECT_EQ(store.GetSaveObject<Progress>("progress")->rover, "digger");
    // An ASSERT, because the next line takes element 0 and needs it to exist.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u) << testing::PrintToString(log.Texts(LogLevel::Warning));
    const std::string warning = log.Texts(LogLevel::Warning)[0];
    EXPECT_NE(warning.find("[Save]"), std::string::npos) << warning;
    EXPECT_NE(warning.find("'" + GetParam().key + "'"), std::string::npos) << warning;
    // Holds for the duplicate case too: there the record to be named is the one under the '#'
    // label, not the good one it collides with.
    EXPECT_EQ(warning.find("'plain'"), std::string::npos) << warning;
    EXPECT_NE(warning.find((dir / "save.json.corrupt-1").string()), std::string::npos) << warning;
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // The copy is the complete text as read, good records included.
    EXPECT_EQ(dir.Read("save.json.corrupt-1"), text);

    store.GetSaveObject<Plain>("plain")->count = 4;
    ASSERT_TRUE(store.Save());
    json written = ReadJson(dir);
    EXPECT_EQ(written["records"]["plain"]["fields"]["count"], 4);
    EXPECT_EQ(written["records"]["progress"]["fields"]["level"], 9);
    // A well-formed record nobody asked for is carried along, but a broken one is not; from here
    // on it exists only in the copy.
    EXPECT_FALSE(written["records"].contains(GetParam().key));
    EXPECT_EQ(dir.Read("save.json.corrupt-1"), text);

    // The broken record is gone from the new file: the next start is quiet.
    log.Clear();
    SaveStore reopened(dir.path());
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(reopened.GetSaveObject<Plain>("plain")->count, 4);
    EXPECT_FALSE(dir.Exists("save.json.corrupt-2"));
}

// "#12x" is not a whole number and has no "hash" to fall back on, so its key cannot be told.
// 9999999999 is beyond the largest 32-bit value, 2147483647, and "#x" gives no number either. The
// last case repeats the key of "plain" with count 8, while the test expects the named record's 3.
INSTANTIATE_TEST_SUITE_P(
    Records, SaveStoreBrokenRecord,
    ::testing::Values(BrokenRecord{"not_an_object", "skins", "5"},
                      BrokenRecord{"fields_not_an_object", "skins", R"({"fields": []})"},
                      BrokenRecord{"fields_a_string", "skins", R"({"fields": "selected=3"})"},
                      BrokenRecord{"hash_label_without_hash", "#12x", R"({"fields": {"count": 1}})"},
                      BrokenRecord{"hash_label_with_a_bad_hash", "#x", R"({"hash": 9999999999, "fields": {}})"},
                      // Names the same record as "plain": the named one is kept.
                      BrokenRecord{"second_record_for_a_key",
                                   "#" + std::to_string(engine::StringHash("plain")), R"({"fields": {"count": 8}})"}),
    [](const auto& info) { return std::string(info.param.label); });

// A record whose stored "hash" disagrees with its key is found under its key,
// with a warning, and written once, with the key's hash.
struct WrongHash {
    const char* label;
    // Either a name or a label such as "#77", which carries the hash itself.
    const char* key;
    const char* hash;  // the stored "hash" member as JSON
};

// gtest finds PrintTo through the namespace of its argument, so it has to stay in the same
// namespace as the struct.
void PrintTo(const WrongHash& c, std::ostream* os) { *os << c.label; }

class SaveStoreWrongHash : public ::testing::TestWithParam<WrongHash> {};

TEST_P(SaveStoreWrongHash, trusts_the_key_warns_and_writes_the_record_once) {
    SaveTestDir dir;
    const std::string key = GetParam().key;
    const std::string text = Format(R"({"version": 1, "records": {"{0}": {"hash": {1}, "fields": {"count": 5}}}})",
                                    key, GetParam().hash);
    dir.Write("save.json", text);
    // The hash the key itself stands for: "#77" gives 77, a name gives its StringHash. The stored
    // number takes no part.
    const std::int32_t hash = key[0] == '#' ? std::stoi(key.substr(1)) : engine::StringHash(key);
    LogCapture log;
    SaveStore store(dir.path());
    // A '#' label has no known name behind it, so such a record is asked for by number.
    Plain* record = key[0] == '#' ? store.GetSaveObject<Plain>(hash) : store.GetSaveObject<Plain>(key);
    EXPECT_EQ(record->count, 5);
    EXPECT_EQ(store.GetSaveObject<Plain>(hash), record);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << testing::PrintToString(log.Texts(LogLevel::Warning));
    EXPECT_TRUE(log.HasFragment(LogLevel::Warning, "[Save] Record '" + key + "'"));
    // Nothing was lost by correcting the hash, so no copy is put aside, unlike for a broken
    // record.
    EXPECT_FALSE(dir.Exists("save.json.corrupt-1"));

    record->count = 6;
    ASSERT_TRUE(store.Save());
    json written = ReadJson(dir);
    // Believing the stored hash could leave two entries, one for each number. There must be one,
    // and the next line checks that it now carries the right hash.
    ASSERT_EQ(written["records"].size(), 1u) << written.dump();
    EXPECT_EQ(written["records"][key]["hash"], hash);
    EXPECT_EQ(written["records"][key]["fields"]["count"], 6);
}

// The stored hashes are a valid but different number, one too large for 32 bits, a text, and one
// that contradicts its label. In the last case the label's 77 wins over the stored 78.
INSTANTIATE_TEST_SUITE_P(
    Hashes, SaveStoreWrongHash,
    ::testing::Values(WrongHash{"name_with_another_hash", "level_number", "5"},
                      WrongHash{"name_with_a_hash_out_of_range", "level_number", "9999999999"},
                      WrongHash{"name_with_a_text_hash", "level_number", R"("five")"},
                      WrongHash{"hash_label_with_another_hash", "#77", "78"}),
    [](const auto& info) { return std::string(info.param.label); });

// save.json must be a plain file. Anything else is reported by its kind, left
// as it is, and never read (reading a FIFO would block until a writer comes).
struct NotAFile {
    const char* label;
    const char* kind;  // as the error names it
    // Gets the full path of save.json and puts something other than a plain file there. A plain
    // function pointer, so the lambdas in the table cannot capture.
    void (*make)(const std::filesystem::path& file);
};

void PrintTo(const NotAFile& c, std::ostream* os) { *os << c.label; }

class SaveStoreNotAFile : public ::testing::TestWithParam<NotAFile> {};

TEST_P(SaveStoreNotAFile, is_reported_left_alone_and_never_blocks_start_up) {
    SaveTestDir dir;
    const std::filesystem::path file = dir / "save.json";
    GetParam().make(file);

    // First in a child: should opening block, the parent kills it and fails.
    std::fflush(nullptr);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child opens the store and leaves with _exit, which skips the exit handlers and stdio
    // flushing it inherited from the test process.
    if (child == 0) {
        LogCapture quiet;
        SaveStore store(dir.path());
        ::_exit(0);
    }
    int status = 0;
    bool finished = false;
    // Asks up to 500 times with 10 ms between, so about five seconds. With WNOHANG waitpid returns
    // 0 while the child runs and its pid once it has ended, which also fills in status.
    for (int waited = 0; waited < 500 && !finished; ++waited) {
        finished = ::waitpid(child, &status, WNOHANG) == child;
        if (!finished) ::usleep(10000);
    }
    // The blocked child is killed and collected first, so that the failing ASSERT below does not
    // leave it behind.
    if (!finished) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ASSERT_TRUE(finished) << "opening the store blocked on " << GetParam().kind;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    LogCapture log;
    // Opened in this process only now that the child has shown it returns.
    SaveStore store(dir.path());
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "[Save]"));
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "'" + file.string() + "' is " + GetParam().kind))
        << testing::PrintToString(log.Texts(LogLevel::Error));
    // The store still hands out working records from memory, so the game can run without its save.
    Progress* progress = store.GetSaveObject<Progress>("progress");
    EXPECT_EQ(progress->level, 1);
    progress->level = 2;
    log.Clear();
    // Save must refuse. Renaming a finished file over a FIFO would succeed and destroy it, which
    // the check for a regular file below would show.
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, GetParam().kind)) << testing::PrintToString(log.Texts(LogLevel::Error));
    EXPECT_FALSE(std::filesystem::is_regular_file(file));
    EXPECT_FALSE(dir.Exists("save.json.corrupt-1"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SaveStoreNotAFile,
    ::testing::Values(NotAFile{"fifo", "a FIFO", [](const std::filesystem::path& file) { ::mkfifo(file.c_str(), 0644); }},
                      NotAFile{"directory", "a directory",
                               [](const std::filesystem::path& file) {
                                   std::filesystem::create_directory(file);
                                   // With an entry inside, the directory cannot be deleted by a
                                   // plain remove.
                                   std::ofstream(file / "keep") << "mine";
                               }}),
    [](const auto& info) { return std::string(info.param.label); });

// A write stopped by the file-size limit fails like any other write: the game
// goes on, the error says why, and the file on disk is the old one.
TEST(SaveStore, a_save_over_the_file_size_limit_fails_cleanly_instead_of_killing_the_game) {
    SaveTestDir dir;
    {
        SaveStore seed(dir.path());
        seed.GetSaveObject<Plain>("plain")->count = 1;
        ASSERT_TRUE(seed.Save());
    }
    const std::string before = dir.Read("save.json");
    std::fflush(nullptr);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The size limit holds for the whole process, so it is set in a child and the parent's own
    // writes stay unaffected.
    if (child == 0) {
        // Room for the old file and 64 bytes more. The 4096 characters set below go far over it,
        // so the write is stopped partway.
        rlimit limit{static_cast<rlim_t>(before.size() + 64), RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        LogCapture log;
        SaveStore store(dir.path());
        store.GetSaveObject<Progress>("progress")->rover = std::string(4096, 'r');
        store.MarkSaveRequired();
        // gtest failures in a child do not reach the parent, so the exit code tells which check
        // failed: 3 the save went through, 4 no error was logged, 5 the flag was lowered although
        // nothing was saved.
        if (store.Save()) ::_exit(3);
        if (!log.HasFragment(LogLevel::Error, "[Save] Save failed")) ::_exit(4);
        if (!store.saveRequired()) ::_exit(5);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Going over the limit raises SIGXFSZ, which ends a process by default. The store must see a
    // failed write instead.
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The old file must be the same byte for byte, and the half-written temporary file must be
    // gone.
    EXPECT_EQ(dir.Read("save.json"), before);
    EXPECT_FALSE(dir.Exists("save.json.tmp"));
}

// A value with no JSON form is not written as null (which would read back as
// a broken field): the field keeps the value saved last, and a warning says so.
struct Tuning : engine::SaveRecord {
    float volume = 0.5f;
    double speed = 1.0;
    glm::vec3 spot{1.0f, 2.0f, 3.0f};
    // The control value: it changes together with the spoiled field and must still be saved.
    std::int32_t count = 0;
    void Reflect(engine::Fields& f) override { f("volume", volume)("speed", speed)("spot", spot)("count", count); }
};

struct NonFinite {
    const char* label;
    const char* field;
    // Puts a NaN or an infinity into the member that field names.
    void (*spoil)(Tuning& t);
};

void PrintTo(const NonFinite& c, std::ostream* os) { *os << c.label; }

class SaveStoreNonFinite : public ::testing::TestWithParam<NonFinite> {};

TEST_P(SaveStoreNonFinite, is_never_written_and_the_field_keeps_its_saved_value) {
    SaveTestDir dir;
    SaveStore store(dir.path());
    Tuning* tuning = store.GetSaveObject<Tuning>("tuning");
    // These differ from the defaults, so falling back to a default would be noticed, and binary
    // floats hold them exactly, so they can be compared with == after the trip through JSON.
    tuning->volume = 0.25f;
    tuning->speed = 2.0;
    tuning->spot = {4.0f, 5.0f, 6.0f};
    ASSERT_TRUE(store.Save());
    const json saved = ReadJson(dir)["records"]["tuning"]["fields"];

    GetParam().spoil(*tuning);
    tuning->count = 7;
    LogCapture log;
    // A value that cannot be written is a warning, not a failure: Save still returns true and
    // writes the other fields.
    ASSERT_TRUE(store.Save());
    const std::string text = dir.Read("save.json");
    // nlohmann writes NaN and infinity as null, so the whole text is searched for it.
    EXPECT_EQ(text.find("null"), std::string::npos) << text;
    json fields = json::parse(text)["records"]["tuning"]["fields"];
    // For the vector the whole field is kept: with only y spoiled the file still holds 4, 5, 6,
    // not a mix of old and new.
    EXPECT_EQ(fields[GetParam().field], saved[GetParam().field]);
    EXPECT_EQ(fields["count"], 7);
    EXPECT_TRUE(log.HasFragment(LogLevel::Warning, std::string("[Save] Record 'tuning'")))
        << testing::PrintToString(log.Texts(LogLevel::Warning));
    EXPECT_TRUE(log.HasFragment(LogLevel::Warning, std::string("/") + GetParam().field));

    // A second capture, to count only what the reopening logs.
    LogCapture quiet;
    SaveStore reopened(dir.path());
    Tuning* back = reopened.GetSaveObject<Tuning>("tuning");
    EXPECT_EQ(back->volume, 0.25f);
    EXPECT_EQ(back->speed, 2.0);
    EXPECT_EQ(back->spot, glm::vec3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(back->count, 7);
    EXPECT_EQ(quiet.Count(LogLevel::Warning), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SaveStoreNonFinite,
    ::testing::Values(NonFinite{"float_nan", "volume", [](Tuning& t) { t.volume = std::nanf(""); }},
                      NonFinite{"float_infinity", "volume",
                                [](Tuning& t) { t.volume = std::numeric_limits<float>::infinity(); }},
                      NonFinite{"double_minus_infinity", "speed",
                                [](Tuning& t) { t.speed = -std::numeric_limits<double>::infinity(); }},
                      NonFinite{"vector_component_nan", "spot", [](Tuning& t) { t.spot.y = std::nanf(""); }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SaveStore, a_field_of_the_wrong_type_keeps_its_default_and_warns) {
    SaveTestDir dir;
    // "level" holds a text where a number belongs, while "rover" is fine and must load regardless.
    dir.Write("save.json", R"({"version": 1, "records": {"progress": {"fields": {"level": "ten", "rover": "x"}}}})");
    LogCapture log;
    SaveStore store(dir.path());
    Progress* progress = store.GetSaveObject<Progress>("progress");
    EXPECT_EQ(progress->level, 1);
    EXPECT_EQ(progress->rover, "x");
    EXPECT_TRUE(log.HasFragment(LogLevel::Warning, "[Save] Record 'progress'"));
    // One unusable field is not enough to put a copy of the file aside.
    EXPECT_FALSE(dir.Exists("save.json.corrupt-1"));
}

TEST(SaveStore, the_automatic_save_comes_three_seconds_after_the_first_raise) {
    SaveTestDir dir;
    SaveStore store(dir.path());
    // Changing a record does not raise the flag; without MarkSaveRequired no amount of time brings
    // a save.
    store.GetSaveObject<Plain>("plain")->count = 8;

    // The writer thread does the disk work: each look at the folder waits for it first.
    store.Update(10.0f);  // no flag: nothing to do
    store.WaitForWrites();
    EXPECT_FALSE(dir.Exists("save.json"));

    store.MarkSaveRequired();
    store.Update(2.0f);
    store.MarkSaveRequired();  // raising again does not push the save back
    store.Update(0.9f);
    store.WaitForWrites();
    EXPECT_FALSE(dir.Exists("save.json"));
    // 2.0 + 0.9 = 2.9 seconds were not enough, and 0.2 more makes 3.1. Had the second raise
    // started the count again, only 1.1 would have passed.
    store.Update(0.2f);
    EXPECT_FALSE(store.saveRequired());
    store.WaitForWrites();
    ASSERT_TRUE(dir.Exists("save.json"));

    // With the file removed, any further save would show as a new one. The flag is down, so
    // another ten seconds must bring none.
    std::filesystem::remove(dir / "save.json");
    store.Update(10.0f);
    store.WaitForWrites();
    EXPECT_FALSE(dir.Exists("save.json"));
}

TEST(SaveStore, a_world_ticks_the_automatic_save_on_unscaled_time) {
    SaveTestDir dir;
    // Declared before the world, whose system is given a pointer to it, so that the store is
    // destroyed last.
    SaveStore store(dir.path());
    engine::World world;
    world.GetOrAddSystem<engine::SaveStoreSystem>().SetStore(&store);
    // Scaled time stands still, so only unscaled time can bring the save.
    world.time().timeScale = 0.0f;  // paused game

    store.MarkSaveRequired();
    // 29 ticks of 0.1 come to 2.9 seconds, just short of the three.
    for (int frame = 0; frame < 29; ++frame) world.Tick(0.1f);
    store.WaitForWrites();
    EXPECT_FALSE(dir.Exists("save.json"));
    // Two ticks, not one: 0.1 has no exact float value, and the sum of thirty might fall a hair
    // below 3.
    world.Tick(0.1f);
    world.Tick(0.1f);
    store.WaitForWrites();
    EXPECT_TRUE(dir.Exists("save.json"));
}

struct BlockedWrite {
    const char* label;
    // Prepares dir so that writing the save fails; returns the store's directory.
    std::filesystem::path (*prepare)(const SaveTestDir& dir);
};

class SaveStoreBlockedWrite : public ::testing::TestWithParam<BlockedWrite> {};

// Both blockers hold for root as well, unlike file permissions.
TEST_P(SaveStoreBlockedWrite, a_failed_write_is_logged_and_changes_nothing) {
    SaveTestDir dir;
    // Not the same as dir.path() in every case: one blocker returns a path below it that cannot
    // exist.
    std::filesystem::path where = GetParam().prepare(dir);
    std::string before = dir.Read("save.json");
    LogCapture log;
    SaveStore store(where);
    Progress* progress = store.GetSaveObject<Progress>("progress");
    progress->level = 30;
    store.MarkSaveRequired();

    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "[Save]"));
    // The flag stays up, so the failed save still counts as owed.
    EXPECT_TRUE(store.saveRequired());
    // The caller's pointer and the unsaved level 30 both outlive the failure, so a later attempt
    // has the data to write.
    EXPECT_EQ(store.GetSaveObject<Progress>("progress"), progress);
    EXPECT_EQ(progress->level, 30);
    EXPECT_EQ(dir.Read("save.json"), before);
}

INSTANTIATE_TEST_SUITE_P(
    Blockers, SaveStoreBlockedWrite,
    ::testing::Values(
        BlockedWrite{"directory_cannot_be_created",
                     [](const SaveTestDir& dir) {
                         // A path cannot lead through a regular file, so "blocker/saves" cannot be
                         // made.
                         dir.Write("blocker", "a file where the directory should go");
                         return dir / "blocker/saves";
                     }},
        BlockedWrite{"temporary_file_cannot_be_created",
                     [](const SaveTestDir& dir) {
                         dir.Write("save.json", R"({"version": 1, "records": {}})");
                         // A directory sits under the name the temporary file needs, so it cannot
                         // be opened for writing, and the good save.json must stay as it is.
                         std::filesystem::create_directory(dir / "save.json.tmp");
                         dir.Write("save.json.tmp/keep", "");  // so the leftover clean-up cannot remove it
                         return dir.path();
                     }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SaveStore, main_is_a_memory_store_until_one_is_set_and_again_after_it_goes) {
    SaveStore& fallback = SaveStore::Main();
    // An empty directory marks a store that lives in memory only.
    EXPECT_TRUE(fallback.directory().empty());
    ASSERT_NE(fallback.GetSaveObject<Plain>("plain"), nullptr);
    {
        SaveStore store;
        // Nothing calls SetMain to undo this: the end of the scope destroys the store, and Main
        // must not go on pointing at it.
        SaveStore::SetMain(&store);
        EXPECT_EQ(&SaveStore::Main(), &store);
    }
    // The same fallback object as before, so references taken to it earlier are still good.
    EXPECT_EQ(&SaveStore::Main(), &fallback);
}

}  // namespace
