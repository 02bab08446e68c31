#include "engine/data/json_fields_internal.h"

namespace engine {

std::string JoinJsonPath(std::string_view base, std::string_view name) {
    std::string path(base);
    path += '/';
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
    std::size_t before = errors.size();
    JsonReader reader(object, errors, context, std::move(path));
    if (object.is_object()) reflect(reader);
    return errors.size() == before;
}

nlohmann::json WriteFields(const std::function<void(Fields&)>& reflect, WriteContext* context) {
    JsonWriter writer(context);
    reflect(writer);
    return std::move(writer.result());
}

std::string DescribeErrors(const ErrorList& errors) {
    std::string text;
    for (const FieldError& e : errors) {
        if (!text.empty()) text += '\n';
        text += (e.path.empty() ? std::string("/") : e.path) + ": " + e.message;
    }
    return text;
}

}  // namespace engine
