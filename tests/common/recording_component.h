#pragma once
// A component that appends each hook it receives ("A.created", "A.enabled",
// ...) to a shared journal, so tests can compare hook order across objects.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace testing_support {

using Journal = std::vector<std::string>;

class RecordingComponent : public engine::Component {
public:
    Journal* journal = nullptr;
    std::string label;  // defaults to the object's name
    std::function<void(RecordingComponent&, const std::string& hook)> onHook;

    RecordingComponent() = default;
    // Journal and label are given at construction so the hooks that run
    // inside AddComponent are recorded too.
    explicit RecordingComponent(Journal* j, std::string l = {}) : journal(j), label(std::move(l)) {}

protected:
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnStart() override { Note("start"); }
    void OnFixedStep() override { Note("fixed"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }

private:
    void Note(const std::string& hook) {
        if (journal) journal->push_back((label.empty() ? object().name() : label) + "." + hook);
        if (onHook) onHook(*this, hook);
    }
};

}  // namespace testing_support
