#pragma once

#include <cstdint>
#include <string>

namespace corvane::editor {

/// The last status an editor command reported to the user, shown by the panels.
struct AuthoringNotice {
    std::string kind;  ///< The command family, such as "component" or "mask".
    std::string state; ///< "success" or "error".
    std::string message;
    /// Changes with every notice, so that a panel can tell a new one from one it already showed. Never 0 after the
    /// first.
    std::uint64_t generation = 0;
};

inline constexpr std::string_view notice_success = "success";
inline constexpr std::string_view notice_error = "error";

} // namespace corvane::editor
