#pragma once

#include <tbb/task_group.h>

#include <utility>

namespace corvane::renderer {

/// Lets go of what a frame no longer needs on another thread, and waits for it all before it ends, so that nothing
/// is still being freed once its owner is gone.
struct PendingReleases {
    tbb::task_group tasks;

    template <typename Value>
    void release(Value value) {
        tasks.run([value = std::move(value)] {});
    }

    PendingReleases() = default;
    PendingReleases(const PendingReleases&) = delete;
    PendingReleases& operator=(const PendingReleases&) = delete;
    ~PendingReleases() { tasks.wait(); }
};

} // namespace corvane::renderer
