#pragma once
// Where the program's data lives. The game's folder (share/kestova) sits
// beside the program's own folder, as installed (<prefix>/bin/kestova with
// <prefix>/share/kestova) and in the build tree (build/app/kestova with
// build/share/kestova), so the program runs from any working folder:
//   share/kestova/assets   authored data (the build tree links the checkout's)
//   share/kestova/fonts    the interface's font files, copied at configure time
// The asset folder can be pointed elsewhere with --assets DIR or the
// KESTOVA_ASSETS environment variable (the option wins).
#include <filesystem>
#include <string>

namespace engine {

inline constexpr const char* kAssetsVariable = "KESTOVA_ASSETS";
inline constexpr const char* kRegularFontFile = "Quicksand-Regular.ttf";
inline constexpr const char* kBoldFontFile = "Quicksand-Bold.ttf";

struct DataPaths {
    std::filesystem::path assets;  // the asset folder
    std::filesystem::path fonts;   // holds kRegularFontFile and kBoldFontFile
    std::string error;             // empty when both are there; else one line, ready to print
    bool ok() const { return error.empty(); }
};

// The data folder next to the running program: <program folder>/../share/kestova.
std::filesystem::path ProgramDataDirectory();

// Picks the asset folder (assetsOption, else $KESTOVA_ASSETS, else the data
// folder's) and the font folder under dataDirectory, and checks that both are
// there; error names what is missing and where it was looked for.
DataPaths FindDataPaths(const std::string& assetsOption, const std::filesystem::path& dataDirectory);

// Makes assets and fonts load from there from now on (the default asset root and the font files).
void UseDataPaths(const DataPaths& paths);

}  // namespace engine
