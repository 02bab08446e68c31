#include "engine/save/save_store.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>  // to look inside the written file

#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/save/save_system.h"
#include "save_test_dir.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::SaveStore;
using nlohmann::json;
using testing_support::SaveTestDir;

struct Progress : engine::SaveRecord {
    std::int32_t level = 1;
    std::string rover = "scout";
    std::vector<std::int32_t> stars;
    void Reflect(engine::Fields& f) override { f("level", level)("rover", rover)("stars", stars); }
};

// Not a SaveRecord: any reflectable type may be stored.
struct Plain {
    std::int32_t count = 7;
    void Reflect(engine::Fields& f) { f("count", count); }
};

// Keeps its live value outside the saved field until Flush.
struct Cached : engine::SaveRecord {
    std::int32_t live = 0;
    std::int32_t saved = 0;
    void Flush() override { saved = live; }
    void Reflect(engine::Fields& f) override { f("saved", saved); }
};

json ReadJson(const SaveTestDir& dir) { return json::parse(dir.Read("save.json")); }

TEST(SaveStore, a_name_and_its_hash_reach_the_same_record_for_the_life_of_the_store) {
    SaveStore store;
    Progress* byName = store.GetSaveObject<Progress>("progress");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->level, 1);
    EXPECT_EQ(byName->rover, "scout");
    byName->level = 5;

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
    LogCapture log;
    EXPECT_EQ(store.GetSaveObject<Plain>("progress"), nullptr);
    EXPECT_EQ(store.GetSaveObject<Plain>(engine::StringHash("progress")), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "[Save]"));
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "progress"));
    EXPECT_EQ(store.GetSaveObject<Progress>("progress"), progress);
}

TEST(SaveStore, records_persist_across_a_reopen_and_flush_runs_before_writing) {
    SaveTestDir dir;
    {
        SaveStore store(dir.path());
        Progress* progress = store.GetSaveObject<Progress>("progress");
        progress->level = 12;
        progress->rover = "digger";
        progress->stars = {3, 1, 2};
        store.GetSaveObject<Cached>("cached")->live = 41;
        store.GetSaveObject<Plain>(1234)->count = -3;  // known by hash only
        store.MarkSaveRequired();
        EXPECT_TRUE(store.Save());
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
        EXPECT_EQ(store.GetSaveObject<Plain>("late_name")->count, 2);
        store.Save();
    }
    json second = ReadJson(dir);
    EXPECT_EQ(second["records"]["late_name"]["fields"]["count"], 2);
    EXPECT_FALSE(second["records"].contains("#" + std::to_string(hash)));
}

TEST(SaveStore, records_and_fields_no_code_asked_for_survive_a_write_unchanged) {
    SaveTestDir dir;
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
    Progress* progress = store.GetSaveObject<Progress>("progress");
    EXPECT_EQ(progress->level, 4);
    progress->level = 5;
    ASSERT_TRUE(store.Save());

    json written = ReadJson(dir);
    EXPECT_EQ(written["records"]["skins"], untouched);
    EXPECT_EQ(written["records"]["progress"]["fields"]["level"], 5);
    EXPECT_EQ(written["records"]["progress"]["fields"]["future"], true);
}

TEST(SaveStore, a_missing_file_gives_a_fresh_store_without_warnings) {
    SaveTestDir dir;
    LogCapture log;
    SaveStore store(dir / "not/yet/there");
    EXPECT_TRUE(log.Has(LogLevel::Info, "[Save] No save file, starting fresh"));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(store.GetSaveObject<Progress>("progress")->level, 1);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(std::filesystem::exists(dir / "not/yet/there/save.json"));
}

TEST(SaveStore, a_leftover_temporary_file_is_ignored_and_removed) {
    SaveTestDir dir;
    dir.Write("save.json", R"({"version": 1, "records": {"plain": {"fields": {"count": 9}}}})");
    dir.Write("save.json.tmp", R"({"version": 1, "rec)");
    LogCapture log;
    SaveStore store(dir.path());
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(store.GetSaveObject<Plain>("plain")->count, 9);
    EXPECT_FALSE(dir.Exists("save.json.tmp"));
}

struct BrokenFile {
    const char* label;
    const char* text;
};

