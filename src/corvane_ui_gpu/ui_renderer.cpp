#include "corvane_ui_gpu/ui_renderer.hpp"

#include "corvane_base/fnv.hpp"
#include "corvane_ui_gpu/font/text_glyphs.hpp"
#include "corvane_ui_gpu/instance_records.hpp"
#include "corvane_ui_gpu/shaders.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <random>

namespace corvane::ui_gpu {
namespace {

constexpr std::size_t initial_sdf_capacity = 256;
constexpr std::size_t initial_texture_capacity = 64;
constexpr std::size_t initial_batch_capacity = 16;
constexpr std::uint32_t quad_vertices = 6;
constexpr std::size_t max_instances = std::numeric_limits<std::uint32_t>::max();

const UiRenderError too_many_instances{.kind = UiRenderError::Kind::TooManyInstances};

/// Ids are chosen by callers, so the table mixes them with a seed of its own.
struct SeededHash {
    std::uint64_t seed = std::random_device{}() | std::uint64_t{std::random_device{}()} << 32;

    std::size_t operator()(std::uint64_t id) const {
        std::uint64_t mixed = id ^ seed;
        mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9;
        mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111eb;
        return mixed ^ (mixed >> 31);
    }
};

/// What a text primitive is keyed by among the texts set before: its words, style, place and alignment.
std::uint64_t text_key(const ui::TextPrimitive& text) {
    std::uint64_t hash = fnv1a(text.style.family, fnv1a(text.text));
    const float numbers[] = {
        text.style.color.r,     text.style.color.g, text.style.color.b, text.style.color.a, text.style.size,
        text.style.line_height, text.rect.x0,       text.rect.y0,       text.rect.x1,       text.rect.y1,
        text.clip.x0,           text.clip.y0,       text.clip.x1,       text.clip.y1,       text.centred ? 1.0f : 0.0f};
    return fnv1a(ByteSpan(reinterpret_cast<const std::uint8_t*>(numbers), sizeof numbers), hash);
}

/// The labels of one pipeline's objects.
struct PipelineLabels {
    std::string_view pipeline;
    std::string_view shader;
    std::string_view layout;
};

gpu::RenderPipeline create_pipeline(const gpu::Device& device, const PipelineLabels& labels, gpu::ShaderCode vertex,
                                    gpu::ShaderCode fragment, std::vector<gpu::BindGroupLayout> layouts,
                                    gpu::TextureFormat format) {
    return device.create_render_pipeline({.label = labels.pipeline,
                                          .vertex_shader = vertex,
                                          .fragment_shader = fragment,
                                          .bind_group_layouts = std::move(layouts),
                                          .color_targets = {{format, gpu::Blend::PremultipliedAlpha}},
                                          .cull = gpu::CullMode::None,
                                          .shader_label = labels.shader,
                                          .layout_label = labels.layout});
}

/// An instance buffer and the records it has room for.
struct InstanceBuffer {
    gpu::Buffer buffer;
    std::size_t capacity = 0;
};

InstanceBuffer create_instance_buffer(const gpu::Device& device, std::string_view label, std::size_t capacity,
                                      std::size_t record_size) {
    return {device.create_buffer({.label = label, .usage = gpu::BufferUsage::Storage, .size = capacity * record_size}),
            capacity};
}

} // namespace

struct UiRenderer::State {
    UiFonts fonts;
    GlyphAtlas atlas;
    gpu::Sampler glyph_sampler;
    gpu::Buffer uniforms;
    InstanceBuffer sdf_buffer;
    InstanceBuffer texture_buffer;

    gpu::BindGroupLayout sdf_layout;
    gpu::BindGroup sdf_group;
    /// One for each `SdfVariant`, in its order.
    std::array<gpu::RenderPipeline, 5> sdf_pipelines;
    gpu::BindGroupLayout texture_frame_layout;
    gpu::BindGroupLayout texture_layout;
    gpu::BindGroup texture_frame_group;
    gpu::RenderPipeline texture_pipeline;

    std::unordered_map<std::uint64_t, gpu::BindGroup, SeededHash> registered;

    /// A text, the glyph instances it was set into, and the last build that drew it.
    struct SetText {
        ui::TextPrimitive text;
        std::vector<Instance> glyphs;
        std::uint64_t drawn = 0;
    };
    /// The texts of the last few builds, by `text_key`: a text drawn again as it was is not set again, for setting
    /// the texts was nine tenths of preparing a frame. Their glyphs hold places in the atlas, so they are forgotten
    /// when it is reset.
    std::unordered_map<std::uint64_t, SetText> set_texts;
    std::uint64_t set_texts_atlas_resets = 0;
    std::uint64_t builds = 0;

