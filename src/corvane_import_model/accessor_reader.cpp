#include "corvane_import_model/accessor_reader.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace corvane::import_model {
namespace {

std::size_t component_bytes(int type) {
    switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
    default: return 0;
    }
}

int type_components(int type) {
    switch (type) {
    case TINYGLTF_TYPE_SCALAR: return 1;
    case TINYGLTF_TYPE_VEC2: return 2;
    case TINYGLTF_TYPE_VEC3: return 3;
    case TINYGLTF_TYPE_VEC4: return 4;
    default: return 0;
    }
}

float read_component(const std::uint8_t* at, int type, bool normalized) {
    switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE: {
        const auto value = static_cast<std::int8_t>(*at);
        return normalized ? std::max(value / 127.0f, -1.0f) : value;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? *at / 255.0f : *at;
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
        std::int16_t value;
        std::memcpy(&value, at, sizeof value);
        return normalized ? std::max(value / 32767.0f, -1.0f) : value;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t value;
        std::memcpy(&value, at, sizeof value);
        return normalized ? value / 65535.0f : value;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        std::uint32_t value;
        std::memcpy(&value, at, sizeof value);
        return normalized ? static_cast<float>(value / 4294967295.0) : static_cast<float>(value);
    }
    default: {
        float value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    }
}

std::uint32_t read_index(const std::uint8_t* at, int type) {
    switch (type) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *at;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    default: {
        std::uint32_t value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    }
}

bool is_index_type(int type) {
    return type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE || type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
           type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
}

/// Where each element starts, checked to lie whole inside its view.
struct Layout {
    ByteSpan bytes; ///< Empty for an accessor without a view, whose elements are zero.
    std::size_t stride = 0;
    std::size_t element = 0;
};

Result<Layout> element_layout(const tinygltf::Model& model, int view, std::size_t offset, std::size_t count,
                              std::size_t element, std::size_t stride, std::string_view what) {
    if (view < 0) return Layout{.element = element};
    const ByteSpan bytes = CORVANE_TRY(buffer_view_bytes(model, view));
    if (stride == 0) stride = element;
    if (stride < element) return fail(fmt::format("{} has a byte stride smaller than its elements", what));
    if (count == 0) return Layout{bytes, stride, element};
    const std::uint64_t last = std::uint64_t{offset} + std::uint64_t{stride} * (count - 1) + element;
    if (offset > bytes.size() || last > bytes.size()) return fail(fmt::format("{} reads past its buffer view", what));
    return Layout{bytes.subspan(offset), stride, element};
}

std::size_t view_stride(const tinygltf::Model& model, int view) {
    return view >= 0 && static_cast<std::size_t>(view) < model.bufferViews.size()
               ? model.bufferViews[static_cast<std::size_t>(view)].byteStride
               : 0;
}

Result<const tinygltf::Accessor*> find_accessor(const tinygltf::Model& model, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size())
        return fail(fmt::format("accessor {} does not exist", index));
    return &model.accessors[static_cast<std::size_t>(index)];
}

/// Sparse substitutions: (element index, where its values start).
Result<void> apply_sparse(const tinygltf::Model& model, const tinygltf::Accessor& accessor, int index,
                          std::size_t component, int components, std::vector<float>& out) {
    const auto& sparse = accessor.sparse;
    const std::string what = fmt::format("the sparse part of accessor {}", index);
    if (sparse.count < 0 || static_cast<std::size_t>(sparse.count) > accessor.count)
        return fail(fmt::format("{} has more entries than the accessor", what));
    const auto count = static_cast<std::size_t>(sparse.count);
    if (!is_index_type(sparse.indices.componentType))
        return fail(fmt::format("{} has indices of an unknown type", what));
    const std::size_t index_bytes = component_bytes(sparse.indices.componentType);
    if (sparse.indices.bufferView < 0 || sparse.values.bufferView < 0)
        return fail(fmt::format("{} has no buffer view", what));
    const Layout indices = CORVANE_TRY(element_layout(model, sparse.indices.bufferView,
                                                      static_cast<std::size_t>(sparse.indices.byteOffset), count,
                                                      index_bytes, index_bytes, what));
    const std::size_t element = component * static_cast<std::size_t>(components);
    const Layout values =
        CORVANE_TRY(element_layout(model, sparse.values.bufferView, static_cast<std::size_t>(sparse.values.byteOffset),
                                   count, element, element, what));
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t target = read_index(indices.bytes.data() + i * index_bytes, sparse.indices.componentType);
        if (target >= accessor.count)
            return fail(fmt::format("{} replaces element {} of {}", what, target, accessor.count));
        for (int c = 0; c < components; ++c)
            out[target * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] =
                read_component(values.bytes.data() + i * element + static_cast<std::size_t>(c) * component,
                               accessor.componentType, accessor.normalized);
    }
    return {};
}

} // namespace

