#include "corvane_three_d_gpu/three_d_worker.hpp"

#include "corvane_three_d_gpu/three_d_stage.hpp"

#include <map>

namespace corvane::three_d_gpu {
namespace {

using renderer::RenderError;

/// Target textures by size; a few sizes cover the tiles of any view.
constexpr std::size_t kept_target_sizes = 8;

class Drawer {
public:
    explicit Drawer(const gpu::DeviceOptions& options) {
        auto device = gpu::Device::create(options);
        if (!device) {
            failure_ = renderer::render_errors::Initialization{device.error()};
            return;
        }
        state_.emplace(create_three_d_gpu_resources(*device));
    }

    Result<std::vector<std::uint8_t>, RenderError> draw(const ThreeDJob& job) {
        if (failure_) return fail(*failure_);
        const gpu::Device& device = state_->device;
        const gpu::Texture& target = target_of(job.region.size);
        device.write_texture(target, std::as_bytes(job.base.bytes()));
        CORVANE_TRY(render_staged_frame(*state_, *job.frame, target, job.region));
        auto pixels = device.read_texture(target);
        if (!pixels) return fail(renderer::render_errors::Readback{pixels.error()});
        return std::move(*pixels);
    }

private:
    const gpu::Texture& target_of(renderer::PixelSize size) {
        const std::pair key{size.width, size.height};
        if (auto found = targets_.find(key); found != targets_.end()) return found->second;
        if (targets_.size() >= kept_target_sizes) targets_.clear();
        const gpu::Texture texture =
            state_->device.create_texture({.label = "corvane.3d.worker_target", .size = {size.width, size.height}});
        return targets_.emplace(key, texture).first->second;
    }

    std::optional<RenderError> failure_;
    std::optional<ThreeDGpuState> state_;
    std::map<std::pair<std::uint32_t, std::uint32_t>, gpu::Texture> targets_;
};

} // namespace

ThreeDWorker::ThreeDWorker(gpu::DeviceOptions options)
    : thread_([this, options = std::move(options)]() mutable { run(std::move(options)); }) {}

ThreeDWorker::~ThreeDWorker() {
    stopping_ = true;
    jobs_.close();
    thread_.join();
}

void ThreeDWorker::submit(ThreeDJob job) { jobs_.send(std::move(job)); }

std::optional<FinishedThreeDJob> ThreeDWorker::take_finished() { return finished_.try_receive(); }

void ThreeDWorker::run(gpu::DeviceOptions options) {
    options.window.reset();
    Drawer drawer(options);
    while (auto job = jobs_.receive()) {
        if (stopping_) break;
        finished_.send({job->ticket, drawer.draw(*job)});
    }
}

} // namespace corvane::three_d_gpu
