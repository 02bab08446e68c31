// The game keeps running when its save cannot be written: a read-only save
// folder, a full disk (a file-size limit stands in for it) and save.json
// replaced by a folder. It must say why saving fails, end by itself with exit
// code 1 (the run's progress is not on disk), and leave what it had saved as it was.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "game_process.h"

namespace {

using namespace game_process;
using testing_support::GameProgram;
namespace fs = std::filesystem;

// Level 2 with 77 coins; the run finishes the level it starts on, which wants a save.
constexpr const char* kSavedGame = R"({"version": 1, "records": {
  "level_number": {"hash": 2077091280, "fields": {"value": 2}},
  "currency:0": {"hash": -1172237503, "fields": {"amount": 77}},
  "audio": {"hash": 1527888204, "fields": {"music": 0.5, "sound": 1}}}}
)";

// Makes a folder unwritable for as long as it lives: by permissions, and with
// the immutable flag as well, since permissions do not stop root.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const fs::path& path) : path_(path) {
        ::chmod(path.c_str(), 0555);
        SetImmutable(true);
    }
    ~ReadOnlyFolder() {
        SetImmutable(false);
        ::chmod(path_.c_str(), 0755);
    }
    bool Writable() const {
        fs::path probe = path_ / "probe";
        int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT, 0644);
        if (fd < 0) return false;
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }

private:
    void SetImmutable(bool on) {
        int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }
    fs::path path_;
};

struct Trouble {
    const char* name;
    bool writeSave;                       // start from kSavedGame (level 2), else no save (level 1)
    std::function<void(const fs::path&)> before;  // on the save folder, before the run
    std::optional<long> fileSizeLimit;
};

void PrintTo(const Trouble& trouble, std::ostream* out) { *out << trouble.name; }

class SaveTrouble : public ::testing::TestWithParam<Trouble> {};

TEST_P(SaveTrouble, the_game_keeps_running_says_why_and_keeps_the_old_save) {
    const Trouble& trouble = GetParam();
    testing_support::SaveTestDir dir;
    const fs::path saveDir = dir / "save";
    fs::create_directories(saveDir);
    if (trouble.writeSave) dir.Write("save/save.json", kSavedGame);
    if (trouble.before) trouble.before(saveDir);

    std::unique_ptr<ReadOnlyFolder> readOnly;
    if (std::string(trouble.name) == "read_only_folder") {
        readOnly = std::make_unique<ReadOnlyFolder>(saveDir);
        if (readOnly->Writable()) GTEST_SKIP() << "cannot make a folder read-only here";
    }
    GameProgram game(HeadlessArgs(saveDir, Script(trouble.writeSave ? "finish_level_2.json" : "finish_level_1.json")),
                     {.workingDir = {}, .fileSizeLimit = trouble.fileSizeLimit});
    ASSERT_TRUE(game.WaitFor(std::chrono::minutes(2))) << "still running after 2 minutes:\n" << game.Output();
    readOnly.reset();
    const std::string& out = game.Output();

    ASSERT_TRUE(game.exited()) << "ended by signal " << game.signal() << ":\n" << out;
    EXPECT_EQ(game.exitCode(), 1) << out;
    EXPECT_NE(out.find("[Host] the progress of this run could not be saved"), std::string::npos) << out;
    EXPECT_FALSE(SaveProblems(out).empty()) << "the game says why it cannot save:\n" << out;
    if (trouble.writeSave) {
        EXPECT_EQ(dir.Read("save/save.json"), kSavedGame) << "the old save is kept as it was";
    }
    EXPECT_FALSE(fs::exists(saveDir / "save.json.tmp")) << "no half-written file is left";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveTrouble,
    ::testing::Values(Trouble{"read_only_folder", true, nullptr, std::nullopt},
                      Trouble{"file_size_limit", true, nullptr, 64L},
                      Trouble{"save_json_is_a_folder", false,
                              [](const fs::path& d) { fs::create_directories(d / "save.json" / "inside"); },
                              std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A second game started on the folder while the first plays level 1: before, it ran on and its own save at the
// end wrote level 1 over the first one's finished level. It must refuse at once, say why, and write nothing.
TEST(TwoGames, the_second_on_one_save_folder_refuses_to_start_and_the_first_keeps_its_progress) {
    testing_support::SaveTestDir dir;
    const fs::path saveDir = dir / "save";
    // Level 1 finished, then a long stay on the next level before the quit, so the first game is sure to be
    // running while the second starts (headless, a game second passes in well under a millisecond).
    nlohmann::json steps = nlohmann::json::parse(std::ifstream(Script("finish_level_1.json")));
    steps.insert(steps.end() - 1, nlohmann::json{{"wait", 3000.0}});
    dir.Write("finish_and_stay.json", steps.dump());
    GameProgram first(HeadlessArgs(saveDir, dir / "finish_and_stay.json"));
    ASSERT_TRUE(first.WaitForOutput("[GameController] Level 1 loaded", std::chrono::minutes(1))) << first.Output();

    // Long enough to outlive the first, were it let to run.
    GameProgram second(HeadlessArgs(saveDir, {}, {"--seconds", "100000"}));
    ASSERT_TRUE(second.WaitFor(std::chrono::minutes(1))) << "the second game ran on:\n" << second.Output();
    const std::string& said = second.Output();
    EXPECT_TRUE(second.exited() && second.exitCode() == 1) << said;
    EXPECT_NE(said.find("[Save] The save folder '" + saveDir.string() + "' is in use by another running game"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("[Host] Another copy of the game is running on this save; close it first"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("[GameController]"), std::string::npos) << "it refused before the game started:\n" << said;

    ASSERT_TRUE(first.WaitFor(std::chrono::minutes(2)) && first.exited() && first.exitCode() == 0) << first.Output();
    EXPECT_TRUE(SaveProblems(first.Output()).empty()) << first.Output();
    SavedProgress progress = ReadProgress(dir.Read("save/save.json"));
    EXPECT_TRUE(progress.complete) << progress.problem;
    EXPECT_EQ(progress.level, 2) << "the first game's finished level is saved";

    // The lock went with the first game: a third one plays on the folder as usual.
    GameProgram third(HeadlessArgs(saveDir, {}, {"--frames", "5"}));
    ASSERT_TRUE(third.WaitFor(std::chrono::minutes(1)) && third.exited() && third.exitCode() == 0) << third.Output();
    EXPECT_EQ(ReadProgress(dir.Read("save/save.json")).level, 2);
}

}  // namespace
