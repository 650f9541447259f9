#pragma once

#include "corvane_base/bytes.hpp"

namespace corvane {

/// A file that the build put in the program with `corvane_embed`. Its bytes are aligned to 16.
struct EmbeddedFile {
    std::string_view name;
    ByteSpan bytes;
};

using EmbeddedFiles = std::span<const EmbeddedFile>;

/// The file must be there.
ByteSpan embedded_file(EmbeddedFiles files, std::string_view name);

/// Roboto Regular, the default text face.
ByteSpan embedded_text_font();
/// Phosphor, the icons of the interface.
ByteSpan embedded_icon_font();

} // namespace corvane
