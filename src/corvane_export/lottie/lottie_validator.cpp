#include "corvane_base/utf8.hpp"
#include "corvane_export/lottie/lottie_export.hpp"
#include "corvane_json/parser.hpp"

#include <fmt/format.h>

#include <set>

namespace corvane::exporting {
namespace {

using export_errors::LottieEncode;
using json::Value;

/// More elements in one of the three lists are refused, which bounds the look-up sets.
constexpr std::size_t most_records = 100'000;
constexpr std::size_t longest_version = 64;

std::unexpected<ExportError> invalid(std::string message) {
    return fail(ExportError{LottieEncode{"validation failed: " + std::move(message)}});
}

std::optional<std::string_view> non_blank_string(const Value& value) {
    const auto text = value.as_string();
    if (!text || utf8::is_blank(*text)) return std::nullopt;
    return text;
}

std::optional<std::string_view> non_blank_member(const Value& record, std::string_view key) {
    return non_blank_string(record[key]);
}

/// Any JSON number; the parser gives only finite ones.
std::optional<double> finite_member(const Value& record, std::string_view key) { return record[key].as_double(); }

/// Written as an integer, without fraction or exponent, and not negative.
std::optional<std::uint64_t> unsigned_member(const Value& record, std::string_view key) { return record[key].as_u64(); }

/// The value at "/t/d/k/0/s/f" of a text layer.
std::optional<std::string_view> text_font_reference(const Value& layer) {
    const Value keyframes = layer["t"]["d"]["k"];
    if (!keyframes.is_array() || keyframes.elements().empty()) return std::nullopt;
    return keyframes.elements()[0]["s"]["f"].as_string();
}

struct Header {
    double in_point = 0, out_point = 0;
};

ExportResult<Header> check_header(const Value& root) {
    if (!root.is_object()) return invalid("root must be an object");
    const auto version = non_blank_member(root, "v");
    if (!version) return invalid("version 'v' is missing");
    if (version->size() > longest_version) return invalid("version 'v' is too long");
    const auto rate = finite_member(root, "fr");
    if (!rate) return invalid("frame rate 'fr' must be finite");
    const auto in_point = finite_member(root, "ip");
    if (!in_point) return invalid("in point 'ip' must be finite");
    const auto out_point = finite_member(root, "op");
    if (!out_point) return invalid("out point 'op' must be finite");
    if (!(*rate > 0 && *in_point >= 0 && *out_point > *in_point))
        return invalid("frame rate and timeline range are invalid");
    for (const std::string_view side : {"w", "h"}) {
        const auto extent = unsigned_member(root, side);
        if (!extent || *extent == 0) return invalid(fmt::format("dimension '{}' must be a positive integer", side));
    }
    return Header{*in_point, *out_point};
}

ExportResult<std::set<std::string_view>> check_assets(const Value& assets) {
    std::set<std::string_view> ids;
    for (const Value asset : assets.elements()) {
        const auto id = non_blank_member(asset, "id");
        if (!id) return invalid("asset field 'id' is missing");
        if (!ids.insert(*id).second) return invalid(fmt::format("duplicate asset ID '{}'", *id));
        if (asset["e"].as_u64() != std::uint64_t{1}) continue;
        const auto payload = non_blank_member(asset, "p");
        if (!payload) return invalid("embedded asset field 'p' is missing");
        if (!payload->starts_with("data:image/"))
            return invalid(fmt::format("embedded asset '{}' is not an image data URI", *id));
    }
    return ids;
}

ExportResult<std::set<std::string_view>> check_fonts(const Value& fonts) {
    std::set<std::string_view> names;
    for (const Value font : fonts.elements()) {
        const auto name = non_blank_member(font, "fName");
        if (!name) return invalid("font field 'fName' is missing");
        if (!names.insert(*name).second) return invalid(fmt::format("duplicate font name '{}'", *name));
    }
    return names;
}

ExportResult<void> check_layers(const Value& layers, const Header& header, const std::set<std::string_view>& assets,
                                const std::set<std::string_view>& fonts) {
    std::set<std::uint64_t> indices;
    for (const Value layer : layers.elements()) {
        const auto index = unsigned_member(layer, "ind");
        if (!index) return invalid("layer index 'ind' is missing");
        if (!indices.insert(*index).second) return invalid(fmt::format("duplicate layer index '{}'", *index));
        const auto in_point = finite_member(layer, "ip");
        if (!in_point) return invalid("layer in point must be finite");
        const auto out_point = finite_member(layer, "op");
        if (!out_point) return invalid("layer out point must be finite");
        if (!(*in_point < *out_point && *in_point >= header.in_point && *out_point <= header.out_point))
            return invalid(fmt::format("layer {} timeline is outside the composition range", *index));
        const auto type = unsigned_member(layer, "ty");
        if (!type || (*type != 2 && *type != 4 && *type != 5))
            return invalid(fmt::format("layer {} has an unsupported type", *index));
        if (*type == 2) {
            const auto reference = non_blank_member(layer, "refId");
            if (!reference) return invalid("image layer field 'refId' is missing");
            if (!assets.contains(*reference))
                return invalid(fmt::format("image layer {} references missing asset '{}'", *index, *reference));
        }
        if (*type == 5) {
            const auto font = text_font_reference(layer);
            if (!font) return invalid(fmt::format("text layer {} has no font reference", *index));
            if (!fonts.contains(*font))
                return invalid(fmt::format("text layer {} references missing font '{}'", *index, *font));
        }
    }
    return {};
}

} // namespace

ExportResult<LottieValidationSummary> validate_lottie_document(std::string_view bytes) {
    const auto tree = json::parse(bytes);
    if (!tree) return fail(ExportError{LottieEncode{"invalid JSON: " + json::describe(tree.error())}});
    const Value root = tree->root();
    const Header header = CORVANE_TRY(check_header(root));

    const Value assets = root["assets"];
    if (!assets.is_array()) return invalid("'assets' must be an array");
    const Value layers = root["layers"];
    if (!layers.is_array()) return invalid("'layers' must be an array");
    const Value fonts = root["fonts"]["list"];
    if (!fonts.is_array()) return invalid("'fonts.list' must be an array");
    if (assets.elements().size() > most_records || layers.elements().size() > most_records ||
        fonts.elements().size() > most_records)
        return invalid("record count exceeds validation limit");

    const auto asset_ids = CORVANE_TRY(check_assets(assets));
    const auto font_names = CORVANE_TRY(check_fonts(fonts));
    CORVANE_TRY(check_layers(layers, header, asset_ids, font_names));
    return LottieValidationSummary{layers.elements().size(), assets.elements().size(), fonts.elements().size()};
}

} // namespace corvane::exporting
