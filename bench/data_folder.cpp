// Points assets and fonts at the build's data folder before any benchmark runs,
// as the program does at start-up.
#include "engine/core/log.h"
#include "engine/platform/data_paths.h"

namespace {

const bool kDataFolderSet = [] {
    engine::DataPaths data = engine::FindDataPaths({}, engine::ProgramDataDirectory());
    if (!data.ok()) engine::LogError("[Bench] " + data.error);
    engine::UseDataPaths(data);
    return data.ok();
}();

}  // namespace
