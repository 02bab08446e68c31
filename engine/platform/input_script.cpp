/*
 * Turns JSON text into a list of steps and back. LoadScript checks and reads a file and hands its
 * text to ParseScript, which passes each array element to ReadStep; that in turn uses ReadSeconds
 * and ReadTarget for the values. Errors travel up as plain text, and each level adds its own
 * context: the key first, then the step number and the source. WriteScript goes the other way and
 * shares the key names with the reader through ScriptStepKindName.
 */
#include "engine/platform/input_script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/format.h"
#include "engine/data/json_fields_internal.h"
#include "engine/platform/host_options.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// More drag events than this in one step is surely a typo (and would flood the sink).
constexpr int kMaximumDragEvents = 10000;
// Far beyond any screen, and well inside the float range pixels are kept in.
constexpr int kMaximumPixel = 1000000;

// ReadStep finds a step's kind by trying these in order, so a kind left out here would be refused
// as an unknown step.
constexpr ScriptStepKind kKinds[] = {ScriptStepKind::Wait,  ScriptStepKind::Down,       ScriptStepKind::Drag,
                                     ScriptStepKind::Up,    ScriptStepKind::Tap,        ScriptStepKind::Screenshot,
                                     ScriptStepKind::Key,   ScriptStepKind::Focus,      ScriptStepKind::Quit};

const char* TypeName(const Json& value) {
    if (value.is_number()) return "a number";
    if (value.is_boolean()) return "true/false";
    if (value.is_string()) return "a string";
    if (value.is_array()) return "an array";
    if (value.is_object()) return "an object";
    return "null";
}

// Each reader returns the error text ("" when fine).
std::string ReadSeconds(const Json& value, std::string_view key, double& out) {
    if (!value.is_number()) return Format("'{0}' needs a number of seconds, got {1}", key, TypeName(value));
    out = value.get<double>();
    // The negated form also refuses NaN, for which both comparisons are false.
    if (!(out >= 0 && out <= kMaximumRunSeconds))
        return Format("'{0}' needs 0 to {1} seconds, got {2}", key, kMaximumRunSeconds, value.dump());
    return {};
}

// Sets either the path or the pixel and leaves the other untouched, so a fresh target ends with
// exactly one of them.
std::string ReadTarget(const Json& value, std::string_view key, ScriptTarget& out) {
    if (value.is_string()) {
        out.path = value.get<std::string>();
        if (out.path.empty()) return Format("'{0}' needs a non-empty object path", key);
        return {};
    }
    if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number()) {
        double x = value[0].get<double>(), y = value[1].get<double>();
        // The range is checked on the doubles, before the cast to float can round them.
        if (!(std::abs(x) <= kMaximumPixel && std::abs(y) <= kMaximumPixel))
            return Format("'{0}' needs pixel coordinates from -{1} to {1}, got {2}", key, kMaximumPixel, value.dump());
        out.pixel = glm::vec2(static_cast<float>(x), static_cast<float>(y));
        return {};
    }
    return Format("'{0}' needs [x, y] in pixels or an object path, got {1}", key, value.dump());
}

