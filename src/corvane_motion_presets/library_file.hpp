#pragma once

#include "corvane_motion_presets/preset_library.hpp"

#include <filesystem>

// The library's file on disk, for the shell: read once at start-up, written whole after each change.

namespace corvane::motion_presets {

struct LoadedPresetLibrary {
    /// Empty unless the file was read and passed every check.
    MotionPresetLibrary library;
    /// None for a good file and for a missing one.
    std::optional<PresetLibraryError> error;
    /// Where a file that failed was moved, so that the next save cannot overwrite it; none if it could not be moved.
    std::optional<std::filesystem::path> moved_to;
};

/// Reads the library at `path`. A file that exists but fails is moved aside beside it.
LoadedPresetLibrary load_preset_library_file(const std::filesystem::path& path);

/// Validates, serialises and atomically replaces the file. A failure leaves the previous file in place.
Result<void, PresetLibraryError> save_preset_library_file(const std::filesystem::path& path,
                                                          const MotionPresetLibrary& library);

} // namespace corvane::motion_presets
