// Input scripts: parse, write back, parse again; the steps must come back the
// same and the written text must be a fixed point.
#include "engine/platform/input_script.h"
#include "fuzz/fuzz_support.h"

using namespace fuzz_support;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::ScriptParseResult first = engine::ParseScript(Text(data, size), "fuzz");
    if (!first.ok()) {
        Check(first.script.steps.empty(), "a refused script keeps no steps");
        return 0;
    }
    std::string written = engine::WriteScript(first.script);
    engine::ScriptParseResult second = engine::ParseScript(written, "written");
    Check(second.ok(), "the written script parses: " + second.error + "\n" + written);
    Check(second.script.steps == first.script.steps, "the written script has the same steps:\n" + written);
    Check(engine::WriteScript(second.script) == written, "writing again gives the same text:\n" + written);
    return 0;
}
