#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_renderer/headless.hpp"

#include <cstdint>

namespace corvane::bench {

/// Lays a straight-alpha frame over an opaque RGBA sheet `sheet_width` pixels wide, its top-left corner at
/// (`left`, `top`). The frame must fit inside the sheet.
void place_on_sheet(Bytes& sheet, std::uint32_t sheet_width, const renderer::RgbaFrame& frame, std::uint32_t left,
                    std::uint32_t top);

} // namespace corvane::bench
