#pragma once

#include "corvane_base/word_table.hpp"
#include "corvane_ui/geometry.hpp"

namespace corvane::ui_script {

/// Of scroll views and dock splits.
inline constexpr auto axis_words = word_table<ui::Axis>({
    {ui::Axis::Horizontal, "horizontal"},
    {ui::Axis::Vertical, "vertical"},
});

} // namespace corvane::ui_script
