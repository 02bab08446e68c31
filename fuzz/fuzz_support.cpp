/*
 * Sets up the process-wide state a fuzz target leans on: game types and data paths on the first
 * StartOnce, a scratch folder on the first ScratchDir. Both sit in function-local statics, so
 * later inputs in the same process reuse them. The file helpers pass raw bytes through unchanged,
 * and a failed write or start-up ends in Fail, which aborts.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/platform/data_paths.h"
#include "game/game_types.h"

namespace fuzz_support {

namespace fs = std::filesystem;

void StartOnce() {
    // The static's initializer does the work, so only the first call runs it and the flag's value
    // carries no meaning.
    static const bool started = [] {
        Kestova::RegisterGameTypes();
        // The checkout's assets and the build's fonts, whatever the working folder.
        engine::DataPaths data = engine::FindDataPaths(KESTOVA_SOURCE_DIR "/assets", engine::ProgramDataDirectory());
        if (!data.ok()) Fail(data.error);
        engine::UseDataPaths(data);
        return true;
    }();
    (void)started;
}

namespace {
// Owns the folder for the life of the process: the static in ScratchDir creates it on first use
// and its destructor removes it at normal exit. An abort skips the destructor.
struct Scratch {
    fs::path path;
    Scratch() {
        // Memory-backed when there is one: the save target syncs every file it writes.
        const char* base = std::getenv("TMPDIR");
        std::error_code ec;
        // An unset or empty TMPDIR falls through to the next choice.
        fs::path folder = base && *base ? base : fs::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
        path = folder / ("kestova-fuzz-" + std::to_string(::getpid()));
        // Process ids are reused, so a folder left by an aborted run may already have this name.
        fs::remove_all(path, ec);
        fs::create_directories(path);
    }
    ~Scratch() {
        // The error code overload keeps a failed removal from throwing out of a destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};
}  // namespace

const fs::path& ScratchDir() {
    static const Scratch scratch;
    return scratch.path;
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) Fail("cannot write the scratch file " + path.string());
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

void Fail(std::string_view what) {
    // A string_view need not end in a null byte, so its length is passed along.
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzz_support
