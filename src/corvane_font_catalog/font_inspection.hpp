#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/result.hpp"
#include "corvane_document/media/font_asset.hpp"

#include <cstdint>
#include <filesystem>
#include <string>

namespace corvane::font_catalog {

/// The largest font file that is imported from disk (128 MiB).
inline constexpr std::uint64_t max_font_file_bytes = 134'217'728;

/// A font file, read once, with what a project's font list needs of its first face.
struct InspectedFont {
    std::string family; ///< As the file names it, untrimmed.
    SharedBytes bytes;
    document::ContentID content_id = 0;
    std::uint16_t weight = 400;
    document::FontStyle style = document::FontStyle::Normal;
    bool operator==(const InspectedFont&) const = default;
};

/// The failure of a font import, from disk or from the web font service.
struct FontImportError {
    enum class Kind : std::uint8_t { InspectFailed, ReadFailed, TooLarge, InvalidData, InvalidMetadata };

    Kind kind = Kind::InvalidData;
    std::string cause;                                                     ///< The system's text, for the first two.
    std::uint64_t size = 0;                                                ///< For `TooLarge`.
    document::FontAssetError rule = document::FontAssetError::EmptyFamily; ///< For `InvalidMetadata`.
    bool operator==(const FontImportError&) const = default;
};
std::string describe(const FontImportError& error);

/// Reads the first face of the first family. Touches no font collection but a temporary one of its own.
Result<InspectedFont, FontImportError> inspect_font_bytes(SharedBytes bytes);

/// A font file from disk, its size checked against `max_font_file_bytes` before it is read, then inspected.
Result<InspectedFont, FontImportError> import_font_file(const std::filesystem::path& path);

} // namespace corvane::font_catalog
