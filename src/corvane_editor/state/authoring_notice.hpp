#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

/// Replaces the notice by a new one, with a new generation.
void post_notice(AuthoringNotice& notice, std::string_view kind, std::string_view state, std::string message);

} // namespace corvane::editor
