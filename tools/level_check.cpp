// level_check: plays every level (or the numbers given) headless in the real
// game scene, through the tray and the part buttons, with the builds of its
// check file (assets/levels/checks/<level>.json):
//     level_check [--assets ROOT] [--no-windows] [--markdown] [--jobs N] [LEVEL...]
// Every build is made by dragging tray parts onto points and tapping PLAY (a
// build that leaves PLAY hidden is an error of the check), and every press
// is a finger at the button's resting place, so nothing is played that a
// player could not play.
//   - The intended build must finish within the level's time range, making
//     every press it lists.
//   - The no-skill strategies (no_skill_strategies.h), played on the intended
//     build, must not finish unless the level is a tutorial.
//   - Every wrong build must not finish.
//   - Each intended press is swept in 0.05 s steps (press_window.h); the
//     tightest window must lie in [minWindow, maxWindow].
// One line per level and run, then a table (Markdown with --markdown) of the
// levels: what each teaches, its finish time, its tightest window and what
// each strategy did. Exit code 1 when any check fails, 2 for bad arguments.
//
// Each level is checked in a process of its own (N at a time, default
// $KESTOVA_JOBS or every core): the physics of a drive shift by a frame or so
// after other levels were played in the same process, and a level's verdict
// must not depend on which levels the author happened to check with it.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/platform/data_paths.h"
#include "engine/render/camera.h"
#include "engine/save/save_store.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_database.h"
#include "game/game_types.h"
#include "game_player/level_run.h"
#include "game_player/level_table.h"
#include "game_player/no_skill_strategies.h"
#include "game_player/press_window.h"

