#include "corvane_document/format/mesh_text.hpp"

#include "corvane_base/fnv.hpp"
#include "corvane_document/format/record_forms.hpp"
#include "corvane_json/codec/builtin.hpp"

namespace corvane::document {

void stream_mesh_text(std::string_view name, const std::vector<MeshPrimitive3d>& primitives, json::Writer::Sink sink) {
    json::Writer writer(json::Layout::Compact, std::move(sink));
    writer.begin_array();
    writer.value(name);
    json::write(writer, primitives);
    writer.end_array();
    writer.take();
}

ContentID compute_mesh_content_id(std::string_view name, const std::vector<MeshPrimitive3d>& primitives) {
    ContentID id = fnv_offset_basis;
    stream_mesh_text(name, primitives, [&id](std::string_view piece) { id = fnv1a(piece, id); });
    return id;
}

} // namespace corvane::document
