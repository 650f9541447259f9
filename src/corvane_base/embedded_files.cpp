#include "corvane_base/embedded_files.hpp"

#include "corvane_base/invariant.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace corvane {

EmbeddedFiles embedded_fonts();

ByteSpan embedded_file(EmbeddedFiles files, std::string_view name) {
    const auto file = std::ranges::find(files, name, &EmbeddedFile::name);
    if (file == files.end()) broken_invariant(fmt::format("{} is embedded", name));
    return file->bytes;
}

ByteSpan embedded_text_font() { return embedded_file(embedded_fonts(), "Roboto-Regular.ttf"); }

ByteSpan embedded_icon_font() { return embedded_file(embedded_fonts(), "Phosphor.ttf"); }

} // namespace corvane
