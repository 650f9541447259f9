#pragma once

#include "corvane_document/types/material_3d.hpp"

#include <optional>
#include <string_view>

namespace corvane::editor {

using TextureSlot = std::optional<document::ContentID> document::Material3d::*;

/// The texture field of a material by the name the panels send ("base_color", "normal", ...); null for another name.
TextureSlot material_texture_slot(std::string_view name);

} // namespace corvane::editor
