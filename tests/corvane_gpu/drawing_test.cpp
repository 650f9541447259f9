#include "corvane_gpu_tests/shaders.hpp"
#include "support/gpu_test.hpp"

#include <gmock/gmock.h>

namespace corvane::gpu {
namespace {

using ::testing::ElementsAre;
using Texel = std::array<std::uint8_t, 4>;

struct Vertex {
    float x, y, z, u, v;
};
const VertexLayout vertex_layout{sizeof(Vertex), {{0, 3, 0}, {1, 2, offsetof(Vertex, u)}}};

constexpr Texel red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};

auto is_near(int expected) { return ::testing::AllOf(::testing::Ge(expected - 1), ::testing::Le(expected + 1)); }

class Drawing : public corvane::test::GpuTest {
protected:
    Buffer buffer_of(BufferUsage usage, const auto& content) {
        const Buffer buffer = device.create_buffer({.usage = usage, .size = bytes_of(content).size()});
        device.write_buffer(buffer, bytes_of(content));
        return buffer;
    }

    Texture texture_of(Extent size, const std::vector<Texel>& texels) {
        const Texture texture = device.create_texture({.size = size});
        device.write_texture(texture, bytes_of(texels));
        return texture;
    }

    BindGroupLayout textured_layout() {
        return device.create_bind_group_layout(
            "layout", {BindingType::UniformBuffer, BindingType::Texture, BindingType::Sampler});
    }

    BindGroup textured_group(const TextureView& view, const Buffer& tint) {
        const Sampler sampler = device.create_sampler({.filter = Filter::Nearest});
        return device.create_bind_group("group", textured_layout(), {tint, view, sampler});
    }

    Buffer no_tint() { return buffer_of(BufferUsage::Uniform, ClearColor{1, 1, 1, 1}); }

    RenderPipelineDescription fullscreen(Blend blend = Blend::Replace) {
        return {.vertex_shader = fullscreen_vertex_shader(),
                .fragment_shader = test_shaders::textured_frag,
                .bind_group_layouts = {textured_layout()},
                .color_targets = {{.blend = blend}}};
    }

