#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/result.hpp"

#include <tiny_gltf.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// Accessors, read only after every offset, stride, count and sparse index is checked against the bytes there are.
namespace corvane::import_model {

/// The bytes of a buffer view, or an error naming what is out of range.
Result<ByteSpan> buffer_view_bytes(const tinygltf::Model& model, int view);

/// `components` floats per element, integer components converted (and normalised where the accessor says so).
/// `max_count` bounds the elements before any memory is taken.
Result<std::vector<float>> read_float_accessor(const tinygltf::Model& model, int accessor, int components,
                                               std::size_t max_count);
/// Unsigned integer indices, each checked to be below `vertex_count`.
Result<std::vector<std::uint32_t>> read_index_accessor(const tinygltf::Model& model, int accessor,
                                                       std::size_t vertex_count, std::size_t max_count);

} // namespace corvane::import_model
