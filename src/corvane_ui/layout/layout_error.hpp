#pragma once

#include "corvane_ui/view/widget_id.hpp"

#include <string>
#include <string_view>

namespace corvane::ui {

/// Why a view tree cannot be laid out.
struct UiLayoutError {
    enum class Kind { DuplicateWidgetId, InvalidValue, InvalidAppearance };

    Kind kind = Kind::InvalidValue;
    /// The repeated id of a `DuplicateWidgetId`.
    WidgetId id;
    /// A literal that names the `InvalidValue`, such as "viewport".
    std::string_view name;

    std::string message() const;
};

} // namespace corvane::ui
