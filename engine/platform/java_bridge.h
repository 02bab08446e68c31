#pragma once
// The contract through which game code reaches the platform's Java classes on
// Android: find a class, read a static field, call static and instance
// methods with boxed arguments. The Android host provides an implementation
// over JNI and installs it with JavaBridge::SetCurrent; desktop and headless
// hosts install none, so JavaBridge::Current() is null there.
//
//     JavaBridge& java = *JavaBridge::Current();
//     JavaResult version = java.GetStaticField(java.FindClass("android.os.Build$VERSION").value, "SDK_INT");
//
// Every operation answers a JavaResult: the value, or the failure text (a
// Java exception, a missing class or method, a wrong argument). Nothing here
// throws; JavaResult::ValueOrThrow is for callers that gather a sequence of
// calls inside one error handler.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// A reference to a Java class or object held by the bridge. Two handles with
// the same id name the same Java reference; id 0 is Java's null.
struct JavaHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const JavaHandle&) const = default;
};

// One boxed argument or return value. The alternative picks the Java type of
// the parameter: int (int), long (std::int64_t), float, boolean, String,
// an object or class, long[] and int[].
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, std::string, JavaHandle,
                               std::vector<std::int64_t>, std::vector<std::int32_t>>;

// Java's type name of a boxed value ("int", "long", "long[]"...), for messages and fakes.
const char* JavaTypeName(const JavaValue& value);

// A failed bridge call, raised only by JavaResult::ValueOrThrow.
class JavaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct JavaResult {
    JavaValue value;
    std::string error;  // empty on success

    bool ok() const { return error.empty(); }
    static JavaResult Ok(JavaValue v = {}) { return {std::move(v), {}}; }
    static JavaResult Fail(std::string message) { return {{}, std::move(message)}; }

    // The value; a failure, or a value of another type than asked for, throws JavaError.
    const JavaValue& ValueOrThrow() const;
    JavaHandle HandleOrThrow() const;
    std::int32_t IntOrThrow() const;
};

class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    // The class by its binary name ("android.os.VibrationEffect", "android.os.Build$VERSION").
    virtual JavaResult FindClass(const std::string& className) = 0;
    virtual JavaResult GetStaticField(JavaHandle javaClass, const std::string& field) = 0;
    virtual JavaResult CallStatic(JavaHandle javaClass, const std::string& method,
                                  const std::vector<JavaValue>& arguments) = 0;
    virtual JavaResult Call(JavaHandle object, const std::string& method, const std::vector<JavaValue>& arguments) = 0;

    // The bridge of the running host; null where there is no Java (desktop, headless, tests).
    static JavaBridge* Current();
    // The host installs its bridge at start and removes it (null) on the way out.
    static void SetCurrent(JavaBridge* bridge);
};

}  // namespace engine
