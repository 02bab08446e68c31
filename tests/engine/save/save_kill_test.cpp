// A writer process saves as fast as it can and is killed at a random instant,
// many times over. Every record carries the writer's generation number, so a
// file that mixed two saves would show two generations.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "engine/core/log.h"
#include "engine/save/save_store.h"
#include "save_test_dir.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::SaveStore;

constexpr int kRecords = 40;
constexpr int kKills = 200;
constexpr int kMaxDelayMicros = 20000;
constexpr std::int32_t kBystanderValue = 77;

struct Generation : engine::SaveRecord {
    std::int32_t generation = 0;
    std::string padding;  // length changes with the generation, so old and new files differ in size
    void Reflect(engine::Fields& f) override { f("generation", generation)("padding", padding); }
};

// Never asked for by the writer: must come through every save as it was.
struct Bystander {
    std::int32_t count = 0;
    void Reflect(engine::Fields& f) { f("count", count); }
};

std::string RecordName(int i) { return "record_" + std::to_string(i); }

// Runs in the forked child: only the save loop, then _exit (no test machinery,
// no destructors of the parent's objects).
[[noreturn]] void WriterLoop(const std::filesystem::path& dir, pid_t parent) {
    LogCapture quiet;
    SaveStore store(dir);
    std::vector<Generation*> records;
    for (int i = 0; i < kRecords; ++i) records.push_back(store.GetSaveObject<Generation>(RecordName(i)));
    std::int32_t generation = records[0]->generation;
    // Stops by itself should the parent die before killing it.
    while (::getppid() == parent) {
        ++generation;
        std::string padding(100 + generation % 64, static_cast<char>('a' + generation % 26));
        for (Generation* r : records) {
            r->generation = generation;
            r->padding = padding;
        }
        if (!store.Save()) ::_exit(2);
    }
    ::_exit(0);
}

TEST(SaveStoreKill, a_writer_killed_at_any_instant_leaves_the_old_or_the_new_file) {
    testing_support::SaveTestDir dir;
    {
        SaveStore seed(dir.path());
        for (int i = 0; i < kRecords; ++i) seed.GetSaveObject<Generation>(RecordName(i));
        seed.GetSaveObject<Bystander>("bystander")->count = kBystanderValue;
        ASSERT_TRUE(seed.Save());
    }

    std::mt19937 rng(20240611);
    // A slow build (sanitizers on a busy machine) may not finish one save within the first window: widen it
    // until saves complete, so the kills still land before, during and after writes.
    int maxDelay = kMaxDelayMicros;
    std::int32_t last = 0;
    int caughtMidWrite = 0;  // kills that left a temporary file behind
    for (int kill = 0; kill < kKills; ++kill) {
        std::fflush(nullptr);  // the child must not flush the parent's buffered output again
        pid_t parent = ::getpid();
        pid_t child = ::fork();
        ASSERT_GE(child, 0) << "fork failed";
        if (child == 0) WriterLoop(dir.path(), parent);

        if (kill % 10 == 9 && last == 0 && maxDelay < 1000000) maxDelay *= 4;
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, maxDelay)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself with " << WEXITSTATUS(status);
        if (dir.Exists("save.json.tmp")) ++caughtMidWrite;

        LogCapture log;
        SaveStore store(dir.path());
        ASSERT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u) << "after kill " << kill;
        ASSERT_FALSE(dir.Exists("save.json.corrupt-1")) << "after kill " << kill;
        std::int32_t generation = store.GetSaveObject<Generation>(RecordName(0))->generation;
        for (int i = 1; i < kRecords; ++i) {
            ASSERT_EQ(store.GetSaveObject<Generation>(RecordName(i))->generation, generation)
                << RecordName(i) << " after kill " << kill;
        }
        ASSERT_GE(generation, last) << "a save went backwards after kill " << kill;
        ASSERT_EQ(store.GetSaveObject<Bystander>("bystander")->count, kBystanderValue);
        last = generation;
    }
    // Kills that only ever hit before the first save would prove nothing.
    EXPECT_GT(last, 0);
    std::printf("[ kill test ] %d kills, %d saves completed, %d kills left a temporary file\n", kKills, last,
                caughtMidWrite);
}

}  // namespace
