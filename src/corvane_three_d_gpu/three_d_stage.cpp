#include "corvane_three_d_gpu/three_d_stage.hpp"

#include "corvane_document/project/project.hpp"
#include "corvane_three_d/frame_builder.hpp"
#include "corvane_three_d_gpu/pass_chain.hpp"
#include "corvane_three_d_gpu/three_d_resources.hpp"

namespace corvane::three_d_gpu {
namespace {

/// The frame description as this stage built it.
class StagedFrame final : public renderer::ThreeDFrame {
public:
    explicit StagedFrame(three_d::ThreeDFrame frame) : frame(std::move(frame)) {}
    bool has_draw_data() const override { return frame.has_draw_data(); }
    std::vector<renderer::RenderNotice> notices() const override {
        std::vector<renderer::RenderNotice> notices;
        for (const three_d::FrameNotice& notice : frame.notices)
            notices.push_back({.kind = notice.kind, .value = notice.value, .entity = notice.entity});
        return notices;
    }

    three_d::ThreeDFrame frame;
};

class GpuThreeDStage final : public renderer::ThreeDStage {
public:
    std::shared_ptr<const renderer::ThreeDFrame>
    build(const document::Project& evaluated, text_layout::TextLayoutContext& text, std::uint64_t generation) override {
        return std::make_shared<StagedFrame>(builder_.build(evaluated, text, generation));
    }

    Result<void, renderer::RenderError> render(const gpu::Device& device, const renderer::ThreeDFrame& frame,
                                               const gpu::Texture& target,
                                               const renderer::RenderRegion& region) override {
        if (!frame.has_draw_data()) return {};
        if (!state_ || state_->device != device) {
            state_ = std::make_unique<ThreeDGpuState>(create_three_d_gpu_resources(device));
        }
        return render_staged_frame(*state_, frame, target, region);
    }

private:
    three_d::ThreeDFrameBuilder builder_;
    std::unique_ptr<ThreeDGpuState> state_;
};

} // namespace

Result<void, renderer::RenderError> render_staged_frame(ThreeDGpuState& state, const renderer::ThreeDFrame& frame,
                                                        const gpu::Texture& target,
                                                        const renderer::RenderRegion& region) {
    const auto* staged = dynamic_cast<const StagedFrame*>(&frame);
    if (!staged) return fail(renderer::render_errors::Rendering{"the 3D frame was built by another stage"});
    if (!staged->has_draw_data()) return {};
    CORVANE_TRY(prepare_three_d_resources(state, staged->frame));
    const FrameFit fit = fit_frame(staged->frame.frame_size, region.full_size);
    return render_three_d_passes(state, staged->frame, fit, target, region);
}

std::unique_ptr<renderer::ThreeDStage> make_three_d_stage() { return std::make_unique<GpuThreeDStage>(); }

} // namespace corvane::three_d_gpu
