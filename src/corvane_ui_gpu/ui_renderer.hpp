#pragma once

#include "corvane_gpu/device.hpp"
#include "corvane_ui/paint/draw_list.hpp"
#include "corvane_ui_gpu/font/glyph_atlas.hpp"

#include <memory>
#include <span>
#include <unordered_map>
#include <variant>
#include <vector>

namespace corvane::ui_gpu {

/// Instances `start` to `end` of one signed-distance pipeline, drawn at once.
struct SdfBatch {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    SdfVariant variant = SdfVariant::Plain;

    bool operator==(const SdfBatch&) const = default;
};

/// One texture instance, with the bind group that its texture had when the frame was prepared.
struct TextureBatch {
    std::uint32_t instance = 0;
    gpu::BindGroup texture;
    ui::TextureId id;
};

using DrawBatch = std::variant<SdfBatch, TextureBatch>;

/// The instances `start` to `end` of the batch at `batch`; a texture batch has one, its own.
struct InstanceRun {
    std::size_t batch = 0;
    std::uint32_t start = 0;
    std::uint32_t end = 0;

    bool operator==(const InstanceRun&) const = default;
};

/// Draws the UI's draw lists. Prepare a list, record its batches into a render pass, submit, and only then prepare
/// the next one. Main thread only.
class UiRenderer {
public:
    /// `target_format` is that of the passes the UI is drawn into: the window's sRGB format.
    static Result<UiRenderer, UiRenderError> create(const gpu::Device& device, gpu::TextureFormat target_format);

    UiRenderer(UiRenderer&&) noexcept;
    UiRenderer& operator=(UiRenderer&&) noexcept;
    ~UiRenderer();

    /// Turns the list into instances and batches and uploads them. The viewport is the UI's size in logical pixels,
    /// and the target has `scale_factor` physical pixels to each of them. After an error nothing is drawn for the list.
    Result<void, UiRenderError> prepare_frame(const gpu::Device& device, const ui::DrawList& list, float viewport_width,
                                              float viewport_height, float scale_factor = 1);
    /// Draws what the last successful `prepare_frame` prepared.
    void record_draw_batches(gpu::RenderPass& pass) const;
    /// Draws only these runs of it, in their order: those that reach a part of the target, where the rest draw
    /// nothing. A software device pays for every draw, even one that the scissor leaves out.
    void record_instance_runs(gpu::RenderPass& pass, std::span<const InstanceRun> runs) const;

    /// Lets texture primitives show `view` under `id`, in place of any texture registered under it before.
    void register_ui_texture(const gpu::Device& device, ui::TextureId id, const gpu::TextureView& view);
    /// Ignores an id that is not registered. A frame already prepared still shows the texture.
    void unregister_ui_texture(ui::TextureId id);

    /// The same font choice, advances and kerning as drawing uses.
    const UiFonts& fonts() const;

    // What the last `prepare_frame` made, for a look from outside.
    std::span<const Instance> sdf_instances() const;
    std::span<const TextureInstance> texture_instances() const;
    std::span<const DrawBatch> draw_batches() const;
    FrameUniforms frame_uniforms() const;
    /// Records that the instance buffers hold; they only grow.
    std::size_t sdf_capacity() const;
    std::size_t texture_capacity() const;
    const GlyphAtlas& glyph_atlas() const;
    /// Changes with every preparation and every texture registered or unregistered: while it stays the same, the
    /// last preparation draws what it drew, and preparing the same list again would change nothing.
    std::uint64_t preparation() const;

private:
    struct State;
    explicit UiRenderer(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

} // namespace corvane::ui_gpu
