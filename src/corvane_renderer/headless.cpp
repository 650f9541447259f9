#include "corvane_renderer/headless.hpp"

#include "corvane_renderer/prepare_frame.hpp"
#include "corvane_renderer/render_frame.hpp"

#include <cstring>
#include <memory>

namespace corvane::renderer {
namespace {

/// Without a device, frames are as large as exports allow.
constexpr std::uint32_t processor_frame_side = 16384;

RgbaFrame straight_frame(vector::Pixmap pixels, std::uint32_t width, std::uint32_t height) {
    const auto bytes = pixels.bytes();
    vector::unpremultiply(bytes);
    return {Bytes(bytes.begin(), bytes.end()), width, height};
}

Result<RgbaFrame, RenderError> read_back(const gpu::Device& device, const gpu::Texture& target, std::uint32_t width,
                                         std::uint32_t height) {
    auto texels = device.read_texture(target);
    if (!texels) return fail(render_errors::Readback{texels.error()});
    vector::Pixmap pixels({0, 0, width, height});
    std::memcpy(pixels.bytes().data(), texels->data(), pixels.bytes().size());
    return straight_frame(std::move(pixels), width, height);
}

} // namespace

Result<HeadlessRenderer, RenderError> create_headless_renderer() {
    auto device = gpu::Device::create({.label = "corvane.headless.device"});
    if (!device) return fail(render_errors::Initialization{device.error()});
    auto renderer = CORVANE_TRY(create_renderer(*device, RenderPurpose::Export));
    return HeadlessRenderer{std::move(renderer), text_layout::new_text_layout_context()};
}

HeadlessRenderer processor_headless_renderer() {
    return {create_renderer(std::nullopt, RenderPurpose::Export).value(), text_layout::new_text_layout_context()};
}

std::uint32_t max_frame_side(const HeadlessRenderer& renderer) {
    const auto& device = renderer.renderer.device;
    return device ? device->max_texture_size() : processor_frame_side;
}

Result<RgbaFrame, RenderError> render_frame_to_rgba(HeadlessRenderer& renderer, const document::Project& project,
                                                    std::uint32_t width, std::uint32_t height, double seconds) {
    if (width == 0 || height == 0) return fail(render_errors::InvalidSize{width, height});
    const std::uint32_t maximum = max_frame_side(renderer);
    if (width > maximum || height > maximum) return fail(render_errors::TextureSizeExceeded{width, height, maximum});
    FrameRenderer& frames = renderer.renderer;
    const PreparedFrame frame = CORVANE_TRY(prepare_project_frame(frames, project, width, height, seconds));
    const RenderRegion region = RenderRegion::whole({width, height});
    if (frame.has_three_d() && frames.device) {
        const gpu::Texture target =
            frames.device->create_texture({.label = "corvane.headless.target", .size = {width, height}});
        CORVANE_TRY(render_prepared_frame(frames, frame, target, region));
        return read_back(*frames.device, target, width, height);
    }
    // Without 3D content the frame never needs the GPU.
    vector::Pixmap pixels({0, 0, width, height});
    CORVANE_TRY(render_prepared_frame(frames, frame, pixels.view(), region));
    return straight_frame(std::move(pixels), width, height);
}

std::function<std::optional<Bytes>(const document::Project&, std::uint32_t, std::uint32_t)> project_painter() {
    auto renderer = std::make_shared<std::optional<HeadlessRenderer>>();
    return [renderer](const document::Project& project, std::uint32_t width,
                      std::uint32_t height) -> std::optional<Bytes> {
        if (!*renderer) renderer->emplace(processor_headless_renderer());
        auto rendered = render_frame_to_rgba(**renderer, project, width, height, 0);
        if (!rendered) return std::nullopt;
        return std::move(rendered->pixels);
    };
}

} // namespace corvane::renderer
