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

#include <functional>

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
