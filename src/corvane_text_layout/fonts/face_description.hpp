#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "corvane_base/bytes.hpp"
#include "corvane_document/types/text.hpp"

namespace corvane::text_layout {

using document::FontStyle;

/// The values that one variation axis of a face can take.
struct AxisRange {
    float minimum = 0;
    float maximum = 0;
};

/// What a face says about itself.
struct FaceDescription {
    std::string family;      ///< As the font spells it; may be blank.
    std::uint32_t index = 0; ///< Position within a collection file.
    float weight = 400;      ///< Of the default instance; not clamped.
    float width = 100;       ///< Percent of the normal width.
    FontStyle style = FontStyle::Normal;
    std::optional<AxisRange> weight_axis;
    std::optional<AxisRange> italic_axis;
    std::optional<AxisRange> slant_axis; ///< Degrees; negative values lean forwards.
};

/// The usable faces of a TrueType or OpenType file, in file order; empty for anything else. Safe on any thread.
std::vector<FaceDescription> describe_font_faces(const SharedBytes& bytes);

} // namespace corvane::text_layout
