#include "game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace game_process {

namespace fs = std::filesystem;

TestDir::TestDir() {
    const char* base = std::getenv("KESTOVA_TEST_TMP");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    path_ = fs::path(base && *base ? base : "/tmp") / "process" / (name + "." + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(path_, ec);
    fs::create_directories(path_);
}

TestDir::~TestDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

fs::path Script(const std::string& name) { return fs::path(KESTOVA_SOURCE_DIR) / "tests/process/scripts" / name; }

Game::Game(const Launch& launch) {
    std::vector<std::string> argv{KESTOVA_GAME_BINARY};
    argv.insert(argv.end(), launch.args.begin(), launch.args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    std::fflush(nullptr);  // the child must not flush the parent's buffered output again
    pid_ = ::fork();
    if (pid_ != 0) return;
    // Child: only async-signal-safe calls until exec.
    if (!launch.workingDir.empty() && ::chdir(launch.workingDir.c_str()) != 0) ::_exit(126);
    int out = ::open(launch.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) ::_exit(126);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::close(out);
    if (launch.fileSizeLimit) {
        rlimit limit{static_cast<rlim_t>(*launch.fileSizeLimit), static_cast<rlim_t>(*launch.fileSizeLimit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execv(cargv[0], cargv.data());
    ::_exit(127);
}

Game::~Game() {
    if (pid_ > 0 && !reaped_) Kill();
}

bool Game::Ended() {
    if (reaped_) return true;
    if (pid_ <= 0) return true;
    pid_t r = ::waitpid(pid_, &status_, WNOHANG);
    if (r == pid_) reaped_ = true;
    return reaped_;
}

void Game::Kill() {
    if (pid_ <= 0 || reaped_) return;
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
}

int Game::Wait(std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!Ended()) {
        if (std::chrono::steady_clock::now() > end) {
            Kill();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return status_;
}

bool Game::exited() const { return reaped_ && WIFEXITED(status_); }
int Game::exitCode() const { return WEXITSTATUS(status_); }
bool Game::killed() const { return reaped_ && WIFSIGNALED(status_); }
int Game::signal() const { return WTERMSIG(status_); }

int RunToEnd(const Launch& launch, std::chrono::milliseconds limit) {
    Game game(launch);
    return game.Wait(limit);
}

SavedProgress ReadProgress(const fs::path& saveFile) {
    using nlohmann::json;
    SavedProgress p;
    json root = json::parse(ReadFile(saveFile), nullptr, false);
    if (!root.is_object() || root.value("version", 0) != 1 || !root.contains("records") ||
        !root["records"].is_object()) {
        p.problem = "not a save file";
        return p;
    }
    p.readable = true;
    const json& records = root["records"];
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
    p.complete = true;
    p.level = level->get<int>();
    p.coins = coins->get<int>();
    return p;
}

std::vector<std::string> SaveProblems(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if ((line.rfind("warning: ", 0) == 0 || line.rfind("error: ", 0) == 0) && line.find("[Save]") != std::string::npos)
            lines.push_back(line);
    return lines;
}

std::vector<std::string> HeadlessArgs(const fs::path& saveDir, const fs::path& script, std::vector<std::string> extra) {
    std::vector<std::string> args{"--headless", "--save-dir", saveDir.string()};
    if (!script.empty()) {
        args.push_back("--script");
        args.push_back(script.string());
    }
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

}  // namespace game_process
