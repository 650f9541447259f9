#pragma once

#include "corvane_base/result.hpp"
#include "corvane_gpu/device.hpp"
#include "corvane_renderer/render_error.hpp"
#include "corvane_renderer/render_notice.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace corvane::document {
struct Project;
}
namespace corvane::text_layout {
struct TextLayoutContext;
}

namespace corvane::renderer {

/// The 3D part of one frame, drawn on the GPU over its 2D content.
class ThreeDFrame {
public:
    virtual ~ThreeDFrame() = default;
    /// False when there is nothing to draw; such a frame never needs the GPU.
    virtual bool has_draw_data() const = 0;
    /// What the 3D part could not show as asked; the names of the entities are left for the renderer.
    virtual std::vector<RenderNotice> notices() const { return {}; }
};

/// What the 3D renderer plugs into a `FrameRenderer`. Without one, frames have no 3D part.
class ThreeDStage {
public:
    virtual ~ThreeDStage() = default;
    /// `generation` is never 0 and changes with every prepared frame.
    virtual std::shared_ptr<const ThreeDFrame>
    build(const document::Project& evaluated, text_layout::TextLayoutContext& text, std::uint64_t generation) = 0;
    /// Draws `region` of the frame's 3D part into `target`, which already holds the 2D content of that region.
    virtual Result<void, RenderError> render(const gpu::Device& device, const ThreeDFrame& frame,
                                             const gpu::Texture& target, const RenderRegion& region) = 0;
};

} // namespace corvane::renderer
