#include "corvane_gpu/surface.hpp"

#include "corvane_gpu/vulkan/queue.hpp"
#include "corvane_gpu/vulkan/swapchain.hpp"

#include <algorithm>
#include <condition_variable>
#include <limits>
#include <thread>

namespace corvane::gpu {
namespace {

constexpr std::uint64_t acquire_timeout_nanoseconds = 250'000'000;

Extent at_least_one_pixel(Extent size) { return {std::max(size.width, 1u), std::max(size.height, 1u)}; }

} // namespace

/// Takes a window's images through acquire and present, and replaces them when they no longer fit.
///
/// A frame is shown by a thread of its own once the device has drawn it, so that the caller goes on with the next
/// frame meanwhile: a software device shows a frame only when it is complete, and then copies it to the display.
/// The next `acquire` waits for that showing, which the window's images need, and hears how it went.
class Presenter {
public:
    Presenter(Device device, NativeWindow window, Extent size)
        : device_(std::move(device)), window_(window), size_(at_least_one_pixel(size)),
          surface_(std::in_place, context().instance, window), format_(choose_surface_format(context(), *surface_)),
          shower_([this](std::stop_token stop) { show_frames(stop); }) {}
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;
    ~Presenter() {
        shower_.request_stop();
        shower_.join();
        drop_swapchain();
    }

    TextureFormat format() const { return format_; }

    void resize(Extent size) {
        size_ = at_least_one_pixel(size);
        if (swapchain_ && swapchain_->size != size_) outdated_ = true;
    }

    Result<SurfaceImage, SurfaceError> acquire() {
        if (!frame_) {
            hear_of_last_showing();
            auto acquired = try_acquire();
            // Both are cured by the rebuild with which the second attempt starts.
            if (!acquired && (acquired.error() == SurfaceError::Outdated || acquired.error() == SurfaceError::Lost)) {
                acquired = try_acquire();
            }
            if (!acquired) return fail(acquired.error());
            frame_ = *acquired;
        }
        return frame_->image;
    }

    void present() {
        if (!frame_) return;
        const auto presented = failure_as_value([&] { queue_for_display(*frame_); });
        frame_.reset();
        if (!presented) give_up_surface(presented.error());
    }

private:
    struct Frame {
        std::uint32_t index = 0;
        SurfaceImage image;
    };

    /// A frame handed to the showing thread, and how the last one went.
    struct Showing {
        std::optional<std::uint32_t> index;
        VkSwapchainKHR swapchain = VK_NULL_HANDLE;
        VkSemaphore drawn = VK_NULL_HANDLE;
        VkFence finished = VK_NULL_HANDLE;
        VkResult outcome = VK_SUCCESS;
    };

    Queue& queue() const { return *device_.state(); }
    const Context& context() const { return *queue().context(); }

    Result<Frame, SurfaceError> try_acquire() {
        const auto outcome = failure_as_value([&] {
            if (outdated_ || !swapchain_ || !swapchain_->handle) rebuild();
            return next_image();
        });
        if (outcome) return *outcome;
        give_up_surface(outcome.error());
        return fail(SurfaceError::Lost);
    }

    Result<Frame, SurfaceError> next_image() {
        if (!swapchain_->handle) return fail(SurfaceError::Occluded);
        const VkDevice device = context().device;
        std::uint32_t index = 0;
        const VkResult result = vkAcquireNextImageKHR(device, swapchain_->handle, acquire_timeout_nanoseconds,
                                                      VK_NULL_HANDLE, swapchain_->acquired, &index);
        note_fit(result);
        if (result == VK_ERROR_OUT_OF_DATE_KHR) return fail(SurfaceError::Outdated);
        if (result == VK_TIMEOUT || result == VK_NOT_READY) return fail(SurfaceError::Timeout);
        check(result, "acquire a window image");

        // Waiting here, not on the queue, paces the caller to the display and keeps input latency low.
        check(vkWaitForFences(device, 1, &swapchain_->acquired, VK_TRUE, std::numeric_limits<std::uint64_t>::max()),
              "wait for a window image");
        check(vkResetFences(device, 1, &swapchain_->acquired), "reset a fence");

        const Texture texture = texture_for(index);
        const bool kept = swapchain_->shown[index];
        record_layout_change(texture, kept ? VK_IMAGE_LAYOUT_PRESENT_SRC_KHR : VK_IMAGE_LAYOUT_UNDEFINED,
                             VK_IMAGE_LAYOUT_GENERAL);
        return Frame{index, {texture.view(), index, kept}};
    }