Result<ByteSpan> buffer_view_bytes(const tinygltf::Model& model, int view) {
    if (view < 0 || static_cast<std::size_t>(view) >= model.bufferViews.size())
        return fail(fmt::format("buffer view {} does not exist", view));
    const tinygltf::BufferView& range = model.bufferViews[static_cast<std::size_t>(view)];
    if (range.buffer < 0 || static_cast<std::size_t>(range.buffer) >= model.buffers.size())
        return fail(fmt::format("buffer view {} names buffer {}, which does not exist", view, range.buffer));
    const auto& data = model.buffers[static_cast<std::size_t>(range.buffer)].data;
    if (range.byteOffset > data.size() || range.byteLength > data.size() - range.byteOffset)
        return fail(fmt::format("buffer view {} reaches past the end of buffer {}", view, range.buffer));
    return ByteSpan(data.data() + range.byteOffset, range.byteLength);
}

Result<std::vector<float>> read_float_accessor(const tinygltf::Model& model, int index, int components,
                                               std::size_t max_count) {
    const tinygltf::Accessor& accessor = *CORVANE_TRY(find_accessor(model, index));
    const std::string what = fmt::format("accessor {}", index);
    const std::size_t component = component_bytes(accessor.componentType);
    if (component == 0) return fail(fmt::format("{} has an unknown component type", what));
    if (type_components(accessor.type) != components)
        return fail(
            fmt::format("{} has {} components where {} are needed", what, type_components(accessor.type), components));
    if (accessor.count > max_count) return fail(fmt::format("{} has more elements than the document allows", what));
    const std::size_t element = component * static_cast<std::size_t>(components);
    const Layout layout = CORVANE_TRY(element_layout(model, accessor.bufferView, accessor.byteOffset, accessor.count,
                                                     element, view_stride(model, accessor.bufferView), what));
    std::vector<float> out(accessor.count * static_cast<std::size_t>(components), 0.0f);
    if (accessor.bufferView >= 0)
        for (std::size_t i = 0; i < accessor.count; ++i)
            for (int c = 0; c < components; ++c)
                out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] =
                    read_component(layout.bytes.data() + i * layout.stride + static_cast<std::size_t>(c) * component,
                                   accessor.componentType, accessor.normalized);
    if (accessor.sparse.isSparse) CORVANE_TRY(apply_sparse(model, accessor, index, component, components, out));
    if (!std::ranges::all_of(out, [](float value) { return std::isfinite(value); }))
        return fail(fmt::format("{} holds a value that is not a finite number", what));
    return out;
}

Result<std::vector<std::uint32_t>> read_index_accessor(const tinygltf::Model& model, int index,
                                                       std::size_t vertex_count, std::size_t max_count) {
    const tinygltf::Accessor& accessor = *CORVANE_TRY(find_accessor(model, index));
    const std::string what = fmt::format("index accessor {}", index);
    if (!is_index_type(accessor.componentType) || accessor.type != TINYGLTF_TYPE_SCALAR)
        return fail(fmt::format("{} does not hold unsigned integers", what));
    if (accessor.count > max_count) return fail(fmt::format("{} has more indices than the document allows", what));
    if (accessor.sparse.isSparse) {
        auto values = CORVANE_TRY(read_float_accessor(model, index, 1, max_count));
        std::vector<std::uint32_t> out(values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (!(values[i] >= 0 && values[i] < static_cast<float>(vertex_count)))
                return fail(fmt::format("{} names a vertex that does not exist", what));
            out[i] = static_cast<std::uint32_t>(values[i]);
        }
        return out;
    }
    const std::size_t component = component_bytes(accessor.componentType);
    const Layout layout = CORVANE_TRY(element_layout(model, accessor.bufferView, accessor.byteOffset, accessor.count,
                                                     component, view_stride(model, accessor.bufferView), what));
    std::vector<std::uint32_t> out(accessor.count, 0);
    if (accessor.bufferView >= 0)
        for (std::size_t i = 0; i < accessor.count; ++i) {
            out[i] = read_index(layout.bytes.data() + i * layout.stride, accessor.componentType);
            if (out[i] >= vertex_count)
                return fail(fmt::format("{} names vertex {} of {}", what, out[i], vertex_count));
        }
    else if (vertex_count == 0)
        return fail(fmt::format("{} names a vertex that does not exist", what));
    return out;
}

} // namespace corvane::import_model
