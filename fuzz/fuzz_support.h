#pragma once
// Shared by the fuzz targets: one-time start-up, a scratch folder per process,
// file helpers and a check that stops the run with a message.
//
// Each target defines LLVMFuzzerTestOneInput. Built with clang's libFuzzer it
// is driven by the fuzzer; in the normal build replay_main.cpp feeds it the
// files of the regression and seed folders.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz_support {

// Registers the game's kinds and points assets and fonts at the checkout's and
// the build's data folder, once (as the program does at start-up).
void StartOnce();

// A folder of this process under $TMPDIR (else /dev/shm, else /tmp), removed at exit.
const std::filesystem::path& ScratchDir();

void WriteFile(const std::filesystem::path& path, std::string_view bytes);
// Empty string when the file cannot be read.
std::string ReadFile(const std::filesystem::path& path);

std::string_view Text(const std::uint8_t* data, std::size_t size);

// Prints what failed and aborts, so the fuzzer records the input as a crash.
[[noreturn]] void Fail(std::string_view what);
inline void Check(bool ok, std::string_view what) {
    if (!ok) Fail(what);
}

}  // namespace fuzz_support

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Optional one-time set-up before the first input (weak: a target may leave it out).
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