    std::vector<Instance> sdf_instances;
    std::vector<TextureInstance> texture_instances;
    std::vector<DrawBatch> batches;
    FrameUniforms frame;
    std::uint64_t preparation = 0;

    State(UiFonts fonts, const gpu::Device& device) : fonts(std::move(fonts)), atlas(device) {}

    void bind_sdf_group(const gpu::Device& device) {
        sdf_group = device.create_bind_group("corvane_ui_sdf_bind_group", sdf_layout,
                                             {uniforms, sdf_buffer.buffer, atlas.view(), glyph_sampler});
    }

    void bind_texture_frame_group(const gpu::Device& device) {
        texture_frame_group = device.create_bind_group("corvane_ui_texture_frame_bind_group", texture_frame_layout,
                                                       {uniforms, texture_buffer.buffer});
    }

    void clear_lists() {
        sdf_instances.clear();
        texture_instances.clear();
        batches.clear();
    }

    Result<void, UiRenderError> build(const gpu::Device& device, const ui::DrawList& list);
    Result<void, UiRenderError> push_text(const gpu::Device& device, const ui::TextPrimitive& text);
    void record_run(gpu::RenderPass& pass, const InstanceRun& run) const;
    void grow_buffers(const gpu::Device& device);
    void upload(const gpu::Device& device) const;
};

Result<void, UiRenderError> UiRenderer::State::push_text(const gpu::Device& device, const ui::TextPrimitive& text) {
    const std::uint64_t key = text_key(text);
    if (const auto found = set_texts.find(key); found != set_texts.end() && found->second.text == text) {
        sdf_instances.insert(sdf_instances.end(), found->second.glyphs.begin(), found->second.glyphs.end());
        found->second.drawn = builds;
        return {};
    }
    const std::size_t first = sdf_instances.size();
    CORVANE_TRY(push_text_glyphs(device, fonts, atlas, text, sdf_instances));
    set_texts.insert_or_assign(
        key, SetText{text, {sdf_instances.begin() + static_cast<std::ptrdiff_t>(first), sdf_instances.end()}, builds});
    return {};
}

Result<void, UiRenderError> UiRenderer::State::build(const gpu::Device& device, const ui::DrawList& list) {
    ++builds;
    if (atlas.resets() != set_texts_atlas_resets) {
        set_texts.clear();
        set_texts_atlas_resets = atlas.resets();
    }
    std::size_t batch_start = 0;
    // A batch ends where its layer does, before a texture, and wherever the next instance needs another variant.
    const auto close_batch = [&]() -> Result<void, UiRenderError> {
        const std::size_t end = sdf_instances.size();
        if (end == batch_start) return {};
        if (end > max_instances) return fail(too_many_instances);
        std::size_t run_start = batch_start;
        for (std::size_t index = batch_start + 1; index <= end; ++index) {
            const SdfVariant variant = sdf_variant(sdf_instances[run_start]);
            if (index < end && sdf_variant(sdf_instances[index]) == variant) continue;
            batches.push_back(
                SdfBatch{static_cast<std::uint32_t>(run_start), static_cast<std::uint32_t>(index), variant});
            run_start = index;
        }
        batch_start = end;
        return {};
    };

    auto next_break = list.layer_breaks.begin();
    for (std::size_t index = 0; index < list.primitives.size(); ++index) {
        for (; next_break != list.layer_breaks.end() && *next_break <= index; ++next_break) {
            if (*next_break == index) CORVANE_TRY(close_batch());
        }
        const ui::DrawPrimitive& primitive = list.primitives[index];
        if (const auto* shape = std::get_if<ui::ShapePrimitive>(&primitive)) {
            sdf_instances.push_back(shape_instance(*shape));
        } else if (const auto* text = std::get_if<ui::TextPrimitive>(&primitive)) {
            CORVANE_TRY(push_text(device, *text));
        } else {
            const auto& texture = std::get<ui::TexturePrimitive>(primitive);
            CORVANE_TRY(close_batch());
            const auto found = registered.find(texture.texture.value);
            if (found == registered.end()) return fail(UiRenderError::texture_not_registered(texture.texture));
            if (texture_instances.size() >= max_instances) return fail(too_many_instances);
            batches.push_back(
                TextureBatch{static_cast<std::uint32_t>(texture_instances.size()), found->second, texture.texture});
            texture_instances.push_back(texture_instance(texture));
        }
    }
    CORVANE_TRY(close_batch());
    if (sdf_instances.size() > max_instances || texture_instances.size() > max_instances) {
        return fail(too_many_instances);
    }
    // The window's list and the blurred backdrop's are built in turn.
    std::erase_if(set_texts, [&](const auto& entry) { return entry.second.drawn + 2 <= builds; });
    return {};
}

void UiRenderer::State::grow_buffers(const gpu::Device& device) {
    if (sdf_instances.size() > sdf_buffer.capacity) {
        sdf_buffer = create_instance_buffer(device, "corvane_ui_instances", std::bit_ceil(sdf_instances.size()),
                                            sizeof(Instance));
        bind_sdf_group(device);
    }
    if (texture_instances.size() > texture_buffer.capacity) {
        texture_buffer = create_instance_buffer(device, "corvane_ui_texture_instances",
                                                std::bit_ceil(texture_instances.size()), sizeof(TextureInstance));
        bind_texture_frame_group(device);
    }
}

void UiRenderer::State::upload(const gpu::Device& device) const {
    device.write_buffer(uniforms, gpu::bytes_of(frame));
    if (!sdf_instances.empty()) device.write_buffer(sdf_buffer.buffer, gpu::bytes_of(sdf_instances));
    if (!texture_instances.empty()) device.write_buffer(texture_buffer.buffer, gpu::bytes_of(texture_instances));
}

void UiRenderer::State::record_run(gpu::RenderPass& pass, const InstanceRun& run) const {
    if (const auto* sdf = std::get_if<SdfBatch>(&batches[run.batch])) {
        const std::uint32_t start = std::max(run.start, sdf->start), end = std::min(run.end, sdf->end);
        if (start >= end) return;
        pass.set_pipeline(sdf_pipelines[static_cast<std::size_t>(sdf->variant)]);
        pass.set_bind_group(0, sdf_group);
        pass.draw({0, quad_vertices}, {start, end - start});
        return;
    }
    const auto& texture = std::get<TextureBatch>(batches[run.batch]);
    pass.set_pipeline(texture_pipeline);
    pass.set_bind_group(0, texture_frame_group);
    pass.set_bind_group(1, texture.texture);
    pass.draw({0, quad_vertices}, {texture.instance, 1});
}

UiRenderer::UiRenderer(std::unique_ptr<State> state) : state_(std::move(state)) {}
UiRenderer::UiRenderer(UiRenderer&&) noexcept = default;
UiRenderer& UiRenderer::operator=(UiRenderer&&) noexcept = default;
UiRenderer::~UiRenderer() = default;

Result<UiRenderer, UiRenderError> UiRenderer::create(const gpu::Device& device, gpu::TextureFormat target_format) {
    using enum gpu::BindingType;
    auto state = std::make_unique<State>(CORVANE_TRY(UiFonts::create()), device);
    State& s = *state;
    s.sdf_layout = device.create_bind_group_layout("corvane_ui_sdf_bind_group_layout",
                                                   {UniformBuffer, StorageBuffer, Texture, Sampler});
    s.uniforms = device.create_buffer(
        {.label = "corvane_ui_frame_uniforms", .usage = gpu::BufferUsage::Uniform, .size = sizeof(FrameUniforms)});
    s.sdf_buffer = create_instance_buffer(device, "corvane_ui_instances", initial_sdf_capacity, sizeof(Instance));
    s.texture_buffer = create_instance_buffer(device, "corvane_ui_texture_instances", initial_texture_capacity,
                                              sizeof(TextureInstance));
    s.glyph_sampler = device.create_sampler({.label = "corvane_ui_glyph_sampler"});
    s.bind_sdf_group(device);
    s.sdf_pipelines = {
        create_pipeline(device, {"corvane_ui_sdf_pipeline", "corvane_ui_sdf_shader", "corvane_ui_sdf_pipeline_layout"},
                        shaders::sdf_vert, shaders::sdf_frag, {s.sdf_layout}, target_format),
        create_pipeline(
            device,
            {"corvane_ui_sdf_shadowed_pipeline", "corvane_ui_sdf_shadowed_shader", "corvane_ui_sdf_pipeline_layout"},
            shaders::sdf_vert, shaders::sdf_shadowed_frag, {s.sdf_layout}, target_format),
        create_pipeline(
            device, {"corvane_ui_sdf_glyph_pipeline", "corvane_ui_sdf_glyph_shader", "corvane_ui_sdf_pipeline_layout"},
            shaders::sdf_vert, shaders::sdf_glyph_frag, {s.sdf_layout}, target_format),
        create_pipeline(
            device, {"corvane_ui_sdf_field_pipeline", "corvane_ui_sdf_field_shader", "corvane_ui_sdf_pipeline_layout"},
            shaders::sdf_vert, shaders::sdf_field_frag, {s.sdf_layout}, target_format),
        create_pipeline(
            device,
            {"corvane_ui_sdf_checker_pipeline", "corvane_ui_sdf_checker_shader", "corvane_ui_sdf_pipeline_layout"},
            shaders::sdf_vert, shaders::sdf_checker_frag, {s.sdf_layout}, target_format),
    };

    s.texture_frame_layout =
        device.create_bind_group_layout("corvane_ui_texture_frame_bind_group_layout", {UniformBuffer, StorageBuffer});
    s.texture_layout = device.create_bind_group_layout("corvane_ui_texture_bind_group_layout", {Texture, Sampler});
    s.bind_texture_frame_group(device);
    s.texture_pipeline = create_pipeline(
        device, {"corvane_ui_texture_pipeline", "corvane_ui_texture_shader", "corvane_ui_texture_pipeline_layout"},
        shaders::texture_vert, shaders::texture_frag, {s.texture_frame_layout, s.texture_layout}, target_format);

    s.sdf_instances.reserve(initial_sdf_capacity);
    s.texture_instances.reserve(initial_texture_capacity);
    s.batches.reserve(initial_batch_capacity);
    return UiRenderer(std::move(state));
}

Result<void, UiRenderError> UiRenderer::prepare_frame(const gpu::Device& device, const ui::DrawList& list,
                                                      float viewport_width, float viewport_height, float scale_factor) {
    State& s = *state_;
    ++s.preparation;
    s.clear_lists();
    auto built = s.build(device, list);
    // A frame whose glyphs fit into an empty atlas must not fail because earlier frames filled it.
    if (!built && built.error().kind == UiRenderError::Kind::GlyphAtlasFull) {
        s.atlas.reset();
        s.clear_lists();
        built = s.build(device, list);
    }
    if (!built) {
        s.clear_lists();
        return built;
    }
    s.grow_buffers(device);
    s.frame = {.viewport = {std::max(1.0f, viewport_width), std::max(1.0f, viewport_height)},
               .device_pixels = std::isfinite(scale_factor) && scale_factor > 0 ? scale_factor : 1.0f};
    s.upload(device);
    return {};
}

void UiRenderer::record_draw_batches(gpu::RenderPass& pass) const {
    const State& s = *state_;
    for (std::size_t index = 0; index < s.batches.size(); ++index) {
        const DrawBatch& batch = s.batches[index];
        if (const auto* sdf = std::get_if<SdfBatch>(&batch)) {
            s.record_run(pass, {index, sdf->start, sdf->end});
        } else {
            s.record_run(pass, {index, std::get<TextureBatch>(batch).instance, 0});
        }
    }
}

void UiRenderer::record_instance_runs(gpu::RenderPass& pass, std::span<const InstanceRun> runs) const {
    for (const InstanceRun& run : runs) {
        if (run.batch < state_->batches.size()) state_->record_run(pass, run);
    }
}

void UiRenderer::register_ui_texture(const gpu::Device& device, ui::TextureId id, const gpu::TextureView& view) {
    ++state_->preparation;
    state_->registered[id.value] = device.create_bind_group("corvane_ui_registered_texture", state_->texture_layout,
                                                            {view, state_->glyph_sampler});
}

void UiRenderer::unregister_ui_texture(ui::TextureId id) {
    ++state_->preparation;
    state_->registered.erase(id.value);
}

const UiFonts& UiRenderer::fonts() const { return state_->fonts; }

std::span<const Instance> UiRenderer::sdf_instances() const { return state_->sdf_instances; }
std::span<const TextureInstance> UiRenderer::texture_instances() const { return state_->texture_instances; }
std::span<const DrawBatch> UiRenderer::draw_batches() const { return state_->batches; }
FrameUniforms UiRenderer::frame_uniforms() const { return state_->frame; }
std::size_t UiRenderer::sdf_capacity() const { return state_->sdf_buffer.capacity; }
std::size_t UiRenderer::texture_capacity() const { return state_->texture_buffer.capacity; }
const GlyphAtlas& UiRenderer::glyph_atlas() const { return state_->atlas; }
std::uint64_t UiRenderer::preparation() const { return state_->preparation; }

} // namespace corvane::ui_gpu
