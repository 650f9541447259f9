#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/result.hpp"
#include "corvane_document/project/project.hpp"
#include "corvane_renderer/headless.hpp"

#include <cstdint>
#include <string>

namespace corvane::bench {

/// Lays a straight-alpha frame over an opaque RGBA sheet `sheet_width` pixels wide, its top-left corner at
/// (`left`, `top`). The frame must fit inside the sheet.
void place_on_sheet(Bytes& sheet, std::uint32_t sheet_width, const renderer::RgbaFrame& frame, std::uint32_t left,
                    std::uint32_t top);

/// The size in pixels of a frame of `project` that fills a square cell `cell` pixels wide along its longer side.
struct CellFit {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
CellFit fit_in_cell(const document::Project& project, std::uint32_t cell);

/// Square cells `cell` pixels wide, `columns` to a row, with `gap` pixels around and between them.
struct CellGrid {
    std::uint32_t columns = 1;
    std::uint32_t cell = 0;
    std::uint32_t gap = 0;

    std::uint32_t width() const;
    /// The height of a sheet of `count` cells.
    std::uint32_t height(std::size_t count) const;
    /// Lays `frame` centred in the cell at `index`, counted along the rows, on a sheet `width()` wide.
    void place(Bytes& sheet, const renderer::RgbaFrame& frame, std::size_t index) const;
};

/// Makes every pixel of an RGBA sheet the opaque `grey`.
void fill_sheet(Bytes& sheet, std::uint8_t grey);

/// Writes an RGBA sheet as a PNG, whole or not at all.
Result<void> write_sheet(const Bytes& sheet, std::uint32_t width, std::uint32_t height, const std::string& path);

/// A renderer with a GPU device of its own where one can be had, else the processor's, which draws no 3D.
renderer::HeadlessRenderer sheet_renderer();

} // namespace corvane::bench
