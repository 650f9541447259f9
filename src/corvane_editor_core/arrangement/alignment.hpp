#pragma once

#include "corvane_base/word_table.hpp"

#include <cstdint>

namespace corvane::editor_core {

enum class Alignment : std::uint8_t { Left, HorizontalCenter, Right, Top, VerticalCenter, Bottom };
inline constexpr auto alignment_words = word_table<Alignment>({
    {Alignment::Left, "left"},
    {Alignment::HorizontalCenter, "horizontal_center"},
    {Alignment::Right, "right"},
    {Alignment::Top, "top"},
    {Alignment::VerticalCenter, "vertical_center"},
    {Alignment::Bottom, "bottom"},
});

/// The rectangle that layers are aligned to.
enum class AlignmentReference : std::uint8_t { Selection, Project };
inline constexpr auto alignment_reference_words = word_table<AlignmentReference>({
    {AlignmentReference::Selection, "selection"},
    {AlignmentReference::Project, "project"},
});

enum class DistributionAxis : std::uint8_t { Horizontal, Vertical };
inline constexpr auto distribution_axis_words = word_table<DistributionAxis>({
    {DistributionAxis::Horizontal, "horizontal"},
    {DistributionAxis::Vertical, "vertical"},
});

} // namespace corvane::editor_core
