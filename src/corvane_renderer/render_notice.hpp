#pragma once

#include "corvane_document/types/ids.hpp"

#include <cstdint>
#include <string>

namespace corvane::renderer {

/// Something a frame could not show as the document asks, for the user to hear of.
struct RenderNotice {
    std::uint8_t kind = 0;
    /// What was asked for: for a dropped bevel, its width.
    float value = 0;
    document::EntityID entity;
    /// Filled in by the renderer, which knows the project the frame was prepared from.
    std::string entity_name;
    bool operator==(const RenderNotice&) const = default;
};

/// A 3D text drawn without its bevel, which its letters are too thin to take.
inline constexpr std::uint8_t dropped_bevel_notice = 3;

std::string describe(const RenderNotice& notice);

} // namespace corvane::renderer
