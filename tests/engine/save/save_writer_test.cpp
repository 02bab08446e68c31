// The save's disk work: done by the writer thread with the old guarantees (the
// last state on disk when the store goes, failures told and retried), and
// never led astray by a link in the save folder.
#include "engine/save/save_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>  // to look inside the written file

#include "engine/core/log.h"
#include "engine/save/save_store.h"
#include "save_test_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::SaveStore;
using testing_support::SaveTestDir;

struct Progress : engine::SaveRecord {
    std::int32_t level = 1;
    void Reflect(engine::Fields& f) override { f("level", level); }
};

// Follows the nesting of the file: "progress" is the name given to GetSaveObject and "level" the
// one given in Reflect. Parsing throws on a cut-off file, so a half-written save fails the test
// too.
int SavedLevel(const std::string& text) {
    return nlohmann::json::parse(text)["records"]["progress"]["fields"]["level"].get<int>();
}

// ---- off the game thread --------------------------------------------------------

TEST(SaveWriter, the_last_state_handed_over_is_on_disk_once_the_store_is_gone) {
    SaveTestDir dir;
    {
        // The inner scope destroys the store before the file is read, and nothing here waits for
        // the writer explicitly. Reading 60 therefore shows that destruction itself lets the last
        // hand-over reach the disk.
        SaveStore store(dir.path());
        Progress* progress = store.GetSaveObject<Progress>("progress");
        for (int level = 2; level <= 60; ++level) {  // faster than the disk: most texts are superseded unwritten
            progress->level = level;
            store.SaveNow();
        }
    }
    EXPECT_EQ(SavedLevel(dir.Read("save.json")), 60);
    EXPECT_FALSE(dir.Exists("save.json.tmp"));
}

TEST(SaveWriter, a_failed_write_is_told_on_the_game_thread_and_retried_by_the_automatic_save) {
    SaveTestDir dir;
    dir.Write("save.json", R"({"version": 1, "records": {}})");
    SaveStore store(dir.path());
    fs::create_directory(dir / "save.json.tmp");  // no file can be made at the temporary file's place
    // With a file inside, the folder is not empty, so a plain remove of the temporary path cannot
    // clear the obstacle.
    dir.Write("save.json.tmp/keep", "");
    store.GetSaveObject<Progress>("progress")->level = 9;

    LogCapture log;
    store.SaveNow();
    // The flag drops at hand-over, before the outcome is known. WaitForWrites then brings the
    // failure back to this thread, and the flag must rise again or the automatic save would have
    // nothing to retry.
    EXPECT_FALSE(store.saveRequired()) << "serialised and handed over";
    EXPECT_FALSE(store.WaitForWrites());
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "[Save] Save failed: cannot create"));
    EXPECT_TRUE(store.saveRequired()) << "raised again";

    fs::remove_all(dir / "save.json.tmp");
    // Passing the whole delay in one step makes the automatic save due at once. Level 9 was set
    // before the failure and is not touched again, so finding it on disk proves the retry.
    store.Update(SaveStore::kAutoSaveDelay);
    EXPECT_TRUE(store.WaitForWrites());
    EXPECT_EQ(SavedLevel(dir.Read("save.json")), 9);
    EXPECT_FALSE(store.saveRequired());
}

// ---- links in the folder ----------------------------------------------------------

TEST(SaveWriter, a_link_planted_at_the_temporary_file_is_not_followed) {
    SaveTestDir dir;
    dir.Write("outside.txt", "the player's own file");
    // The store gets a subfolder so that outside.txt lies beyond the folder it manages.
    SaveStore store(dir / "save");  // the clean-up at Open has run; the link comes later
    store.GetSaveObject<Progress>("progress")->level = 4;
    fs::create_symlink(dir / "outside.txt", dir / "save/save.json.tmp");

    ASSERT_TRUE(store.Save());
    EXPECT_EQ(dir.Read("outside.txt"), "the player's own file");
    // symlink_status looks at the entry itself, whereas status would follow a link and report a
    // regular file even if save.json had become a link to outside.txt.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "save/save.json")));
    EXPECT_EQ(SavedLevel(dir.Read("save/save.json")), 4);
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "save/save.json.tmp")));
}

TEST(SaveWriter, a_save_file_that_is_a_link_is_read_and_written_through_to_its_target) {
    SaveTestDir dir;
    fs::create_directories(dir / "synced");
    // Level 12 differs from the default of 1, so seeing it proves that the load went through the
    // link.
    dir.Write("synced/kestova.json", R"({"version": 1, "records": {"progress": {"fields": {"level": 12}}}})");
    fs::create_directories(dir / "save");
    fs::create_symlink(dir / "synced/kestova.json", dir / "save/save.json");

    SaveStore store(dir / "save");
    Progress* progress = store.GetSaveObject<Progress>("progress");
    EXPECT_EQ(progress->level, 12);
    progress->level = 13;
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(fs::is_symlink(dir / "save/save.json")) << "the player's link stays";
    EXPECT_EQ(SavedLevel(dir.Read("synced/kestova.json")), 13);
    EXPECT_FALSE(fs::exists(dir / "synced/kestova.json.tmp"));
}

TEST(SaveWriter, a_save_file_that_is_a_link_to_nothing_is_refused_and_kept) {
    SaveTestDir dir;
    fs::create_directories(dir / "save");
    // The folder of the target is absent as well, so the last check can show that saving did not
    // create it.
    fs::create_symlink(dir / "unmounted/kestova.json", dir / "save/save.json");

    LogCapture log;
    SaveStore store(dir / "save");
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "is a symbolic link that leads to no file"));
    store.GetSaveObject<Progress>("progress")->level = 3;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "[Save] Not saving:"));
    EXPECT_TRUE(fs::is_symlink(dir / "save/save.json"));
    EXPECT_FALSE(fs::exists(dir / "unmounted"));
}

}  // namespace
