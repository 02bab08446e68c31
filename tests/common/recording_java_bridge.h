#pragma once
// A Java bridge that answers like an Android device and writes down every
// call in a readable form, so a test can compare the exact sequence:
//   "FindClass android.os.VibrationEffect"
//   "CallStatic android.os.VibrationEffect.createOneShot(long 120, int 153)"
//   "Call vibrator.vibrate(Object effect)"
// Handles carry names: classes by their class name, the activity
// "activity", the vibrator service "vibrator", every effect "effect".
// FailOn makes a call of that method (or class lookup, or field) fail.
#include <map>
#include <string>
#include <vector>

#include "engine/platform/java_bridge.h"

namespace testing_support {

class RecordingJavaBridge : public engine::JavaBridge {
public:
    std::vector<std::string> calls;
    std::int32_t sdkInt = 30;
    std::string failOn;  // a method, field or class name whose call fails
    bool noVibrator = false;  // getSystemService answers null

    engine::JavaResult FindClass(const std::string& className) override {
        calls.push_back("FindClass " + className);
        if (className == failOn) return engine::JavaResult::Fail("java.lang.ClassNotFoundException: " + className);
        return engine::JavaResult::Ok(Handle(className));
    }
    engine::JavaResult GetStaticField(engine::JavaHandle javaClass, const std::string& field) override {
        calls.push_back("GetStaticField " + Name(javaClass) + "." + field);
        if (field == failOn) return engine::JavaResult::Fail("java.lang.NoSuchFieldError: " + field);
        if (field == "SDK_INT") return engine::JavaResult::Ok(sdkInt);
        if (field == "currentActivity") return engine::JavaResult::Ok(Handle("activity"));
        return engine::JavaResult::Fail("no such field " + field);
    }
    engine::JavaResult CallStatic(engine::JavaHandle javaClass, const std::string& method,
                                  const std::vector<engine::JavaValue>& arguments) override {
        calls.push_back("CallStatic " + Name(javaClass) + "." + method + Arguments(arguments));
        if (method == failOn) return engine::JavaResult::Fail("java.lang.IllegalArgumentException in " + method);
        return engine::JavaResult::Ok(Handle("effect"));
    }
    engine::JavaResult Call(engine::JavaHandle object, const std::string& method,
                            const std::vector<engine::JavaValue>& arguments) override {
        calls.push_back("Call " + Name(object) + "." + method + Arguments(arguments));
        if (method == failOn) return engine::JavaResult::Fail("java.lang.SecurityException: " + method);
        if (method == "getSystemService")
            return engine::JavaResult::Ok(noVibrator ? engine::JavaHandle{} : Handle("vibrator"));
        return engine::JavaResult::Ok();
    }

private:
    engine::JavaHandle Handle(const std::string& name) {
        auto [it, added] = handles_.try_emplace(name, engine::JavaHandle{handles_.size() + 1});
        return it->second;
    }
    std::string Name(engine::JavaHandle handle) const {
        for (const auto& [name, h] : handles_)
            if (h == handle) return name;
        return handle ? "?" : "null";
    }
    std::string Value(const engine::JavaValue& v) const {
        std::string type = engine::JavaTypeName(v);
        if (const auto* i = std::get_if<std::int32_t>(&v)) return type + " " + std::to_string(*i);
        if (const auto* l = std::get_if<std::int64_t>(&v)) return type + " " + std::to_string(*l);
        if (const auto* s = std::get_if<std::string>(&v)) return type + " \"" + *s + "\"";
        if (const auto* h = std::get_if<engine::JavaHandle>(&v)) return type + " " + Name(*h);
        if (const auto* la = std::get_if<std::vector<std::int64_t>>(&v)) return type + " " + List(*la);
        if (const auto* ia = std::get_if<std::vector<std::int32_t>>(&v)) return type + " " + List(*ia);
        return type;
    }
    template <class T>
    static std::string List(const std::vector<T>& values) {
        std::string out = "{";
        for (std::size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + std::to_string(values[i]);
        return out + "}";
    }
    std::string Arguments(const std::vector<engine::JavaValue>& arguments) const {
        std::string out = "(";
        for (std::size_t i = 0; i < arguments.size(); ++i) out += (i ? ", " : "") + Value(arguments[i]);
        return out + ")";
    }

    std::map<std::string, engine::JavaHandle> handles_;
};

}  // namespace testing_support
