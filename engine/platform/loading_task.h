#pragma once
// One step of the start-up loading sequence (a consent form, a download...).
// The loading facility activates its tasks in order and loads the scene once
// every one has finished. A task finishes once: the first CompleteTask wins.
#include "engine/core/event.h"

namespace engine {

class LoadingTask {
public:
    enum class CompleteStatus { Skipped = 0, Completed = 1, Failed = 2 };

    virtual ~LoadingTask() = default;

    bool IsActive() const { return isActive; }
    bool IsFinished() const { return isFinished; }
    CompleteStatus Status() const { return status; }

    // Raised once, when the task finishes, with its status.
    Event<CompleteStatus> OnTaskCompleted;

    // The loading sequence's call when the task's turn comes.
    void Activate() {
        isActive = true;
        OnTaskActivated();
    }

protected:
    virtual void OnTaskActivated() = 0;
    // Finishes the task with the status; later calls do nothing.
    void CompleteTask(CompleteStatus completeStatus) {
        if (isFinished) return;
        status = completeStatus;
        isFinished = true;
        OnTaskCompleted.Invoke(completeStatus);
    }

    bool isActive = false;
    bool isFinished = false;
    CompleteStatus status = CompleteStatus::Skipped;
};

}  // namespace engine
