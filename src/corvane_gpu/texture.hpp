#pragma once

#include "corvane_gpu/handle.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane::gpu {

struct SamplerState;
struct TextureState;
struct TextureViewState;

enum class TextureFormat {
    R8Unorm,
    Rgba8Unorm,
    Rgba8UnormSrgb,
    Bgra8Unorm,
    Bgra8UnormSrgb,
    Rgba16Float,
    /// Two half floats, as lookup tables keep them.
    Rg16Float,
    Depth32Float,
};

std::size_t bytes_per_texel(TextureFormat format);

struct Extent {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const Extent&) const = default;
};

struct TextureDescription {
    std::string_view label;
    Extent size;
    TextureFormat format = TextureFormat::Rgba8Unorm;
    std::uint32_t layers = 1;
    std::uint32_t mip_levels = 1;
    /// 1 or 4. A multisampled texture can only be drawn into and resolved.
    std::uint32_t samples = 1;
};

/// A rectangle of one layer of one mip level, counted from the top-left texel.
struct TextureRegion {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    /// None: up to the right and bottom edges of the level.
    std::optional<Extent> size = {};
    std::uint32_t mip_level = 0;
    std::uint32_t layer = 0;
};

struct ViewDescription {
    std::string_view label = {};
    /// Reads and writes an 8-bit colour texture as its sRGB twin, or the reverse. None: the texture's own format.
    std::optional<TextureFormat> format = {};
    /// One layer, as a plain 2D texture. None: every layer, as an array when there are several.
    std::optional<std::uint32_t> layer = {};
};

class TextureView;

/// Texels on the device, zero until written. Any texture can be sampled, drawn into, copied and read back.
class Texture : public Handle<TextureState> {
public:
    using Handle::Handle;
    Extent size() const;
    TextureFormat format() const;
    /// A new view of all mip levels.
    TextureView view(const ViewDescription& description = {}) const;
};

/// A texture as bind groups and render passes take it.
class TextureView : public Handle<TextureViewState> {
public:
    using Handle::Handle;
    Texture texture() const;
    Extent size() const;
};

enum class Filter { Nearest, Linear };
enum class AddressMode { ClampToEdge, Repeat, MirroredRepeat };
enum class Comparison { Less, LessOrEqual, Greater, GreaterOrEqual, Always };

struct SamplerDescription {
    std::string_view label;
    Filter filter = Filter::Linear;
    Filter mip_filter = Filter::Nearest;
    AddressMode address_u = AddressMode::ClampToEdge;
    AddressMode address_v = AddressMode::ClampToEdge;
    /// Makes a shadow sampler.
    std::optional<Comparison> comparison = {};
    /// Lowered to what the device can do.
    float anisotropy = 1.0f;
};

using Sampler = Handle<SamplerState>;

} // namespace corvane::gpu
