#pragma once

#include "corvane_document/media/mesh_asset.hpp"
#include "corvane_json/writer.hpp"

namespace corvane::document {

/// Passes the canonical text of a mesh, which its content ids are hashes of, to `sink` piece by piece.
void stream_mesh_text(std::string_view name, const std::vector<MeshPrimitive3d>& primitives, json::Writer::Sink sink);

} // namespace corvane::document