// Works in three passes: find the one key that names the kind, refuse keys that don't belong to
// that kind, then read the values. The step should arrive with its defaults, since optional keys
// that are absent leave their fields alone.
std::string ReadStep(const Json& item, ScriptStep& step) {
    if (!item.is_object()) return Format("needs an object such as {\"wait\": 1}, got {0}", TypeName(item));
    const char* kindKey = nullptr;
    for (ScriptStepKind kind : kKinds) {
        if (!item.contains(ScriptStepKindName(kind))) continue;
        // The keys are named in kKinds order, not as written: {"up": P, "down": P} reports 'down'
        // and 'up'.
        if (kindKey) return Format("has both '{0}' and '{1}'; use one step for each", kindKey, ScriptStepKindName(kind));
        kindKey = ScriptStepKindName(kind);
        step.kind = kind;
    }
    if (!kindKey) {
        if (item.empty()) return "is empty; expected one of wait, down, drag, up, tap, screenshot, key, focus, quit";
        // This JSON type sorts its keys, so with several unknown ones the alphabetically first is
        // reported.
        return Format("unknown step '{0}'", item.begin().key());
    }
    for (auto it = item.begin(); it != item.end(); ++it) {
        const std::string& key = it.key();
        // Only a drag may carry "steps" or "seconds", which is why the reads of both further down
        // need no check of the kind.
        bool allowed = key == kindKey || (step.kind == ScriptStepKind::Drag && (key == "steps" || key == "seconds"));
        if (!allowed) return Format("unknown key '{0}' in a '{1}' step", key, kindKey);
    }
    const Json& value = item[kindKey];
    switch (step.kind) {
        case ScriptStepKind::Wait: return ReadSeconds(value, "wait", step.seconds);
        case ScriptStepKind::Screenshot:
            if (!value.is_string() || value.get<std::string>().empty())
                return Format("'screenshot' needs a file name, got {0}", value.dump());
            step.file = value.get<std::string>();
            return {};
        case ScriptStepKind::Quit:
            // The comparison is strict about type: 1 or "true" is refused like false.
            if (value != Json(true)) return Format("'quit' needs true, got {0}", value.dump());
            return {};
        case ScriptStepKind::Key:
            if (value == Json("back")) step.key = ScriptKey::Back;
            else if (value == Json("pause")) step.key = ScriptKey::Pause;
            else return Format("'key' needs \"back\" or \"pause\", got {0}", value.dump());
            return {};
        case ScriptStepKind::Focus:
            if (!value.is_boolean()) return Format("'focus' needs true or false, got {0}", value.dump());
            step.focused = value.get<bool>();
            return {};
        // Down, drag, up and tap leave the switch here to have their target read below.
        default: break;
    }
    if (std::string error = ReadTarget(value, kindKey, step.target); !error.empty()) return error;
    if (item.contains("steps")) {
        const Json& n = item["steps"];
        // A number written as 10.0 counts as a float and is refused. An unsigned value too big for
        // long long turns negative in the conversion and fails the lower bound.
        if (!n.is_number_integer() || n.get<long long>() < 1 || n.get<long long>() > kMaximumDragEvents)
            return Format("'steps' needs a whole number from 1 to {0}, got {1}", kMaximumDragEvents, n.dump());
        step.dragEvents = n.get<int>();
    }
    if (item.contains("seconds")) return ReadSeconds(item["seconds"], "seconds", step.seconds);
    return {};
}

nlohmann::ordered_json TargetJson(const ScriptTarget& target) {
    // A pixel takes precedence over a path. Its floats widen to double exactly, so reading them
    // back gives the same position.
    if (target.pixel) return nlohmann::ordered_json::array({target.pixel->x, target.pixel->y});
    return target.path;
}

}  // namespace

// These strings are the file format for both reading and writing: changing one makes existing
// scripts that use it fail to parse.
const char* ScriptStepKindName(ScriptStepKind kind) {
    switch (kind) {
        case ScriptStepKind::Wait: return "wait";
        case ScriptStepKind::Down: return "down";
        case ScriptStepKind::Drag: return "drag";
        case ScriptStepKind::Up: return "up";
        case ScriptStepKind::Tap: return "tap";
        case ScriptStepKind::Screenshot: return "screenshot";
        case ScriptStepKind::Key: return "key";
        case ScriptStepKind::Focus: return "focus";
        case ScriptStepKind::Quit: return "quit";
    }
    return "?";
}

