#pragma once

#include "corvane_base/result.hpp"
#include "corvane_gpu/command_encoder.hpp"
#include "corvane_gpu/native_window.hpp"

#include <functional>
#include <string>
#include <type_traits>

namespace corvane::gpu {

class Queue;

struct DeviceOptions {
    std::string_view label = {};
    /// The window that the device must be able to present to; none for offscreen work.
    std::optional<NativeWindow> window = {};
    /// Checks every call with the Vulkan validation layer, which must be installed.
    bool validate = false;
    /// Hears of every failure and validation message. By default they go to standard error.
    std::function<void(std::string_view)> on_error = {};
};

/// A GPU and its one queue: writes and submissions take effect in the order of the calls. Copies share the device.
/// A device and its objects belong to one thread at a time; separate devices are independent.
///
/// Creating an object cannot fail for the caller. One that could not be made is reported to `on_error` and spoils
/// whatever uses it, so the failure comes out of `submit` or `read_texture`.
class Device : public Handle<Queue> {
public:
    using Handle::Handle;

    /// Prefers a discrete GPU, then an integrated one, and accepts a software device.
    static Result<Device> create(const DeviceOptions& options = {});

    /// Whether the processor does the drawing, which makes every pass and every texel dear.
    bool is_software() const;
    /// The largest width or height of a texture that the device offers.
    std::uint32_t max_texture_size() const;

    Buffer create_buffer(const BufferDescription& description) const;
    Texture create_texture(const TextureDescription& description) const;
    Sampler create_sampler(const SamplerDescription& description) const;
    /// Binding numbers are the positions in the list, here and in `create_bind_group`.
    BindGroupLayout create_bind_group_layout(std::string_view label, const std::vector<BindingType>& bindings) const;
    BindGroup create_bind_group(std::string_view label, const BindGroupLayout& layout,
                                const std::vector<BindingResource>& resources) const;
    RenderPipeline create_render_pipeline(const RenderPipelineDescription& description) const;
    CommandEncoder create_encoder(std::string_view label) const;

    /// Copies the bytes at once. Earlier submissions see the old content and later ones the new.
    void write_buffer(const Buffer& buffer, std::span<const std::byte> bytes, std::size_t offset = 0) const;
    /// Likewise. Rows run from the top, `bytes_per_row` apart; 0 means tightly packed.
    void write_texture(const Texture& texture, std::span<const std::byte> texels, const TextureRegion& region = {},
                       std::size_t bytes_per_row = 0) const;

    /// Starts the work without waiting for it.
    Result<> submit(CommandEncoder encoder) const;
    /// Waits for all work so far and returns the texels in tightly packed rows from the top.
    Result<std::vector<std::uint8_t>> read_texture(const Texture& texture, const TextureRegion& region = {}) const;
    /// Waits for all writes and submissions so far.
    Result<> wait_idle() const;
};

/// The bytes of one record, or of a contiguous range of records, for `write_buffer` and `write_texture`.
template <typename Value>
std::span<const std::byte> bytes_of(const Value& value) {
    if constexpr (requires { std::span(value); }) {
        return std::as_bytes(std::span(value));
    } else {
        static_assert(std::is_trivially_copyable_v<Value>);
        return std::as_bytes(std::span(&value, 1));
    }
}

} // namespace corvane::gpu
