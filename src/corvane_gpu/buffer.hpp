#pragma once

#include "corvane_gpu/handle.hpp"

#include <cstddef>
#include <string_view>

namespace corvane::gpu {

struct BufferState;

/// Storage buffers are read-only in shaders; indices are 32-bit.
enum class BufferUsage { Uniform, Storage, Vertex, Index };

struct BufferDescription {
    std::string_view label;
    BufferUsage usage = BufferUsage::Uniform;
    std::size_t size = 0;
};

/// Bytes on the device, zero until written with `Device::write_buffer`.
class Buffer : public Handle<BufferState> {
public:
    using Handle::Handle;
    std::size_t size() const;
};

} // namespace corvane::gpu
