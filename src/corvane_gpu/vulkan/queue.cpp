#include "corvane_gpu/vulkan/queue.hpp"

#include <limits>

namespace corvane::gpu {
namespace {

// Both bound the memory held by a caller that runs far ahead of the device.
constexpr std::size_t most_running_submissions = 32;
constexpr std::size_t most_staged_bytes = std::size_t{64} << 20;

constexpr std::uint64_t forever = std::numeric_limits<std::uint64_t>::max();

} // namespace

Queue::Queue(const DeviceOptions& options)
    : context_(std::make_shared<Context>(options)), uploads_(context_, MemoryKind::Upload),
      readbacks_(context_, MemoryKind::Readback) {}

Queue::~Queue() {
    wait_for_vulkan_queue();
    for (const Submission& submission : running_) vkDestroyFence(context_->device, submission.fence, nullptr);
}

Recording& Queue::transfers() {
    if (!transfers_) transfers_ = std::make_unique<Recording>(context_, "corvane.gpu.transfers");
    return *transfers_;
}

StagingSlice Queue::stage_upload(std::size_t size) {
    if (staged_bytes_ > most_staged_bytes) wait_idle();
    retire(most_running_submissions);
    staged_bytes_ += size;
    return uploads_.take(size, transfers());
}

StagingSlice Queue::stage_readback(std::size_t size) { return readbacks_.take(size, transfers()); }

void Queue::drop_write(std::string_view reason) {
    context_->instance.report(reason);
    if (dropped_write_.empty()) dropped_write_ = reason;
}

void Queue::throw_if_write_was_dropped() {
    if (!dropped_write_.empty()) throw Failure(std::exchange(dropped_write_, {}));
}

void Queue::submit(std::unique_ptr<Recording> recording) {
    flush();
    start(std::move(recording), VK_NULL_HANDLE);
}

void Queue::flush(VkSemaphore done) {
    staged_bytes_ = 0;
    if (transfers_) start(std::move(transfers_), done);
}

void Queue::wait_idle() {
    flush();
    retire(0);
}

void Queue::signal_when_done(VkFence fence) {
    const std::scoped_lock lock(vulkan_queue_lock_);
    check(vkQueueSubmit(context_->queue, 0, nullptr, fence), "submit GPU work");
}

VkResult Queue::present(const VkPresentInfoKHR& info) {
    const std::scoped_lock lock(vulkan_queue_lock_);
    return vkQueuePresentKHR(context_->queue, &info);
}

void Queue::wait_for_vulkan_queue() {
    const std::scoped_lock lock(vulkan_queue_lock_);
    vkQueueWaitIdle(context_->queue);
}

void Queue::start(std::unique_ptr<Recording> recording, VkSemaphore done) {
    const VkCommandBuffer commands = recording->finish();
    const VkSubmitInfo info{.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO,
                            .commandBufferCount = 1,
                            .pCommandBuffers = &commands,
                            .signalSemaphoreCount = done ? 1u : 0u,
                            .pSignalSemaphores = &done};
    const VkFenceCreateInfo fence_info{.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
    VkFence fence = VK_NULL_HANDLE;
    check(vkCreateFence(context_->device, &fence_info, nullptr, &fence), "create a fence");

    VkResult result = VK_SUCCESS;
    {
        const std::scoped_lock lock(vulkan_queue_lock_);
        result = vkQueueSubmit(context_->queue, 1, &info, fence);
    }
    if (result != VK_SUCCESS) vkDestroyFence(context_->device, fence, nullptr);
    check(result, "submit GPU work");
    running_.push_back({fence, std::move(recording)});
    retire(most_running_submissions);
}

void Queue::retire(std::size_t most_left) {
    while (!running_.empty()) {
        const VkFence fence = running_.front().fence;
        const VkResult result = running_.size() > most_left
                                    ? vkWaitForFences(context_->device, 1, &fence, VK_TRUE, forever)
                                    : vkGetFenceStatus(context_->device, fence);
        check(result, "wait for GPU work");
        if (result != VK_SUCCESS) return;
        vkDestroyFence(context_->device, fence, nullptr);
        running_.pop_front();
    }
}

} // namespace corvane::gpu
