#include "corvane/user_files/preferences.hpp"

#include "corvane_base/atomic_write.hpp"
#include "corvane_base/file.hpp"
#include "corvane_base/utf8.hpp"

#include <charconv>

namespace corvane::shell {
namespace {

constexpr std::uint32_t supported_version = 1;

/// A decimal number with at most one leading "+", nothing else around it.
std::optional<std::uint32_t> parse_version(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

/// Absent, or present and possibly invalid: a later invalid line spoils an earlier good one.
template <typename Value>
using Setting = std::optional<std::optional<Value>>;

} // namespace

Result<Preferences> parse_preferences(std::string_view text) {
    std::optional<std::uint32_t> version;
    Setting<editor_core::Theme> theme;
    Setting<editor_core::Language> language;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = utf8::trim(line.substr(0, equals));
        const std::string_view value = utf8::trim(line.substr(equals + 1));
        if (key == "version") {
            version = parse_version(value);
        } else if (key == "theme") {
            theme.emplace(editor_core::theme_words.find(value));
        } else if (key == "language") {
            language.emplace(editor_core::language_words.find(value));
        }
    }
    if (!theme || !*theme || !language || !*language) return fail("preferences file is invalid");
    if (version != supported_version) return fail("preferences version is unsupported");
    return Preferences{**theme, **language};
}

Result<Preferences> read_preferences(const std::filesystem::path& path) {
    auto bytes = read_file(path, max_preferences_bytes);
    if (!bytes) {
        if (bytes.error().is_too_large()) return fail("preferences file is too large");
        return fail(fmt::format("failed to read '{}': {}", path.string(), bytes.error().cause.message()));
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!utf8::is_valid(text)) return fail("stream did not contain valid UTF-8");
    return parse_preferences(text);
}

std::string preferences_text(const Preferences& preferences) {
    return fmt::format("version=1\ntheme={}\nlanguage={}\n", editor_core::theme_words.text(preferences.theme),
                       editor_core::language_words.text(preferences.language));
}

Result<> write_preferences(const std::filesystem::path& path, const Preferences& preferences) {
    const std::filesystem::path folder = containing_folder(path);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return fail(fmt::format("failed to create '{}': {}", folder.string(), error.message()));
    const std::string text = preferences_text(preferences);
    auto written = write_file_atomically(path, bytes_of(text), {.temporary_prefix = ".tmp", .mode = 0666});
    if (!written) return fail(fmt::format("failed to write '{}': {}", path.string(), written.error().cause.message()));
    return {};
}

} // namespace corvane::shell
