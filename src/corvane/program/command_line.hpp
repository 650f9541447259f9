#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvane::shell {

inline constexpr std::string_view product_name = "Lumenfold";
inline constexpr std::string_view product_version = "0.1.0";

enum class InformationalOption { Version, ReleaseInfo, Help };

/// Only the first argument after the program's path can be an option, and only spelled exactly.
std::optional<InformationalOption> informational_option(std::span<const std::string> arguments);

/// "Lumenfold 0.1.0" and a line feed.
std::string version_text();
/// One line of compact JSON naming the product, its version and the platform it was built for, and a line feed.
std::string release_info_text();
/// How the program is called and what each option does, for standard output.
std::string help_text();

/// The argument after which every argument is a file, even one that begins with "-".
inline constexpr std::string_view end_of_options = "--";

/// How a program ends whose command line it cannot follow.
inline constexpr int command_line_misuse_status = 2;

/// The first argument before `end_of_options` that begins with "-" but is none of the options. Such an argument
/// would otherwise be passed over without a word, though it may be a file the user meant to open.
std::optional<std::string> unknown_option(std::span<const std::string> arguments);
/// What standard error says of it: that it is no option, and how a file of that name is opened. Ends in a line feed.
std::string unknown_option_text(std::string_view argument);

/// The first argument that names a project file by its extension; options and other files are passed over. After
/// `end_of_options` a name beginning with "-" is a file too.
std::optional<std::filesystem::path> start_up_project_path(std::span<const std::string> arguments);

} // namespace corvane::shell
