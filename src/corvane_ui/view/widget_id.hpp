#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace corvane::ui {

/// What ties a node of this frame's tree to the same node of the next frame. An FNV-1a hash.
struct WidgetId {
    std::uint64_t value = 0;

    /// The explicit id that an id string such as "inspector.opacity" stands for.
    static WidgetId named(std::string_view name);
    /// The id of the anonymous node at `position` among this node's children.
    WidgetId child(std::uint64_t position) const;

    auto operator<=>(const WidgetId&) const = default;
};

/// Sixteen lowercase hexadecimal digits.
std::string to_string(WidgetId id);

} // namespace corvane::ui

template <>
struct std::hash<corvane::ui::WidgetId> {
    std::size_t operator()(corvane::ui::WidgetId id) const noexcept { return id.value; }
};
