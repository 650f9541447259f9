#include "corvane_gpu/surface.hpp"

#include "corvane_gpu/vulkan/queue.hpp"
#include "corvane_gpu/vulkan/swapchain.hpp"

#include <algorithm>
#include <limits>

namespace corvane::gpu {
namespace {

constexpr std::uint64_t acquire_timeout_nanoseconds = 250'000'000;

Extent at_least_one_pixel(Extent size) { return {std::max(size.width, 1u), std::max(size.height, 1u)}; }

} // namespace

/// Takes a window's images through acquire and present, and replaces them when they no longer fit.
class Presenter {
public:
    Presenter(Device device, NativeWindow window, Extent size)
        : device_(std::move(device)), window_(window), size_(at_least_one_pixel(size)),
          surface_(std::in_place, context().instance, window), format_(choose_surface_format(context(), *surface_)) {}
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;
    ~Presenter() { drop_swapchain(); }

    TextureFormat format() const { return format_; }
    Extent size() const { return size_; }
    bool accepts_copies() const { return frame_ && swapchain_ && swapchain_->accepts_copies; }

    void resize(Extent size) {
        size_ = at_least_one_pixel(size);
        if (swapchain_ && swapchain_->size != size_) outdated_ = true;
    }

    Result<TextureView, SurfaceError> acquire() {
        if (!frame_) {
            auto acquired = try_acquire();
            // Both are cured by the rebuild with which the second attempt starts.
            if (!acquired && (acquired.error() == SurfaceError::Outdated || acquired.error() == SurfaceError::Lost)) {
                acquired = try_acquire();
            }
            if (!acquired) return fail(acquired.error());
            frame_ = *acquired;
        }
        return frame_->view;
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
        TextureView view;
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
        record_layout_change(texture, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_GENERAL);
        return Frame{index, texture.view()};
    }

    void queue_for_display(const Frame& frame) {
        const VkSemaphore drawn = swapchain_->drawn[frame.index];
        record_layout_change(frame.view.texture(), VK_IMAGE_LAYOUT_GENERAL, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR);
        queue().flush(drawn);
        const VkPresentInfoKHR info{.sType = VK_STRUCTURE_TYPE_PRESENT_INFO_KHR,
                                    .waitSemaphoreCount = 1,
                                    .pWaitSemaphores = &drawn,
                                    .swapchainCount = 1,
                                    .pSwapchains = &swapchain_->handle,
                                    .pImageIndices = &frame.index};
        const VkResult result = vkQueuePresentKHR(context().queue, &info);
        note_fit(result);
        if (result != VK_ERROR_OUT_OF_DATE_KHR) check(result, "present a frame");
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
        const auto idle = failure_as_value([&] { queue().wait_idle(); });
        if (!idle) context().instance.report(idle.error());
        // Presentation signals no fence of ours; only this waits for it to let go of the semaphores.
        vkQueueWaitIdle(context().queue);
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
};

Result<Surface> Surface::create(const Device& device, NativeWindow window, Extent size) {
    return failure_as_value([&] { return Surface(std::make_shared<Presenter>(device, window, size)); });
}

TextureFormat Surface::format() const { return state()->format(); }

Extent Surface::size() const { return state()->size(); }

bool Surface::accepts_copies() const { return state()->accepts_copies(); }

void Surface::resize(Extent size) const { state()->resize(size); }

Result<TextureView, SurfaceError> Surface::acquire() const { return state()->acquire(); }

void Surface::present() const { state()->present(); }

} // namespace corvane::gpu
