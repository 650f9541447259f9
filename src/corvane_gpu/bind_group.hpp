#pragma once

#include "corvane_gpu/buffer.hpp"
#include "corvane_gpu/texture.hpp"

#include <variant>

namespace corvane::gpu {

struct BindGroupLayoutState;
struct BindGroupState;

/// What a shader declares at `layout(set = group, binding = index)`. Both stages see every binding.
enum class BindingType {
    UniformBuffer,  ///< `uniform Block { ... }`
    StorageBuffer,  ///< `readonly buffer Block { ... }`
    Texture,        ///< `texture2D`, `texture2DArray`
    Sampler,        ///< `sampler`, `samplerShadow`
    SampledTexture, ///< `sampler2D`, `sampler2DArray`, `sampler2DArrayShadow`
};

struct SampledTexture {
    TextureView view;
    Sampler sampler;
};

/// What fills one binding. Buffers are bound whole.
using BindingResource = std::variant<Buffer, TextureView, Sampler, SampledTexture>;

using BindGroupLayout = Handle<BindGroupLayoutState>;
using BindGroup = Handle<BindGroupState>;

} // namespace corvane::gpu