// Stops at the first bad step. The steps gather in a local script that is moved into the result
// only after the last one is read, so a failure leaves the result's script empty.
ScriptParseResult ParseScript(std::string_view text, std::string_view source) {
    ScriptParseResult result;
    Json root;
    if (JsonTextError error; !ParseJsonText(text, root, error)) {
        // A number out of range has a path: "/2/wait" is in step 3.
        std::size_t step = 0;
        const char* last = error.path.data() + error.path.size();
        // Skips the leading slash and reads the array index: for "/2/wait" it reads 2 and stops at
        // the next slash, giving step 3. A path such as "/wait", from a root that is an object,
        // has no index and falls to the message without a step number. An empty path is passed as
        // an empty range, with no slash to skip.
        auto [end, ec] = std::from_chars(error.path.data() + (error.path.empty() ? 0 : 1), last, step);
        if (!error.path.empty() && ec == std::errc() && (end == last || *end == '/'))
            result.error = Format("{0}: step {1}: {2} (at {3})", source, step + 1, error.message, error.path);
        else if (!error.path.empty())
            result.error = Format("{0}: {1} (at {2})", source, error.message, error.path);
        else
            result.error = Format("{0}: not valid JSON: {1}", source, error.message);
        return result;
    }
    if (!root.is_array()) {
        result.error = Format("{0}: a script is a JSON array of steps, got {1}", source, TypeName(root));
        return result;
    }
    Script script;
    script.source = std::string(source);
    for (std::size_t i = 0; i < root.size(); ++i) {
        ScriptStep step;
        if (std::string error = ReadStep(root[i], step); !error.empty()) {
            result.error = Format("{0}: step {1}: {2}", source, i + 1, error);
            return result;
        }
        script.steps.push_back(std::move(step));
    }
    result.script = std::move(script);
    return result;
}

ScriptParseResult LoadScript(const std::string& path) {
    ScriptParseResult result;
    // Only a plain file: a FIFO would hold start-up until someone writes to it, a device such as
    // /dev/zero never ends.
    std::error_code ec;
    // The error_code overload reports failure without throwing. It follows symbolic links, so a
    // link to a regular file is accepted.
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        result.error = Format("{0}: cannot open the script file", path);
        return result;
    }
    if (!std::filesystem::is_regular_file(status)) {
        result.error = Format("{0}: a script must be a regular file", path);
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    // The file can exist and still refuse to open, for example for lack of read permission.
    if (!in) {
        result.error = Format("{0}: cannot open the script file", path);
        return result;
    }
    // The limit is checked before the buffer is allocated; a file of exactly kMaxScriptBytes still
    // passes.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxScriptBytes) {
        result.error = Format("{0}: the script is larger than {1} bytes", path, kMaxScriptBytes);
        return result;
    }
    // Read no further than the size seen, even if the file grows meanwhile.
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // If the file shrank after its size was taken, this cuts off the unread zero bytes, which
    // would otherwise reach the parser.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return ParseScript(text, path);
}

std::string WriteScript(const Script& script) {
    // ordered_json keeps "drag" ahead of its "steps" and "seconds".
    using Ordered = nlohmann::ordered_json;
    std::string text = "[";
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        const ScriptStep& step = script.steps[i];
        const char* key = ScriptStepKindName(step.kind);
        Ordered item = Ordered::object();
        switch (step.kind) {
            case ScriptStepKind::Wait: item[key] = step.seconds; break;
            case ScriptStepKind::Screenshot: item[key] = step.file; break;
            case ScriptStepKind::Quit: item[key] = true; break;
            case ScriptStepKind::Key: item[key] = step.key == ScriptKey::Back ? "back" : "pause"; break;
            case ScriptStepKind::Focus: item[key] = step.focused; break;
            default:
                item[key] = TargetJson(step.target);
                // One event over 0 seconds is what ReadStep assumes when both keys are absent, so
                // such a drag is written bare. If either value differs both are written: one event
                // over 0.5 s gives "steps": 1, "seconds": 0.5.
                if (step.kind == ScriptStepKind::Drag && (step.dragEvents != 1 || step.seconds != 0)) {
                    item["steps"] = step.dragEvents;
                    item["seconds"] = step.seconds;
                }
                break;
        }
        // dump without an indent puts no line breaks inside a step, which keeps each on its own
        // line.
        text += (i == 0 ? "\n  " : ",\n  ") + item.dump();
    }
    // An empty script comes out as "[]" and a newline.
    text += script.steps.empty() ? "]\n" : "\n]\n";
    return text;
}

}  // namespace engine
