// level_check: plays every level (or the numbers given) headless in the real
// game scene, through the tray and the part buttons, with the builds of its
// check file (assets/levels/checks/<level>.json):
//     level_check [--assets ROOT] [--no-windows] [--jobs N] [LEVEL...]
// The intended build must finish within the level's time range, and each of
// its presses must still finish when moved within a window of at least the
// level's minimum; every wrong build must not finish. One line per level and
// build; exit code 1 when any check fails, 2 for bad arguments.
//
// Each level is checked in a process of its own (N at a time, default 2):
// the physics of a drive shift by a frame or so after other levels were
// played in the same process, and a level's verdict must not depend on which
// levels the author happened to check with it.
//
// Windows: each press is moved later and earlier, up to kWindowReach seconds
// each way, and the reach is narrowed by halving down to kWindowStep. This
// assumes the times that finish form one interval around the authored time.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

namespace {

using namespace kestova_tools;

constexpr float kWindowReach = 2.0f;  // seconds each way; a reported window of 4 s means "at least"
constexpr float kWindowStep = 0.05f;  // seconds

int Usage() {
    std::fputs("usage: level_check [--assets ROOT] [--no-windows] [--jobs N] [LEVEL...]\n", stderr);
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
int RunChildren(const char* self, const std::vector<int>& numbers, const std::vector<std::string>& common, int jobs) {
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
            std::fputs(c.text.c_str(), stdout);
            std::fflush(stdout);
            if (!WIFEXITED(c.status) || WEXITSTATUS(c.status) != 0) {
                ++failures;
                if (!WIFEXITED(c.status) || WEXITSTATUS(c.status) > 1)
                    std::printf("L%02d  FAIL: the check stopped (status %d)\n", numbers[printed], c.status);
            }
            ++printed;
        }
    }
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
        const std::string label = "L" + std::string(number < 10 ? "0" : "") + std::to_string(number);
        const std::string name = CheckNameFor(level->assetName());
        const LevelCheck* check = LoadCheckFor(*level);
        if (!check) {
            Fail(label, "no check file " + name + ".json");
            return;
        }
        if (check->level != level) {
            Fail(label, name + " checks " + (check->level ? check->level->assetName() : "no level") +
                            ", not " + level->assetName());
            return;
        }
        {
            engine::LogCapture log;
            if (!player_.OpenLevel(number)) Fail(label, "the level did not open from the menu");
            if (log.Count(engine::LogLevel::Error) > 0)
                Fail(label, "opening it logged: " + log.Texts(engine::LogLevel::Error).front());
        }
        Intended(label, number, *check);
        for (const CheckBuild& wrong : check->wrong) Wrong(label, number, *check, wrong);
    }

