#include "corvane/program/command_line.hpp"

#include "corvane_base/utf8.hpp"
#include "corvane_json/writer.hpp"

#include <algorithm>
#include <array>

namespace corvane::shell {
namespace {

#if defined(__linux__)
constexpr std::string_view target_os = "linux";
#elif defined(__APPLE__)
constexpr std::string_view target_os = "macos";
#else
#error "name the operating system of this build"
#endif

#if defined(__x86_64__)
constexpr std::string_view target_arch = "x86_64";
#elif defined(__aarch64__)
constexpr std::string_view target_arch = "aarch64";
#else
#error "name the processor of this build"
#endif

constexpr std::array option_names{std::string_view("-V"), std::string_view("--version"),
                                  std::string_view("--release-info"), std::string_view("-h"),
                                  std::string_view("--help")};

constexpr std::string_view program_name = "lumenfold";

constexpr std::array project_extensions{std::string_view("lumenfold"), std::string_view("corvane"),
                                        std::string_view("json")};

/// The part of the last component after its last dot. A name whose only dot leads has none, nor do "." and "..".
std::optional<std::string> extension_of(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    return name.substr(dot + 1);
}

} // namespace

std::optional<InformationalOption> informational_option(std::span<const std::string> arguments) {
    if (arguments.empty() || !utf8::is_valid(arguments.front())) return std::nullopt;
    const std::string& first = arguments.front();
    if (first == "-V" || first == "--version") return InformationalOption::Version;
    if (first == "--release-info") return InformationalOption::ReleaseInfo;
    if (first == "-h" || first == "--help") return InformationalOption::Help;
    return std::nullopt;
}

std::string version_text() { return fmt::format("{} {}\n", product_name, product_version); }

std::string release_info_text() {
    json::Writer writer;
    writer.begin_object();
    writer.key("application");
    writer.value(product_name);
    writer.key("version");
    writer.value(product_version);
    writer.key("target_os");
    writer.value(target_os);
    writer.key("target_arch");
    writer.value(target_arch);
    writer.end_object();
    return writer.finish().value() + "\n";
}

std::string help_text() {
    return fmt::format("Usage: {0} [--] [FILE]\n"
                       "       {0} OPTION\n"
                       "Opens FILE, a document ending in .lumenfold, .corvane or .json, in the editor; without one,\n"
                       "the project hub.\n"
                       "\n"
                       "Options, taken only as the first argument:\n"
                       "  -V, --version     print the name and version, and exit\n"
                       "  --release-info    print the version and the platform of this build as one line of JSON,\n"
                       "                    and exit\n"
                       "  -h, --help        print this help, and exit\n"
                       "  --                end the options: what follows is a file, even a name beginning with '-'\n",
                       program_name);
}

std::optional<std::string> unknown_option(std::span<const std::string> arguments) {
    // An option in any place but the first is passed over, as it always was; only words that are no option stop.
    for (const std::string& argument : arguments) {
        if (argument == end_of_options) break;
        if (argument.starts_with('-') && std::ranges::find(option_names, argument) == option_names.end())
            return argument;
    }
    return std::nullopt;
}

std::string unknown_option_text(std::string_view argument) {
    const std::string shown = utf8::repaired(argument);
    return fmt::format("{0}: unknown option '{1}'\n"
                       "To open a file whose name begins with '-', end the options before it: {0} -- {1}\n"
                       "'{0} --help' lists the options.\n",
                       program_name, shown);
}

std::optional<std::filesystem::path> start_up_project_path(std::span<const std::string> arguments) {
    bool options_ended = false;
    for (const std::string& argument : arguments) {
        if (!options_ended && argument == end_of_options) {
            options_ended = true;
            continue;
        }
        if (!options_ended && argument.starts_with('-')) continue;
        const std::optional<std::string> extension = extension_of(argument);
        if (!extension || !utf8::is_valid(*extension)) continue;
        for (const std::string_view accepted : project_extensions) {
            if (utf8::equal_ignoring_ascii_case(*extension, accepted)) return std::filesystem::path(argument);
        }
    }
    return std::nullopt;
}

} // namespace corvane::shell
