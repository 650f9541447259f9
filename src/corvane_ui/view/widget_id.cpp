#include "corvane_ui/view/widget_id.hpp"

#include "corvane_base/fnv.hpp"

#include <fmt/format.h>

#include <array>

namespace corvane::ui {

WidgetId WidgetId::named(std::string_view name) { return {fnv1a(name)}; }

WidgetId WidgetId::child(std::uint64_t position) const {
    std::array<char, sizeof position> little_endian{};
    for (char& byte : little_endian) {
        byte = static_cast<char>(position & 0xff);
        position >>= 8;
    }
    return {fnv1a(std::string_view(little_endian.data(), little_endian.size()), value)};
}

std::string to_string(WidgetId id) { return fmt::format("{:016x}", id.value); }

} // namespace corvane::ui