private:
    void Fail(const std::string& label, const std::string& why) {
        ++failures;
        std::printf("%s  FAIL: %s\n", label.c_str(), why.c_str());
    }

    static std::string Coins(const BuildRun& run) {
        return std::to_string(run.drive.coinsTaken) + "/" + std::to_string(run.drive.coinsTotal);
    }
    static const char* Result(const BuildRun& run) {
        return run.drive.finished ? "finish" : (run.drive.lost ? "no finish (floor)" : "no finish (stalled)");
    }

    // The intended presses with press `index` made `shift` seconds after the
    // moment it went down in the intended run (`at`); the others as authored.
    bool Finishes(int number, const LevelCheck& check, std::size_t index, float at, float shift) {
        std::vector<ButtonPress> presses = PlayerPresses(check, check.intended);
        presses[index].byPosition = false;
        presses[index].at = at + shift;
        const BuildRun run = RunBuild(player_, number, check, check.intended, &presses);
        return run.drive.finished && run.problem.empty();
    }
    // How far (seconds, 0..kWindowReach) the press may move in direction `sign` and still finish.
    float Reach(int number, const LevelCheck& check, std::size_t index, float at, float sign) {
        const float cap = sign < 0 ? std::min(kWindowReach, at) : kWindowReach;
        if (cap <= 0.0f) return 0.0f;
        if (Finishes(number, check, index, at, sign * cap)) return cap;
        float lo = 0.0f, hi = cap;
        while (hi - lo > kWindowStep) {
            const float mid = (lo + hi) / 2;
            (Finishes(number, check, index, at, sign * mid) ? lo : hi) = mid;
        }
        return lo;
    }

    void Intended(const std::string& label, int number, const LevelCheck& check) {
        const CheckBuild& build = check.intended;
        const BuildRun run = RunBuild(player_, number, check, build);
        std::string windowText = "no presses";
        float narrowest = 1e9f, widest = 0.0f;
        const std::vector<ButtonPress> presses = PlayerPresses(check, build);
        const bool allPressed = std::none_of(run.drive.pressedAt.begin(), run.drive.pressedAt.end(),
                                             [](float t) { return t < 0.0f; });
        const bool finished = run.drive.finished && run.problem.empty() && allPressed;
        std::string times;
        for (float t : run.drive.pressedAt) {
            char text[16];
            std::snprintf(text, sizeof text, "%s%.2f", times.empty() ? "" : " ", t);
            times += text;
        }
        if (windows && finished && !presses.empty()) {
            std::string each;
            for (std::size_t i = 0; i < presses.size(); ++i) {
                const float at = run.drive.pressedAt[i];
                const float w = Reach(number, check, i, at, 1.0f) + Reach(number, check, i, at, -1.0f);
                narrowest = std::min(narrowest, w);
                widest = std::max(widest, w);
                char one[16];
                std::snprintf(one, sizeof one, "%s%.2f", each.empty() ? "" : " ", w);
                each += one;
            }
            char text[64];
            std::snprintf(text, sizeof text, "windows %.2f..%.2f s", narrowest, widest);
            windowText = text;
            if (presses.size() > 1) windowText += " (" + each + ")";
        } else if (!presses.empty()) {
            windowText = "windows not measured";
        }
        std::printf("%s  %-30s %-20s %6.2f s  coins %-7s %s%s%s\n", label.c_str(), "intended", Result(run),
                    run.drive.seconds, Coins(run).c_str(), windowText.c_str(), times.empty() ? "" : "; pressed at ",
                    times.c_str());
        if (!run.problem.empty()) Fail(label, "intended build: " + run.problem);
        if (!run.playShown) Fail(label, "intended build: PLAY did not show");
        if (!allPressed) Fail(label, "intended build: a press was never made (its position not reached)");
        if (!run.drive.finished) Fail(label, "the intended build does not finish");
        if (run.drive.finished && (run.drive.seconds < check.minSeconds || run.drive.seconds > check.maxSeconds))
            Fail(label, "finish time outside " + std::to_string(check.minSeconds) + ".." +
                            std::to_string(check.maxSeconds) + " s");
        if (windows && finished && !presses.empty() && narrowest + 1e-4f < check.minWindow)
            Fail(label, "a press window is narrower than " + std::to_string(check.minWindow) + " s");
        if (check.wrong.empty()) Fail(label, "no wrong build is listed");
        // What a level offers with a button must be needed: the intended parts with no button ever pressed fail.
        const auto& parts = check.level->Parts();
        const bool buttons = std::any_of(parts.begin(), parts.end(), [](const auto& p) { return p.Part()->HasButton(); });
        const bool neverFired = std::any_of(check.wrong.begin(), check.wrong.end(), [&](const CheckBuild& w) {
            return PressesOf(check, w).empty() && w.mount.empty() && w.without.empty();
        });
        if (buttons && !neverFired) Fail(label, "no wrong build has the intended parts with no button pressed");
    }

    void Wrong(const std::string& label, int number, const LevelCheck& check, const CheckBuild& build) {
        const BuildRun run = RunBuild(player_, number, check, build);
        std::printf("%s  %-30s %-20s %6.2f s  coins %-7s%s\n", label.c_str(), build.name.c_str(), Result(run),
                    run.drive.seconds, Coins(run).c_str(), run.playShown ? "" : " (PLAY hidden; launched)");
        if (!run.problem.empty()) Fail(label, "'" + build.name + "': " + run.problem);
        if (run.drive.finished) Fail(label, "the wrong build '" + build.name + "' finishes");
    }

    engine::World world_;
    engine::SaveStore store_;
    GamePlayer player_;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> numbers;
    std::vector<std::string> common;  // passed on to each level's process
    std::string assetsDir;  // empty: $KESTOVA_ASSETS, else the program's data folder, as the game finds them
    bool windows = true, one = false;
    int jobs = 2;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) {
            assetsDir = argv[++i];
            common.push_back(arg);
            common.push_back(argv[i]);
        } else if (arg == "--no-windows") {
            windows = false;
            common.push_back(arg);
        } else if (arg == "--one") {
            one = true;
        } else if (arg == "--jobs" && i + 1 < argc) {
            jobs = std::atoi(argv[++i]);
            if (jobs < 1 || jobs > 16) return Usage();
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
    if (!one) return RunChildren(argv[0], numbers, common, jobs);
    for (int n : numbers) {
        checker.CheckLevel(n, database->GetLevel(n));
        std::fflush(stdout);
    }
    return checker.failures == 0 ? 0 : 1;
}