    void queue_for_display(const Frame& frame) {
        const VkSemaphore drawn = swapchain_->drawn[frame.index];
        const VkFence finished = swapchain_->finished[frame.index];
        record_layout_change(frame.image.view.texture(), VK_IMAGE_LAYOUT_GENERAL, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR);
        queue().flush(drawn);
        // The image's last showing ended before it was acquired again, and with it the wait for this fence.
        check(vkResetFences(context().device, 1, &finished), "reset a fence");
        queue().signal_when_done(finished);
        const std::scoped_lock lock(showing_lock_);
        showing_ = {frame.index, swapchain_->handle, drawn, finished, VK_SUCCESS};
        swapchain_->shown[frame.index] = true;
        showing_changed_.notify_all();
    }

    /// Shows each frame handed over once the device has drawn it, without holding the queue meanwhile.
    void show_frames(std::stop_token stop) {
        std::unique_lock lock(showing_lock_);
        while (true) {
            if (!showing_changed_.wait(lock, stop, [&] { return showing_.index.has_value(); })) return;
            const Showing frame = showing_;
            lock.unlock();
            VkResult outcome = vkWaitForFences(context().device, 1, &frame.finished, VK_TRUE,
                                               std::numeric_limits<std::uint64_t>::max());
            if (outcome == VK_SUCCESS) {
                const VkPresentInfoKHR info{.sType = VK_STRUCTURE_TYPE_PRESENT_INFO_KHR,
                                            .waitSemaphoreCount = 1,
                                            .pWaitSemaphores = &frame.drawn,
                                            .swapchainCount = 1,
                                            .pSwapchains = &frame.swapchain,
                                            .pImageIndices = &*frame.index};
                outcome = queue().present(info);
            }
            lock.lock();
            showing_.index.reset();
            showing_.outcome = outcome;
            showing_changed_.notify_all();
        }
    }

    /// Waits until the frame handed over last is shown, and takes note of how that went.
    void hear_of_last_showing() {
        VkResult outcome = VK_SUCCESS;
        {
            std::unique_lock lock(showing_lock_);
            showing_changed_.wait(lock, [&] { return !showing_.index; });
            outcome = std::exchange(showing_.outcome, VK_SUCCESS);
        }
        note_fit(outcome);
        if (outcome != VK_ERROR_OUT_OF_DATE_KHR) {
            const auto shown = failure_as_value([&] { check(outcome, "present a frame"); });
            if (!shown) give_up_surface(shown.error());
        }
    }

    void note_fit(VkResult result) {
        if (result == VK_SUBOPTIMAL_KHR || result == VK_ERROR_OUT_OF_DATE_KHR) outdated_ = true;
    }

    Texture texture_for(std::uint32_t index) const {
        return Texture(make_object<TextureState>(queue().context(), swapchain_->label, [&](TextureState& texture) {
            texture.borrowed = true;
            texture.handle = swapchain_->images[index];
            texture.size = swapchain_->size;
            texture.format = format_;
        }));
    }

    void record_layout_change(const Texture& texture, VkImageLayout from, VkImageLayout to) const {
        Recording& transfers = queue().transfers();
        transfers.record([&](VkCommandBuffer commands) { change_layout(commands, transfers.use(texture), from, to); });
    }

    void rebuild() {
        drop_swapchain();
        if (!surface_) surface_.emplace(context().instance, window_);
        swapchain_.emplace();
        swapchain_->context = queue().context();
        swapchain_->label = "corvane.gpu.surface";
        swapchain_->create(*surface_, format_, size_);
        outdated_ = false;
    }

    void drop_swapchain() {
        if (!swapchain_) return;
        frame_.reset();
        {
            std::unique_lock lock(showing_lock_);
            showing_changed_.wait(lock, [&] { return !showing_.index; });
        }
        const auto idle = failure_as_value([&] { queue().wait_idle(); });
        if (!idle) context().instance.report(idle.error());
        // Presentation signals no fence of ours; only this waits for it to let go of the semaphores.
        queue().wait_for_vulkan_queue();
        swapchain_.reset();
    }

    void give_up_surface(std::string_view reason) {
        context().instance.report(reason);
        drop_swapchain();
        surface_.reset();
    }

    Device device_;
    NativeWindow window_;
    Extent size_;
    std::optional<WindowSurface> surface_;
    TextureFormat format_;
    std::optional<Swapchain> swapchain_;
    bool outdated_ = false;
    std::optional<Frame> frame_;

    std::mutex showing_lock_;
    std::condition_variable_any showing_changed_;
    Showing showing_;
    std::jthread shower_;
};

Result<Surface> Surface::create(const Device& device, NativeWindow window, Extent size) {
    return failure_as_value([&] { return Surface(std::make_shared<Presenter>(device, window, size)); });
}

TextureFormat Surface::format() const { return state()->format(); }

void Surface::resize(Extent size) const { state()->resize(size); }

Result<SurfaceImage, SurfaceError> Surface::acquire() const { return state()->acquire(); }

void Surface::present() const { state()->present(); }

} // namespace corvane::gpu
