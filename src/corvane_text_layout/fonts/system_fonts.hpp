#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::text_layout {

// The installed outline fonts, found through Fontconfig once per process, when first asked for. Safe on any thread.

/// One face of an installed font file.
struct SystemFace {
    std::filesystem::path path;
    std::uint32_t index = 0;
    std::string family;
};

/// Family names compare by this key: trimmed, and without regard to ASCII letter case.
std::string family_key(std::string_view family);

/// One name for each installed face, with repeats and in no useful order.
std::vector<std::string> system_family_names();

/// Empty for a family that is not installed.
std::vector<SystemFace> system_faces_of_family(std::string_view family);

/// The face with all of `characters` that the user's configuration prefers for sans-serif text; null if none has them.
const SystemFace* system_face_covering(std::u32string_view characters);

} // namespace corvane::text_layout
