/*
 * Gives a test its own folder, whose name joins the suite, the test and the process id, so test
 * processes running side by side do not share files. The constructor empties and creates it,
 * Write, Read and Exists take names relative to it, and the destructor deletes it.
 */
#pragma once
// A fresh directory per test under $KESTOVA_TEST_TMP (set by CTest) or /tmp,
// removed again when the test ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

class SaveTestDir {
public:
    SaveTestDir() {
        const char* base = std::getenv("KESTOVA_TEST_TMP");
        // Null outside a running test, so build the object inside a test body or fixture.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Parameterised names contain slashes, which would make nested folders: A/B.c/0 becomes
        // A_B.c_0.
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::path(base && *base ? base : "/tmp") / "save" /
                (name + "." + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~SaveTestDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        std::ostringstream out;
        // A missing file reads as an empty string.
        out << in.rdbuf();
        return out.str();
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