    void draw_fullscreen(const RenderPipelineDescription& pipeline, const BindGroup& group,
                         const ColorAttachment& target) {
        CommandEncoder encoder = device.create_encoder("encoder");
        encoder.draw_fullscreen("pass", target, device.create_render_pipeline(pipeline), group);
        ASSERT_TRUE(device.submit(std::move(encoder)));
    }
};

TEST_F(Drawing, MultisampledTexturedAndDepthTested) {
    constexpr Extent size{16, 16};
    const Texture target = device.create_texture({.size = size});
    const std::vector<Vertex> vertices{
        {-1, 1, 0.2f, 0, 0},  {-1, -1, 0.2f, 0, 1}, {1, 1, 0.2f, 1, 0},  // near: the upper left half
        {-1, -1, 0.6f, 1, 1}, {3, -1, 0.6f, 1, 1},  {-1, 3, 0.6f, 1, 1}, // far, drawn later: everything, in white
        {-1, -1, 0.1f, 0, 0}, {-1, 3, 0.1f, 0, 0},  {3, -1, 0.1f, 0, 0}, // nearest, but facing away
    };
    CommandEncoder encoder = device.create_encoder("encoder");
    {
        // Every object here is dropped before the work is even submitted.
        RenderPass pass = encoder.begin_render_pass(
            {.label = "pass",
             .colors = {{.view = device.create_texture({.size = size, .samples = 4}).view(), .resolve = target.view()}},
             .depth = DepthAttachment{
                 device.create_texture({.size = size, .format = TextureFormat::Depth32Float, .samples = 4}).view()}});
        pass.set_bind_group(0, textured_group(texture_of({2, 2}, {red, green, blue, white}).view(), no_tint()));
        pass.set_pipeline(device.create_render_pipeline({.vertex_shader = test_shaders::mesh_vert,
                                                         .fragment_shader = test_shaders::textured_frag,
                                                         .bind_group_layouts = {textured_layout()},
                                                         .vertex_layout = vertex_layout,
                                                         .color_targets = {{}},
                                                         .depth = DepthTest{},
                                                         .cull = CullMode::Back,
                                                         .samples = 4}));
        pass.set_vertex_buffer(buffer_of(BufferUsage::Vertex, vertices));
        pass.set_index_buffer(buffer_of(BufferUsage::Index, std::array<std::uint32_t, 9>{6, 7, 8, 0, 1, 2, 3, 4, 5}));
        pass.draw_indexed({.count = 6});
        pass.draw_indexed({.first = 6, .count = 3});
    }
    ASSERT_TRUE(device.submit(std::move(encoder)));

    EXPECT_THAT(texel_at(target, 2, 2), ElementsAre(255, 0, 0, 255));
    EXPECT_THAT(texel_at(target, 10, 1), ElementsAre(0, 255, 0, 255));
    EXPECT_THAT(texel_at(target, 1, 10), ElementsAre(0, 0, 255, 255));
    EXPECT_THAT(texel_at(target, 14, 4), ElementsAre(255, 255, 255, 255));
    EXPECT_THAT(texel_at(target, 12, 3), ElementsAre(is_near(128), 255, is_near(128), 255)) << "half green, half white";
}

TEST_F(Drawing, BlendsOverWhatTheTargetHolds) {
    const BindGroup half_red = textured_group(texture_of({1, 1}, {{128, 0, 0, 128}}).view(), no_tint());
    const std::pair<Blend, std::array<int, 4>> cases[] = {{Blend::Replace, {128, 0, 0, 128}},
                                                          {Blend::PremultipliedAlpha, {128, 0, 127, 255}},
                                                          {Blend::Additive, {128, 0, 255, 255}}};
    for (const auto& [blend, expected] : cases) {
        const Texture target = texture_of({1, 1}, {blue});
        draw_fullscreen(fullscreen(blend), half_red, {.view = target.view(), .clear = std::nullopt});
        EXPECT_EQ(texel_at(target, 0, 0), expected);
    }
}

// A pass over part of its target clears and draws only there, even with a triangle that covers everything; a pass
// may also clear a part of its own.
TEST_F(Drawing, APassWithAnAreaLeavesTheRestOfItsTarget) {
    const Texture target = texture_of({4, 4}, std::vector<Texel>(16, blue));
    const BindGroup white_group = textured_group(texture_of({1, 1}, {white}).view(), no_tint());
    CommandEncoder encoder = device.create_encoder("encoder");
    {
        RenderPass pass =
            encoder.begin_render_pass({.label = "cleared",
                                       .colors = {{.view = target.view(), .clear = ClearColor{1, 0, 0, 1}}},
                                       .area = PixelRect{1, 2, 2, 1}});
    }
    {
        RenderPass pass = encoder.begin_render_pass({.label = "drawn",
                                                     .colors = {{.view = target.view(), .clear = std::nullopt}},
                                                     .area = PixelRect{3, 0, 1, 2}});
        pass.set_pipeline(device.create_render_pipeline(fullscreen()));
        pass.set_bind_group(0, white_group);
        pass.draw({.count = 3});
    }
    {
        RenderPass pass = encoder.begin_render_pass(
            {.label = "cleared in part", .colors = {{.view = target.view(), .clear = std::nullopt}}});
        pass.clear(PixelRect{0, 3, 2, 1}, ClearColor{1, 1, 1, 1});
    }
    ASSERT_TRUE(device.submit(std::move(encoder)));
    const auto texels = device.read_texture(target).value();
    std::string seen;
    for (std::size_t at = 0; at < texels.size(); at += 4) {
        seen += texels[at] == 255 && texels[at + 1] == 255 ? 'w'
                : texels[at] == 255                        ? 'r'
                : texels[at + 2] == 255                    ? 'b'
                                                           : '?';
    }
    EXPECT_EQ(seen, "bbbw"
                    "bbbw"
                    "brrb"
                    "wwbb");
}

TEST_F(Drawing, EachSubmissionSeesTheWritesMadeBeforeIt) {
    const Buffer tint = no_tint();
    const BindGroup group = textured_group(texture_of({1, 1}, {white}).view(), tint);
    const RenderPipeline pipeline = device.create_render_pipeline(fullscreen());
    std::vector<Texture> targets;
    for (int level = 0; level < 50; ++level) {
        targets.push_back(device.create_texture({.size = {1, 1}}));
        device.write_buffer(tint, bytes_of(static_cast<float>(level) / 255), sizeof(float));
        CommandEncoder encoder = device.create_encoder("encoder");
        encoder.draw_fullscreen("pass", {targets.back().view()}, pipeline, group);
        ASSERT_TRUE(device.submit(std::move(encoder)));
    }
    for (int level = 0; level < 50; ++level)
        EXPECT_THAT(texel_at(targets[level], 0, 0), ElementsAre(255, level, 255, 255));
}

TEST_F(Drawing, SamplesAMipLevelThroughAnSrgbView) {
    const Texture source = device.create_texture({.size = {2, 2}, .mip_levels = 2});
    device.write_texture(source, bytes_of(Texel{188, 0, 255, 188}), {.mip_level = 1});
    const Texture target = device.create_texture({.size = {1, 1}});
    auto pipeline = fullscreen();
    pipeline.constants = {1};

    draw_fullscreen(pipeline, textured_group(source.view({.format = TextureFormat::Rgba8UnormSrgb}), no_tint()),
                    {target.view()});

    EXPECT_THAT(texel_at(target, 0, 0), ElementsAre(is_near(128), 0, 255, 188));
}

TEST_F(Drawing, AnisotropyIsLoweredToWhatTheDeviceOffers) {
    const Texture target = device.create_texture({.size = {4, 4}});
    const Sampler sampler =
        device.create_sampler({.mip_filter = Filter::Linear, .address_u = AddressMode::Repeat, .anisotropy = 1000});
    const BindGroup group =
        device.create_bind_group("group", textured_layout(), {no_tint(), texture_of({1, 1}, {green}).view(), sampler});
    draw_fullscreen(fullscreen(), group, {target.view()});
    EXPECT_THAT(texel_at(target, 3, 3), ElementsAre(0, 255, 0, 255));
}

TEST_F(Drawing, ComparesAgainstOneLayerOfAShadowMapArray) {
    const Texture maps = device.create_texture({.size = {4, 4}, .format = TextureFormat::Depth32Float, .layers = 2});
    const Texture target = device.create_texture({.size = {4, 4}});
    const std::vector<Vertex> occluder{{-1, -1, 0.5f, 0, 0}, {3, -1, 0.5f, 0, 0}, {-1, 3, 0.5f, 0, 0}};
    const BindGroupLayout layout =
        device.create_bind_group_layout("layout", {BindingType::SampledTexture, BindingType::StorageBuffer});
    const Sampler sampler = device.create_sampler({.filter = Filter::Nearest, .comparison = Comparison::LessOrEqual});

    CommandEncoder encoder = device.create_encoder("encoder");
    {
        RenderPass pass = encoder.begin_render_pass({.depth = DepthAttachment{maps.view({.layer = 1})}});
        pass.set_pipeline(device.create_render_pipeline({.vertex_shader = test_shaders::mesh_vert,
                                                         .vertex_layout = vertex_layout,
                                                         .depth = DepthTest{.bias_constant = 2, .bias_slope = 2}}));
        pass.set_viewport(0, 0, 2, 2);
        pass.set_vertex_buffer(buffer_of(BufferUsage::Vertex, occluder));
        pass.draw({.count = 3});
    }
    encoder.draw_fullscreen("pass", {target.view()},
                            device.create_render_pipeline({.vertex_shader = fullscreen_vertex_shader(),
                                                           .fragment_shader = test_shaders::shadowed_frag,
                                                           .bind_group_layouts = {layout},
                                                           .color_targets = {{}}}),
                            device.create_bind_group("group", layout,
                                                     {SampledTexture{maps.view(), sampler},
                                                      buffer_of(BufferUsage::Storage, std::array{0.4f, 0.6f})}));
    ASSERT_TRUE(device.submit(std::move(encoder)));

    EXPECT_THAT(texel_at(target, 0, 0), ElementsAre(255, 0, 0, 255)) << "lit in front of the occluder only";
    EXPECT_THAT(texel_at(target, 0, 3), ElementsAre(255, 255, 0, 255)) << "outside the viewport nothing was drawn";
}

} // namespace
} // namespace corvane::gpu
