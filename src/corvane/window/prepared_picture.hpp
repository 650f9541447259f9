#pragma once

#include "corvane_ui_gpu/ui_renderer.hpp"

#include <vector>

namespace corvane::shell {

/// What the UI renderer last prepared, kept to tell whether the next picture would look the same.
struct PreparedPicture {
    std::vector<ui_gpu::Instance> sdf_instances;
    std::vector<ui_gpu::TextureInstance> texture_instances;
    std::vector<ui_gpu::DrawBatch> batches;
    ui_gpu::FrameUniforms uniforms;
};

PreparedPicture remember_prepared(const ui_gpu::UiRenderer& renderer);
/// The renderer's last preparation draws exactly this picture, with the same textures.
bool matches_prepared(const PreparedPicture& picture, const ui_gpu::UiRenderer& renderer);

} // namespace corvane::shell
