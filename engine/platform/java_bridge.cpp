/*
 * Holds the process-wide pointer to the installed bridge and the checked ways to unpack a call's
 * result. HandleOrThrow and IntOrThrow both go through ValueOrThrow, so a failed call throws its
 * own error text before the type is looked at.
 */
#include "engine/platform/java_bridge.h"

namespace engine {

namespace {
// Not owned: whoever installs a bridge must keep it alive until it is replaced or cleared.
JavaBridge* currentBridge = nullptr;
}  // namespace

const char* JavaTypeName(const JavaValue& value) {
    // The numbers are positions in the JavaValue variant, so reordering its alternatives means
    // changing these too.
    switch (value.index()) {
        case 0: return "void";
        case 1: return "boolean";
        case 2: return "int";
        case 3: return "long";
        case 4: return "float";
        case 5: return "String";
        case 6: return "Object";
        case 7: return "long[]";
        case 8: return "int[]";
    }
    return "?";
}

const JavaValue& JavaResult::ValueOrThrow() const {
    if (!ok()) throw JavaError(error);
    return value;
}

JavaHandle JavaResult::HandleOrThrow() const {
    const JavaValue& v = ValueOrThrow();
    if (const auto* handle = std::get_if<JavaHandle>(&v)) {
        if (*handle) return *handle;
        throw JavaError("the Java call returned null");
    }
    throw JavaError(std::string("expected an object, the Java call returned ") + JavaTypeName(v));
}

std::int32_t JavaResult::IntOrThrow() const {
    const JavaValue& v = ValueOrThrow();
    // Matches int alone; a long is refused, not narrowed.
    if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
    throw JavaError(std::string("expected an int, the Java call returned ") + JavaTypeName(v));
}

JavaBridge* JavaBridge::Current() { return currentBridge; }

void JavaBridge::SetCurrent(JavaBridge* bridge) { currentBridge = bridge; }

}  // namespace engine
