#pragma once

#include "corvane_ui_gpu/ui_renderer.hpp"
#include "support/gpu_test.hpp"
#include "support/picture.hpp"

#include <gtest/gtest.h>

namespace corvane::ui_gpu {

inline ui::ShapePrimitive box_at(ui::UiRect rect, ui::Rgba fill = ui::white) {
    return {.shape = ui::shape::Box{}, .rect = rect, .clip = {0, 0, 4096, 4096}, .fill = fill};
}

inline ui::TexturePrimitive texture_at(ui::TextureId id, ui::UiRect rect) {
    return {.texture = id, .rect = rect, .clip = {0, 0, 4096, 4096}};
}

inline ui::TextPrimitive text_at(std::string text, ui::UiRect rect, float size = 14) {
    ui::UiTextStyle style;
    style.size = size;
    style.line_height = std::max(18.0f, size);
    return {.text = std::move(text), .style = style, .rect = rect, .clip = rect};
}

/// A renderer on a validated device, and a way to see what it draws.
class UiDrawing : public test::GpuTest {
protected:
    static constexpr gpu::TextureFormat target_format = gpu::TextureFormat::Rgba8UnormSrgb;

    void SetUp() override {
        GpuTest::SetUp();
        auto created = UiRenderer::create(device, target_format);
        ASSERT_TRUE(created) << created.error().message();
        renderer.emplace(std::move(*created));
    }

    void prepare(const ui::DrawList& list, float width = 64, float height = 64) {
        const auto prepared = renderer->prepare_frame(device, list, width, height);
        ASSERT_TRUE(prepared) << prepared.error().message();
    }

    /// Draws the list over `background` into a target of `scale` pixels per logical pixel.
    test::Picture draw(const ui::DrawList& list, std::uint32_t width, std::uint32_t height, float scale = 1,
                       gpu::ClearColor background = {0, 0, 0, 1}) {
        const auto prepared = renderer->prepare_frame(device, list, static_cast<float>(width) / scale,
                                                      static_cast<float>(height) / scale);
        EXPECT_TRUE(prepared) << prepared.error().message();
        const gpu::Texture target =
            device.create_texture({.label = "target", .size = {width, height}, .format = target_format});
        gpu::CommandEncoder encoder = device.create_encoder("encoder");
        {
            gpu::RenderPass pass =
                encoder.begin_render_pass({.label = "ui", .colors = {{.view = target.view(), .clear = background}}});
            renderer->record_draw_batches(pass);
        }
        EXPECT_TRUE(device.submit(std::move(encoder)));
        auto texels = device.read_texture(target);
        EXPECT_TRUE(texels) << texels.error();
        return {Bytes(texels->begin(), texels->end()), width, height};
    }

    gpu::Texture solid_texture(std::array<std::uint8_t, 4> texel) {
        const gpu::Texture texture = device.create_texture({.label = "solid", .size = {2, 2}});
        const std::array<std::array<std::uint8_t, 4>, 4> texels{texel, texel, texel, texel};
        device.write_texture(texture, gpu::bytes_of(texels));
        return texture;
    }

    std::optional<UiRenderer> renderer;
};

} // namespace corvane::ui_gpu
