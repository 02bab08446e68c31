/*
 * Wraps the field reader and writer in single calls, turns JSON text into a value or an error, and
 * builds the JSON pointers that errors carry. Text that fails on an oversized number is parsed
 * twice: ParseJsonText catches the exception, then PathOfParseStop repeats the parse to find the
 * place. Any other parse failure is reported with an empty path.
 */
#include "engine/data/json_fields_internal.h"

#include <exception>

namespace engine {

std::string JoinJsonPath(std::string_view base, std::string_view name) {
    std::string path(base);
    path += '/';
    // A single pass keeps an inserted '~' from being escaped again: base "/a" with name "b/c~d"
    // gives "/a/b~1c~0d".
    for (char c : name) {
        if (c == '~') path += "~0";
        else if (c == '/') path += "~1";
        else path += c;
    }
    return path;
}

std::string JoinJsonPath(std::string_view base, std::size_t index) {
    return std::string(base) + "/" + std::to_string(index);
}

bool ReadFields(const nlohmann::json& object, const std::function<void(Fields&)>& reflect, ErrorList& errors,
                ReadContext* context, std::string path) {
    // The list may already hold errors from earlier reads, so success means that it did not grow
    // during this one.
    std::size_t before = errors.size();
    JsonReader reader(object, errors, context, std::move(path));
    if (object.is_object()) reflect(reader);
    return errors.size() == before;
}

nlohmann::json WriteFields(const std::function<void(Fields&)>& reflect, WriteContext* context,
                           std::vector<std::string>* nonFinite) {
    JsonWriter writer(context);
    reflect(writer);
    if (nonFinite) *nonFinite = writer.nonFinite();
    return std::move(writer.result());
}

namespace {

// The parser's message without its "[json.exception.parse_error.101] " prefix.
std::string ParserMessage(const std::exception& e) {
    std::string what = e.what();
    if (auto close = what.find("] "); !what.empty() && what.front() == '[' && close != std::string::npos)
        what = what.substr(close + 2);
    return what;
}

// Parses again, following the path with the parser's callback, to learn
// where the parse stops: the callback has seen every key and element before
// the number that overflows.
std::string PathOfParseStop(std::string_view text) {
    using json = nlohmann::json;
    struct Frame {
        bool array = false;
        std::size_t index = 0;  // elements seen so far (array)
        std::string key;        // the current key (object)
    };
    // One frame per open object or array, outermost first. For {"points": [1, {"x": 1e400}]} the
    // frames left at the stop hold key points, index 1 and key x, which gives "/points/1/x".
    std::vector<Frame> frames;
    auto follow = [&](int, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start: frames.push_back({false, 0, {}}); break;
            case json::parse_event_t::array_start: frames.push_back({true, 0, {}}); break;
            case json::parse_event_t::key: frames.back().key = parsed.get<std::string>(); break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                frames.pop_back();
                [[fallthrough]];
            case json::parse_event_t::value:
                // A finished element, plain or a container just popped, advances the enclosing
                // array, so index always names the element to be parsed next.
                if (!frames.empty() && frames.back().array) ++frames.back().index;
                break;
        }
        return true;  // a discarded value would hide the events inside it
    };
    try {
        json partial = json::parse(text, follow);  // throws at the same number
    } catch (const json::exception&) {
    }
    std::string path;
    for (const Frame& f : frames) path = f.array ? JoinJsonPath(path, f.index) : JoinJsonPath(path, f.key);
    return path;
}

}  // namespace

bool ParseJsonText(std::string_view text, nlohmann::json& out, JsonTextError& error) {
    try {
        out = nlohmann::json::parse(text);
        // Has to come before the std::exception handler, which also matches this type and would
        // leave the path empty.
        return true;
    } catch (const nlohmann::json::out_of_range& e) {
        // "number overflow parsing '1e400'"
        std::string what = ParserMessage(e);
        std::size_t open = what.find('\'');
        std::string number = open == std::string::npos ? what : what.substr(open + 1, what.rfind('\'') - open - 1);
        error = {PathOfParseStop(text), "number " + number + " is out of range"};
    } catch (const std::exception& e) {
        error = {{}, ParserMessage(e)};
    }
    // A parse that throws leaves the caller's old value in out; null keeps that from passing for a
    // result.
    out = nullptr;
    return false;
}

std::string DescribeErrors(const ErrorList& errors) {
    std::string text;
    for (const FieldError& e : errors) {
        // The separator goes before every line but the first, so the text has no trailing newline.
        if (!text.empty()) text += '\n';
        text += (e.path.empty() ? std::string("/") : e.path) + ": " + e.message;
    }
    return text;
}

}  // namespace engine
