#pragma once
// A fresh assets root per test under $KESTOVA_TEST_TMP (set by CTest) or
// /tmp, with an Assets reading from it; removed when the test ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/assets.h"

namespace data_test {

class AssetDir {
public:
    AssetDir() {
        const char* base = std::getenv("KESTOVA_TEST_TMP");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::path(base && *base ? base : "/tmp") / "data" /
                (name + "." + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        assets_ = std::make_unique<engine::Assets>(path_.string());
    }
    ~AssetDir() {
        assets_.reset();
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

    // Writes <root>/<name>.json.
    void Write(const std::string& name, const std::string& text) const {
        auto file = path_ / (name + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    engine::Assets& assets() { return *assets_; }
    std::string root() const { return path_.string(); }

private:
    std::filesystem::path path_;
    std::unique_ptr<engine::Assets> assets_;
};

}  // namespace data_test