class SaveStoreBrokenFile : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(SaveStoreBrokenFile, starts_fresh_warns_and_keeps_the_file_aside) {
    SaveTestDir dir;
    dir.Write("save.json", GetParam().text);
    LogCapture log;
    SaveStore store(dir.path());

    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.HasFragment(LogLevel::Warning, "[Save]"));
    EXPECT_TRUE(log.HasFragment(LogLevel::Warning, (dir / "save.json").string()));
    EXPECT_EQ(store.GetSaveObject<Progress>("progress")->level, 1);
    EXPECT_EQ(store.GetSaveObject<Plain>("plain")->count, 7);
    EXPECT_EQ(dir.Read("save.json.corrupt-1"), GetParam().text);

    ASSERT_TRUE(store.Save());
    EXPECT_NO_THROW(ReadJson(dir));
    EXPECT_EQ(dir.Read("save.json.corrupt-1"), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveStoreBrokenFile,
    ::testing::Values(BrokenFile{"empty", ""}, BrokenFile{"blank", "  \n"}, BrokenFile{"cut_short", R"({"version": 1, "rec)"},
                      BrokenFile{"not_an_object", "[1, 2]"}, BrokenFile{"no_records", R"({"version": 1})"},
                      BrokenFile{"record_not_object", R"({"version": 1, "records": {"plain": 5}})"},
                      BrokenFile{"fields_not_object", R"({"version": 1, "records": {"plain": {"fields": []}}})"},
                      BrokenFile{"hash_out_of_range",
                                 R"({"version": 1, "records": {"plain": {"hash": 9999999999}}})"},
                      BrokenFile{"newer_version", R"({"version": 99, "records": {}})"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SaveStore, a_second_broken_file_does_not_replace_the_first_one_kept_aside) {
    SaveTestDir dir;
    dir.Write("save.json.corrupt-1", "first");
    dir.Write("save.json", "second");
    LogCapture log;
    SaveStore store(dir.path());
    EXPECT_EQ(dir.Read("save.json.corrupt-1"), "first");
    EXPECT_EQ(dir.Read("save.json.corrupt-2"), "second");
}

TEST(SaveStore, a_field_of_the_wrong_type_keeps_its_default_and_warns) {
    SaveTestDir dir;
    dir.Write("save.json", R"({"version": 1, "records": {"progress": {"fields": {"level": "ten", "rover": "x"}}}})");
    LogCapture log;
    SaveStore store(dir.path());
    Progress* progress = store.GetSaveObject<Progress>("progress");
    EXPECT_EQ(progress->level, 1);
    EXPECT_EQ(progress->rover, "x");
    EXPECT_TRUE(log.HasFragment(LogLevel::Warning, "[Save] Record 'progress'"));
    EXPECT_FALSE(dir.Exists("save.json.corrupt-1"));
}

TEST(SaveStore, the_automatic_save_comes_three_seconds_after_the_first_raise) {
    SaveTestDir dir;
    SaveStore store(dir.path());
    store.GetSaveObject<Plain>("plain")->count = 8;

    store.Update(10.0f);  // no flag: nothing to do
    EXPECT_FALSE(dir.Exists("save.json"));

    store.MarkSaveRequired();
    store.Update(2.0f);
    store.MarkSaveRequired();  // raising again does not push the save back
    store.Update(0.9f);
    EXPECT_FALSE(dir.Exists("save.json"));
    store.Update(0.2f);
    ASSERT_TRUE(dir.Exists("save.json"));
    EXPECT_FALSE(store.saveRequired());

    std::filesystem::remove(dir / "save.json");
    store.Update(10.0f);
    EXPECT_FALSE(dir.Exists("save.json"));
}

TEST(SaveStore, a_world_ticks_the_automatic_save_on_unscaled_time) {
    SaveTestDir dir;
    SaveStore store(dir.path());
    engine::World world;
    world.GetOrAddSystem<engine::SaveStoreSystem>().SetStore(&store);
    world.time().timeScale = 0.0f;  // paused game

    store.MarkSaveRequired();
    for (int frame = 0; frame < 29; ++frame) world.Tick(0.1f);
    EXPECT_FALSE(dir.Exists("save.json"));
    world.Tick(0.1f);
    world.Tick(0.1f);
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
    std::filesystem::path where = GetParam().prepare(dir);
    std::string before = dir.Read("save.json");
    LogCapture log;
    SaveStore store(where);
    Progress* progress = store.GetSaveObject<Progress>("progress");
    progress->level = 30;
    store.MarkSaveRequired();

    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "[Save]"));
    EXPECT_TRUE(store.saveRequired());
    EXPECT_EQ(store.GetSaveObject<Progress>("progress"), progress);
    EXPECT_EQ(progress->level, 30);
    EXPECT_EQ(dir.Read("save.json"), before);
}

INSTANTIATE_TEST_SUITE_P(
    Blockers, SaveStoreBlockedWrite,
    ::testing::Values(
        BlockedWrite{"directory_cannot_be_created",
                     [](const SaveTestDir& dir) {
                         dir.Write("blocker", "a file where the directory should go");
                         return dir / "blocker/saves";
                     }},
        BlockedWrite{"temporary_file_cannot_be_created",
                     [](const SaveTestDir& dir) {
                         dir.Write("save.json", R"({"version": 1, "records": {}})");
                         std::filesystem::create_directory(dir / "save.json.tmp");
                         dir.Write("save.json.tmp/keep", "");  // so the leftover clean-up cannot remove it
                         return dir.path();
                     }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SaveStore, main_is_a_memory_store_until_one_is_set_and_again_after_it_goes) {
    SaveStore& fallback = SaveStore::Main();
    EXPECT_TRUE(fallback.directory().empty());
    ASSERT_NE(fallback.GetSaveObject<Plain>("plain"), nullptr);
    {
        SaveStore store;
        SaveStore::SetMain(&store);
        EXPECT_EQ(&SaveStore::Main(), &store);
    }
    EXPECT_EQ(&SaveStore::Main(), &fallback);
}

}  // namespace
