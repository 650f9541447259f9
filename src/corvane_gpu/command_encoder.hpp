#pragma once

#include "corvane_gpu/pipeline.hpp"

#include <array>

namespace corvane::gpu {

class Recording;

/// Red, green, blue and alpha as a shader would write them.
using ClearColor = std::array<float, 4>;

struct ColorAttachment {
    TextureView view;
    /// `std::nullopt` keeps what the texture holds.
    std::optional<ClearColor> clear = ClearColor{};
    /// Where a multisampled `view` is averaged to when the pass ends.
    TextureView resolve = {};
};

struct DepthAttachment {
    TextureView view;
    /// `std::nullopt` keeps what the texture holds.
    std::optional<float> clear = 1.0f;
};

/// A rectangle of pixels, counted from the top left.
struct PixelRect {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const PixelRect&) const = default;
};

/// The attachments have one size and one sample count, and are always stored.
struct RenderPassDescription {
    std::string_view label;
    std::vector<ColorAttachment> colors = {};
    std::optional<DepthAttachment> depth = {};
    /// Only this part of the attachments is cleared, drawn into and stored; the rest keeps what it holds. It must lie
    /// inside them. None: all of them.
    std::optional<PixelRect> area = {};
};

/// `count` vertices, indices or instances, starting at `first`.
struct DrawRange {
    std::uint32_t first = 0;
    std::uint32_t count = 1;
};

/// Records draws until it goes out of scope; its encoder must not be used in the meantime.
/// Bind groups and buffers may be set before or after the pipeline, and stay set when the pipeline changes.
class RenderPass {
public:
    RenderPass(const RenderPass&) = delete;
    RenderPass& operator=(const RenderPass&) = delete;
    ~RenderPass();

    void set_pipeline(const RenderPipeline& pipeline);
    void set_bind_group(std::uint32_t index, const BindGroup& group);
    void set_vertex_buffer(const Buffer& buffer);
    void set_index_buffer(const Buffer& buffer);
    /// In pixels from the top left. The viewport covers the whole attachment at first, the scissor the pass's area.
    void set_viewport(float x, float y, float width, float height);
    void set_scissor(std::uint32_t x, std::uint32_t y, Extent size);
    /// For the pipelines whose cull mode is `SetByPass`; the others keep their own.
    void set_cull_mode(CullMode mode);
    /// Sets the first colour attachment to `color` within `area`, which must lie inside the pass's area.
    void clear(const PixelRect& area, const ClearColor& color);

    /// `gl_VertexIndex` and `gl_InstanceIndex` start at the ranges' `first`.
    void draw(DrawRange vertices, DrawRange instances = {});
    void draw_indexed(DrawRange indices, DrawRange instances = {});

private:
    friend class CommandEncoder;
    RenderPass(Recording& recording, const RenderPassDescription& description);
    void bind_changed_groups();

    static constexpr std::size_t max_bind_groups = 4;

    Recording& recording_;
    bool groups_changed_ = false;
    const RenderPipelineState* pipeline_ = nullptr;
    /// What the pipelines whose cull mode is set by the pass take.
    CullMode cull_ = CullMode::None;
    std::array<const BindGroupState*, max_bind_groups> groups_{};
};

/// A list of passes and copies for `Device::submit`. Each sees all that the ones before it wrote.
class CommandEncoder {
public:
    CommandEncoder(CommandEncoder&&) noexcept;
    CommandEncoder& operator=(CommandEncoder&&) noexcept;
    ~CommandEncoder();

    [[nodiscard]] RenderPass begin_render_pass(const RenderPassDescription& description);

    /// A pass of one triangle, three vertices without a buffer: the usual way to run a filter over a texture.
    void draw_fullscreen(std::string_view label, const ColorAttachment& target, const RenderPipeline& pipeline,
                         const BindGroup& group);

    /// Copies texels between two textures of one format. The size is that of `from`; `to` only gives the corner.
    void copy_texture(const Texture& source, const Texture& destination, const TextureRegion& from = {},
                      const TextureRegion& to = {});

private:
    friend class Device;
    explicit CommandEncoder(std::unique_ptr<Recording> recording);

    std::unique_ptr<Recording> recording_;
};

} // namespace corvane::gpu
