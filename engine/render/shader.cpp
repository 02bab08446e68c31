/*
 * Exposes shader passes as named data fields, joins their lines into source text, and numbers
 * property names from one process-wide list that only grows.
 */
#include "engine/render/shader.h"

#include "engine/data/fields.h"

namespace engine {

void ShaderPass::Reflect(Fields& f) { f("name", name)("fragment", fragment); }

std::string ShaderPass::FragmentSource() const {
    std::string source;
    for (const std::string& line : fragment) {
        source += line;
        source += '\n';
    }
    return source;
}

void Shader::Reflect(Fields& f) { f("passes", passes); }

namespace {
std::vector<std::string>& PropertyNames() {
    static std::vector<std::string> names;
    return names;
}
}  // namespace

std::int32_t Shader::PropertyToID(std::string_view name) {
    auto& names = PropertyNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<std::int32_t>(i + 1);
    names.emplace_back(name);
    return static_cast<std::int32_t>(names.size());
}

const std::string& Shader::PropertyName(std::int32_t id) {
    static const std::string none;
    const auto& names = PropertyNames();
    // The reference points into the list, so a later PropertyToID that adds a name can invalidate
    // it.
    return id >= 1 && static_cast<std::size_t>(id) <= names.size() ? names[static_cast<std::size_t>(id - 1)] : none;
}

}  // namespace engine
