#include "corvane_motion_presets/library_file.hpp"

#include "corvane_base/atomic_write.hpp"
#include "corvane_motion_presets/preset_validation.hpp"

#include <fmt/format.h>

namespace corvane::motion_presets {
namespace {

using Kind = PresetLibraryError::Kind;

// Enough for every failed start-up a user could sit through; beyond it the oldest name is reused.
constexpr int max_aside_names = 100;

PresetLibraryError io_error(std::error_code cause) { return {.kind = Kind::Io, .cause = cause}; }

std::filesystem::path aside_path(const std::filesystem::path& path, int attempt) {
    const std::string suffix = attempt == 1 ? ".unreadable" : fmt::format(".unreadable-{}", attempt);
    return std::filesystem::path(path).concat(suffix);
}

std::optional<std::filesystem::path> move_aside(const std::filesystem::path& path) {
    std::error_code error;
    for (int attempt = 1; attempt <= max_aside_names; ++attempt) {
        const auto target = aside_path(path, attempt);
        if (attempt < max_aside_names && std::filesystem::exists(target, error)) continue;
        std::filesystem::rename(path, target, error);
        if (error) return std::nullopt;
        return target;
    }
    return std::nullopt;
}

Result<MotionPresetLibrary, PresetLibraryError> read_library(const std::filesystem::path& path) {
    const auto bytes = read_file(path, max_library_file_bytes);
    if (!bytes) {
        if (bytes.error().is_too_large())
            return fail(PresetLibraryError{.kind = Kind::LimitExceeded, .what = "file bytes"});
        return fail(io_error(bytes.error().cause));
    }
    return parse_preset_library(text_of(*bytes));
}

} // namespace

LoadedPresetLibrary load_preset_library_file(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error) && !error) return {};
    auto library = read_library(path);
    if (library) return {.library = std::move(*library)};
    // The editor starts empty, and its first save would replace what the user may still recover.
    return {.error = std::move(library).error(), .moved_to = move_aside(path)};
}

Result<void, PresetLibraryError> save_preset_library_file(const std::filesystem::path& path,
                                                          const MotionPresetLibrary& library) {
    CORVANE_TRY(validate_preset_library(library));
    const auto text = write_preset_library_json(library);
    if (!text) return fail(PresetLibraryError{.kind = Kind::Codec, .message = describe(text.error())});
    // The reader refuses a larger file, so it would only replace the user's library with one that never loads.
    if (text->size() > max_library_file_bytes)
        return fail(PresetLibraryError{.kind = Kind::LimitExceeded, .what = "file bytes"});

    std::error_code error;
    std::filesystem::create_directories(containing_folder(path), error);
    if (error) return fail(io_error(error));
    const auto written = write_file_atomically(
        path, bytes_of(*text), {.temporary_prefix = ".lumenfold-presets-", .mode = 0666, .sync_folder = true});
    if (!written) return fail(io_error(written.error().cause));
    return {};
}

} // namespace corvane::motion_presets