namespace {

using namespace kestova_tools;

int Usage() {
    std::fputs("usage: level_check [--assets ROOT] [--no-windows] [--markdown] [--jobs N] [LEVEL...]\n", stderr);
    return 2;
}

struct Child {
    pid_t pid = -1;
    int out = -1;       // read end of the child's stdout
    std::string text;   // what it printed so far
    int status = 0;
    bool done = false;
};

// Starts this program on one level (no shell: the arguments go to exec as they are).
Child Start(const char* self, const std::vector<std::string>& args) {
    Child c;
    int fds[2];
    if (pipe(fds) != 0) return c;
    c.pid = fork();
    if (c.pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv{const_cast<char*>(self)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    close(fds[1]);
    c.out = fds[0];
    if (c.pid < 0) {
        close(c.out);
        c.out = -1;
    }
    return c;
}

// Runs each level in a child, `jobs` at a time, and prints their lines in level order.
int RunChildren(const char* self, const std::vector<int>& numbers, const std::vector<std::string>& common, int jobs,
                bool markdown) {
    std::vector<TableRow> rows;
    std::vector<Child> children(numbers.size());
    std::size_t next = 0, printed = 0;
    int failures = 0, running = 0;
    while (printed < numbers.size()) {
        while (running < jobs && next < numbers.size()) {
            std::vector<std::string> args = common;
            args.push_back("--one");
            args.push_back(std::to_string(numbers[next]));
            children[next] = Start(self, args);
            if (children[next].pid < 0) {
                std::fprintf(stderr, "level_check: could not start a process for level %d\n", numbers[next]);
                return 1;
            }
            ++running;
            ++next;
        }
        std::vector<pollfd> fds;
        std::vector<std::size_t> which;
        for (std::size_t i = 0; i < next; ++i)
            if (!children[i].done) {
                fds.push_back({children[i].out, POLLIN, 0});
                which.push_back(i);
            }
        if (!fds.empty() && poll(fds.data(), fds.size(), -1) > 0)
            for (std::size_t k = 0; k < fds.size(); ++k) {
                if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                Child& c = children[which[k]];
                char buffer[4096];
                const ssize_t n = read(c.out, buffer, sizeof buffer);
                if (n > 0) {
                    c.text.append(buffer, static_cast<std::size_t>(n));
                    continue;
                }
                close(c.out);
                waitpid(c.pid, &c.status, 0);
                c.done = true;
                --running;
            }
        while (printed < next && children[printed].done) {
            const Child& c = children[printed];
            std::fputs(TakeTableRows(c.text, rows).c_str(), stdout);
            std::fflush(stdout);
            if (!WIFEXITED(c.status) || WEXITSTATUS(c.status) != 0) {
                ++failures;
                if (!WIFEXITED(c.status) || WEXITSTATUS(c.status) > 1)
                    std::printf("L%02d  FAIL: the check stopped (status %d)\n", numbers[printed], c.status);
            }
            ++printed;
        }
    }
    std::printf("\n%s\n", FormatTable(rows, markdown).c_str());
    std::printf("%d level(s) checked, %d with failures\n", static_cast<int>(numbers.size()), failures);
    return failures == 0 ? 0 : 1;
}

class Checker {
public:
    Checker() : player_(world_, store_) {
        world_.MakeCurrent();
        engine::Camera::SetScreenSize({1080, 1920});
        engine::SaveStore::SetMain(&store_);
    }
    ~Checker() {
        world_.BeginSceneLoad();
        Kestova::CurrenciesController::ResetForTests();
        engine::SaveStore::SetMain(nullptr);
    }

    bool windows = true;
    int failures = 0;

    const Kestova::LevelDatabase* Database() {
        if (!player_.LoadScene(1)) return nullptr;
        return Kestova::GameController::LevelDatabase();
    }

    void CheckLevel(int number, const Kestova::Level* level) {
        label_ = Label(number);
        row_ = {};
        row_.level = number;
        const std::string name = CheckNameFor(level->assetName());
        const LevelCheck* check = LoadCheckFor(*level);
        if (!check) {
            Fail("no check file " + name + ".json (or the loader refused it)");
            return Row();
        }
        row_.teaches = check->teaches;
        if (check->level != level) {
            Fail(name + " checks " + (check->level ? check->level->assetName() : "no level") + ", not " +
                 level->assetName());
            return Row();
        }
        const std::vector<std::string> errors = CheckFileErrors(*check);
        for (const std::string& e : errors) Fail(name + ".json: " + e);
        if (!errors.empty()) return Row();
        {
            engine::LogCapture log;
            if (!player_.OpenLevel(number)) Fail("the level did not open from the menu");
            if (log.Count(engine::LogLevel::Error) > 0)
                Fail("opening it logged: " + log.Texts(engine::LogLevel::Error).front());
        }
        const BuildRun intended = Intended(*check);
        if (intended.drive.fingerFrom >= 0.0f) Strategies(number, *check, intended.drive.fingerFrom);
        for (const CheckBuild& wrong : check->wrong) Wrong(number, *check, wrong);
        if (windows && intended.drive.finished && intended.problem.empty()) Windows(number, *check, intended);
        Row();
    }

private:
    static std::string Label(int number) {
        char text[16];
        std::snprintf(text, sizeof text, "L%02d", number);
        return text;
    }
    void Fail(const std::string& why) {
        ++failures;
        ++row_.failures;
        std::printf("%s  FAIL: %s\n", label_.c_str(), why.c_str());
    }
    void Row() { std::printf("%s\n", TableRowLine(row_).c_str()); }

    static std::string Coins(const BuildRun& run) {
        return std::to_string(run.drive.coinsTaken) + "/" + std::to_string(run.drive.coinsTotal);
    }
    static std::string Result(const BuildRun& run) {
        if (!run.playShown) return "PLAY hidden";
        return DriveEndText(run.drive.end);
    }
    void Line(const std::string& name, const BuildRun& run, const std::string& extra = {}) {
        std::printf("%s  %-28s %-14s %6.2f s  coins %-7s%s\n", label_.c_str(), name.c_str(), Result(run).c_str(),
                    run.drive.seconds, Coins(run).c_str(), extra.c_str());
    }
    // The presses the run never made: the drive was over before their time (not the ones `problem` names).
    void Unmade(const std::string& who, const std::vector<ButtonPress>& presses, const BuildRun& run) {
        if (!run.problem.empty() || !run.playShown) return;
        for (std::size_t i = 0; i < presses.size(); ++i)
            if (run.drive.pressedAt[i] < 0.0f) {
                char text[160];
                std::snprintf(text, sizeof text, "%s: press %d (%s at %.2f s) was never made: the drive was over at %.2f s",
                              who.c_str(), static_cast<int>(i + 1), presses[i].part->assetName().c_str(), presses[i].at,
                              run.drive.seconds);
                Fail(text);
            }
    }

    BuildRun Intended(const LevelCheck& check) {
        const std::vector<ButtonPress> presses = PlayerPresses(check, check.intended);
        const BuildRun run = RunBuild(player_, row_.level, check, check.intended);
        std::string times;
        for (float t : run.drive.pressedAt) {
            char text[16];
            std::snprintf(text, sizeof text, "%s%.2f", times.empty() ? "" : " ", t);
            times += text;
        }
        char finger[48] = "";
        if (run.drive.fingerFrom >= 0.0f)
            std::snprintf(finger, sizeof finger, "  buttons take a finger at %.2f s", run.drive.fingerFrom);
        Line("intended", run, finger + (times.empty() ? std::string() : ";  pressed at " + times));
        row_.finish = run.drive.finished ? run.drive.seconds : -1.0f;
        if (!run.problem.empty()) Fail("intended build: " + run.problem);
        Unmade("intended build", presses, run);
        for (std::size_t i = 0; i < presses.size() && i < run.drive.cooling.size(); ++i)
            if (run.drive.cooling[i])
                Fail("intended build: press " + std::to_string(i + 1) + " comes while its button cools down");
        if (run.playShown && !run.drive.finished) Fail("the intended build does not finish");
        if (run.drive.finished && (run.drive.seconds < check.minSeconds || run.drive.seconds > check.maxSeconds)) {
            char text[96];
            std::snprintf(text, sizeof text, "the intended finish time %.2f s lies outside %.2f..%.2f s",
                          run.drive.seconds, check.minSeconds, check.maxSeconds);
            Fail(text);
        }
        return run;
    }

    void Strategies(int number, const LevelCheck& check, float fingerFrom) {
        for (const Strategy& s : NoSkillStrategies(check, fingerFrom, kDriveLimit)) {
            const BuildRun run = RunBuild(player_, number, check, check.intended, &s.presses);
            Line("[no skill] " + s.name, run);
            row_.runs.push_back({s.name, run.drive.finished ? "finish" : Result(run)});
            if (!run.problem.empty()) Fail("the strategy '" + s.name + "' could not be played: " + run.problem);
            else if (run.drive.finished && !check.tutorial)
                Fail("the no-skill strategy '" + s.name + "' finishes");
        }
    }

    void Wrong(int number, const LevelCheck& check, const CheckBuild& build) {
        const BuildRun run = RunBuild(player_, number, check, build);
        Line(build.name, run);
        row_.runs.push_back({"'" + build.name + "'", run.drive.finished ? "finish" : Result(run)});
        if (!run.problem.empty()) Fail("'" + build.name + "': " + run.problem);
        Unmade("'" + build.name + "'", PlayerPresses(check, build), run);
        if (run.drive.finished) Fail("the wrong build '" + build.name + "' finishes");
    }

    void Windows(int number, const LevelCheck& check, const BuildRun& intended) {
        const std::vector<ButtonPress> authored = PlayerPresses(check, check.intended);
        if (authored.empty()) return;
        SweepLimits limits;
        limits.earliest = intended.drive.fingerFrom;
        limits.latest = kDriveLimit;
        float tightest = 1e9f;
        for (std::size_t i = 0; i < authored.size(); ++i) {
            const auto run = [&](float t) {
                std::vector<ButtonPress> presses = authored;
                presses[i].at = t;
                const BuildRun r = RunBuild(player_, number, check, check.intended, &presses);
                PressTry out;
                out.finished = r.drive.finished && r.problem.empty();
                const bool made = i < r.drive.pressedAt.size() && r.drive.pressedAt[i] >= 0.0f;
                out.reached = made || r.drive.seconds > t + 1e-4f || !r.problem.empty();
                return out;
            };
            const PressWindow w = SweepPress(authored[i].at, {true, true}, limits, run);
            const bool open = w.unneededFrom >= 0.0f && w.window.to >= w.unneededFrom - 1e-4f;
            const float width = open ? 1e9f : w.Width();
            tightest = std::min(tightest, width);
            std::printf("%s  window of press %d (%s): %s\n", label_.c_str(), static_cast<int>(i + 1),
                        authored[i].part->assetName().c_str(), w.Describe().c_str());
        }
        row_.window = tightest;
        char text[128];
        if (tightest + 1e-4f < check.minWindow) {
            std::snprintf(text, sizeof text, "the tightest press window %.2f s is under its minimum %.2f s", tightest,
                          check.minWindow);
            Fail(text);
        } else if (tightest > check.maxWindow + 1e-4f) {
            if (tightest > 1e8f)
                std::snprintf(text, sizeof text, "every press may come after the drive's end (over the maximum %.2f s)",
                              check.maxWindow);
            else
                std::snprintf(text, sizeof text, "the tightest press window %.2f s is over its maximum %.2f s",
                              tightest, check.maxWindow);
            Fail(text);
        }
    }

    engine::World world_;
    engine::SaveStore store_;
    GamePlayer player_;
    std::string label_;
    TableRow row_;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> numbers;
    std::vector<std::string> common;  // passed on to each level's process
    std::string assetsDir;  // empty: $KESTOVA_ASSETS, else the program's data folder, as the game finds them
    bool windows = true, one = false, markdown = false;
    int jobs = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    if (const char* env = std::getenv("KESTOVA_JOBS"); env && std::atoi(env) > 0) jobs = std::atoi(env);
    jobs = std::clamp(jobs, 1, 64);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) {
            assetsDir = argv[++i];
            common.push_back(arg);
            common.push_back(argv[i]);
        } else if (arg == "--no-windows") {
            windows = false;
            common.push_back(arg);
        } else if (arg == "--markdown") {
            markdown = true;
        } else if (arg == "--one") {
            one = true;
        } else if (arg == "--jobs" && i + 1 < argc) {
            jobs = std::atoi(argv[++i]);
            if (jobs < 1 || jobs > 64) return Usage();
        } else if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos && arg.size() < 6) {
            numbers.push_back(std::atoi(arg.c_str()));
        } else {
            return Usage();
        }
    }
    const engine::DataPaths data = engine::FindDataPaths(assetsDir, engine::ProgramDataDirectory());
    if (!data.ok()) {
        std::fprintf(stderr, "level_check: %s\n", data.error.c_str());
        return 1;
    }
    engine::UseDataPaths(data);
    Kestova::RegisterGameTypes();
    RegisterLevelCheckType();

    Checker checker;
    checker.windows = windows;
    const Kestova::LevelDatabase* database = checker.Database();
    if (!database || database->LevelsAmount() == 0) {
        std::fputs("level_check: the game scene or its level database did not load\n", stderr);
        return 1;
    }
    if (numbers.empty())
        for (int n = 1; n <= database->LevelsAmount(); ++n) numbers.push_back(n);
    for (int n : numbers)
        if (n < 1 || n > database->LevelsAmount()) {
            std::fprintf(stderr, "level_check: no level %d (the database lists %d)\n", n, database->LevelsAmount());
            return 2;
        }
    if (!one) return RunChildren(argv[0], numbers, common, jobs, markdown);
    for (int n : numbers) {
        checker.CheckLevel(n, database->GetLevel(n));
        std::fflush(stdout);
    }
    return checker.failures == 0 ? 0 : 1;
}
