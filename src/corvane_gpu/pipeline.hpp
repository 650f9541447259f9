#pragma once

#include "corvane_gpu/bind_group.hpp"

#include <span>
#include <vector>

namespace corvane::gpu {

struct RenderPipelineState;

/// SPIR-V with the entry point `main`, as the CMake function `corvane_shaders` embeds it.
using ShaderCode = std::span<const std::uint32_t>;

/// The vertex shader for `CommandEncoder::draw_fullscreen`. It passes on `layout(location = 0) in vec2 uv`, which is
/// (0, 0) at the top left of the target and (1, 1) at its bottom right.
ShaderCode fullscreen_vertex_shader();

enum class Blend {
    Replace,
    PremultipliedAlpha, ///< source + destination × (1 − source alpha)
    Additive,           ///< source + destination
};

/// `SetByPass`: `RenderPass::set_cull_mode` chooses between the other two before each draw; `None` until it does.
enum class CullMode { None, Back, SetByPass };

struct VertexAttribute {
    std::uint32_t location = 0;
    /// 1 to 4 floats.
    std::uint32_t components = 4;
    std::uint32_t offset = 0;
};

/// The records of the one vertex buffer; no attributes when vertices come from `gl_VertexIndex`.
struct VertexLayout {
    std::uint32_t stride = 0;
    std::vector<VertexAttribute> attributes = {};
};

struct ColorTarget {
    TextureFormat format = TextureFormat::Rgba8Unorm;
    Blend blend = Blend::Replace;
};

/// The test against a `Depth32Float` attachment.
struct DepthTest {
    bool write = true;
    Comparison comparison = Comparison::Less;
    float bias_constant = 0.0f;
    float bias_slope = 0.0f;
};

/// Draws triangle lists. In clip space y points up, depth runs from 0 to 1 and front faces are counter-clockwise;
/// `gl_FragCoord` and texture coordinates start at the top left.
struct RenderPipelineDescription {
    std::string_view label;
    ShaderCode vertex_shader;
    /// Empty for a depth-only pipeline. Outputs beyond `color_targets` are discarded.
    ShaderCode fragment_shader = {};
    std::vector<BindGroupLayout> bind_group_layouts = {};
    VertexLayout vertex_layout = {};
    std::vector<ColorTarget> color_targets = {};
    std::optional<DepthTest> depth = {};
    CullMode cull = CullMode::None;
    std::uint32_t samples = 1;
    /// The values of both shaders' specialization constants, by `constant_id`; 0 or 1 for a `bool`.
    std::vector<std::uint32_t> constants = {};
    /// Names of the shader modules and of the pipeline layout in validation messages and GPU captures.
    std::string_view shader_label = {};
    std::string_view layout_label = {};
};

using RenderPipeline = Handle<RenderPipelineState>;

} // namespace corvane::gpu
