#include "corvane_font_catalog/font_inspection.hpp"

#include "corvane_base/file.hpp"
#include "corvane_base/fnv.hpp"
#include "corvane_base/invariant.hpp"
#include "corvane_base/numeric.hpp"
#include "corvane_text_layout/fonts/face_description.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace corvane::font_catalog {
namespace {

constexpr double lightest_weight = 1;
constexpr double heaviest_weight = 1000;

std::uint16_t clamped_weight(float weight) {
    const double rounded = std::round(static_cast<double>(weight)); // halves away from zero
    return static_cast<std::uint16_t>(
        std::clamp(std::isnan(rounded) ? lightest_weight : rounded, lightest_weight, heaviest_weight));
}

} // namespace

std::string describe(const FontImportError& error) {
    switch (error.kind) {
        using enum FontImportError::Kind;
    case InspectFailed: return "could not inspect font file: " + error.cause;
    case ReadFailed: return "could not read font file: " + error.cause;
    case TooLarge: return fmt::format("font file is {} bytes; the maximum is {}", error.size, max_font_file_bytes);
    case InvalidData:
        return "font data is invalid: font payload does not contain a supported OpenType or TrueType face";
    case InvalidMetadata: return fmt::format("font metadata is invalid: {}", document::describe(error.rule));
    }
    broken_invariant("every font import error has a text");
}

Result<InspectedFont, FontImportError> inspect_font_bytes(SharedBytes bytes) {
    const auto faces = text_layout::describe_font_faces(bytes);
    if (faces.empty()) return fail(FontImportError{.kind = FontImportError::Kind::InvalidData});

    const text_layout::FaceDescription& first = faces.front();
    document::FontAsset asset{
        .id = fnv1a(bytes.span()),
        .family = first.family,
        .weight = clamped_weight(first.weight),
        .style = first.style,
        .bytes = std::move(bytes),
    };
    if (const auto valid = document::validate_font_asset(asset); !valid)
        return fail(FontImportError{.kind = FontImportError::Kind::InvalidMetadata, .rule = valid.error()});
    return InspectedFont{
        .family = std::move(asset.family),
        .bytes = std::move(asset.bytes),
        .content_id = asset.id,
        .weight = asset.weight,
        .style = asset.style,
    };
}

Result<InspectedFont, FontImportError> import_font_file(const std::filesystem::path& path) {
    using Kind = FontImportError::Kind;
    const auto size = regular_file_size(path);
    if (!size) return fail(FontImportError{.kind = Kind::InspectFailed, .cause = size.error().message()});
    if (*size > max_font_file_bytes) return fail(FontImportError{.kind = Kind::TooLarge, .size = *size});
    auto bytes = read_file(path, max_font_file_bytes);
    if (bytes) return inspect_font_bytes(SharedBytes(std::move(*bytes)));
    // The file may have grown since its size was asked.
    if (bytes.error().is_too_large()) return fail(FontImportError{.kind = Kind::TooLarge, .size = bytes.error().size});
    return fail(FontImportError{.kind = Kind::ReadFailed, .cause = bytes.error().cause.message()});
}

} // namespace corvane::font_catalog
