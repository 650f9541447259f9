#pragma once

#include "corvane_gpu/device.hpp"
#include "corvane_renderer/blur/blur_support.hpp"
#include "corvane_vector/pixmap.hpp"

namespace corvane::renderer {

/// The blur shader and its textures, kept for the sizes last blurred.
class GpuBlur {
public:
    explicit GpuBlur(const gpu::Device& device);

    /// Blurs premultiplied `source` on the GPU and reads `output`'s part back into it. Pixels outside `source` are
    /// transparent. `source` must fit the device's textures.
    Result<> blur(const vector::PixmapView& source, const vector::PixmapView& output, const BlurKernel& kernel);

private:
    void ensure_textures(gpu::Extent size);

    gpu::Device device_;
    gpu::BindGroupLayout layout_;
    gpu::RenderPipeline pipeline_;
    gpu::Sampler sampler_;
    gpu::Buffer horizontal_;
    gpu::Buffer vertical_;
    gpu::Extent size_;
    gpu::Texture source_;
    gpu::Texture intermediate_;
    gpu::Texture output_;
};

} // namespace corvane::renderer
