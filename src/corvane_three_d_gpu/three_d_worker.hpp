#pragma once

#include "corvane_base/channel.hpp"
#include "corvane_renderer/three_d_stage.hpp"
#include "corvane_vector/pixmap.hpp"

#include <atomic>
#include <thread>

namespace corvane::three_d_gpu {

/// One region whose 3D part is to be drawn over its 2D pixels.
struct ThreeDJob {
    /// Names the job in its result.
    std::uint64_t ticket = 0;
    /// Built by a `make_three_d_stage` stage; shared, never changed.
    std::shared_ptr<const renderer::ThreeDFrame> frame;
    /// The region's 2D content, premultiplied, with the region's area.
    vector::Pixmap base;
    renderer::RenderRegion region;
};

struct FinishedThreeDJob {
    std::uint64_t ticket = 0;
    /// The whole region, 2D and 3D, in tightly packed premultiplied rows from the top.
    Result<std::vector<std::uint8_t>, renderer::RenderError> pixels;
};

/// Draws 3D parts on a thread and a device of its own, so that compiling the pipelines, which takes seconds on a
/// software device, and drawing there never hold up the caller's frames. The pipelines are compiled at once, before
/// the first job comes.
class ThreeDWorker {
public:
    /// Starts the thread, which makes its device with `options` (never one for a window).
    explicit ThreeDWorker(gpu::DeviceOptions options);
    ThreeDWorker(const ThreeDWorker&) = delete;
    ThreeDWorker& operator=(const ThreeDWorker&) = delete;
    /// Abandons the jobs not yet started and waits for the one in hand.
    ~ThreeDWorker();

    /// Jobs are drawn in the order they come.
    void submit(ThreeDJob job);
    /// A finished job, in the order of submission; never waits.
    std::optional<FinishedThreeDJob> take_finished();

private:
    void run(gpu::DeviceOptions options);

    Channel<ThreeDJob> jobs_;
    Channel<FinishedThreeDJob> finished_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace corvane::three_d_gpu
