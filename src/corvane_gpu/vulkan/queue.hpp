#pragma once

#include "corvane_gpu/vulkan/staging_pool.hpp"

#include <deque>
#include <mutex>

namespace corvane::gpu {

/// Orders all work on a device, and keeps each submission alive until it has run. Its functions throw `Failure`.
class Queue {
public:
    explicit Queue(const DeviceOptions& options);
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;
    ~Queue();

    const std::shared_ptr<const Context>& context() const { return context_; }

    /// Where writes, clears and layout changes gather; it is submitted ahead of the next recording.
    Recording& transfers();
    /// Room for bytes that `transfers()` will copy to the device. May submit the transfers gathered so far.
    StagingSlice stage_upload(std::size_t size);
    /// Room for bytes that `transfers()` will copy from the device; readable until the next call.
    StagingSlice stage_readback(std::size_t size);

    /// Notes a write that could not be recorded, so that the next `submit` fails rather than drawing stale data.
    void drop_write(std::string_view reason);
    void throw_if_write_was_dropped();

    void submit(std::unique_ptr<Recording> recording);
    /// Submits the transfers, signalling `done` after them if it is given.
    void flush(VkSemaphore done = VK_NULL_HANDLE);
    void wait_idle();
    /// Signals `fence` once all the work submitted so far has run.
    void signal_when_done(VkFence fence);

    // The Vulkan queue itself may be used from another thread through these alone, which take turns with the
    // submissions of the thread that owns this queue.
    VkResult present(const VkPresentInfoKHR& info);
    void wait_for_vulkan_queue();

private:
    struct Submission {
        VkFence fence = VK_NULL_HANDLE;
        std::unique_ptr<Recording> recording;
    };

    void start(std::unique_ptr<Recording> recording, VkSemaphore done);
    /// Releases finished submissions, waiting until no more than `most_left` remain.
    void retire(std::size_t most_left);

    std::shared_ptr<const Context> context_;
    StagingPool uploads_;
    StagingPool readbacks_;
    std::unique_ptr<Recording> transfers_;
    std::size_t staged_bytes_ = 0;
    std::string dropped_write_;
    std::deque<Submission> running_;
    std::mutex vulkan_queue_lock_;
};

} // namespace corvane::gpu
