#include "corvane_font_catalog/catalog_formats.hpp"

#include "corvane_base/utf8.hpp"
#include "corvane_json/codec/codec.hpp"
#include "corvane_json/codec/record.hpp"

#include <algorithm>
#include <ranges>

namespace corvane::json {

/// A map by text keys, where a repeated key takes its later value.
template <class T>
struct Codec<std::map<std::string, T>> {
    static bool read(Reader& reader, Value value, std::map<std::string, T>& target) {
        if (!value.is_object()) return reader.wrong_type(value, "a map");
        for (const Member& member : value.members()) {
            T entry{};
            if (!json::read(reader, member.value, entry)) return false;
            target.insert_or_assign(std::string(member.key), std::move(entry));
        }
        return true;
    }
    static void write(Writer& writer, const std::map<std::string, T>& source) {
        writer.begin_object();
        for (const auto& [key, entry] : source) write_member(writer, key, entry);
        writer.end_object();
    }
};

} // namespace corvane::json

namespace corvane::font_catalog {
namespace {

constexpr std::size_t max_font_id_bytes = 128;

// clang-format off
constexpr auto catalog_font_record = json::record<CatalogFont>("CatalogFont",
    json::required<&CatalogFont::id>("id"),
    json::required<&CatalogFont::family>("family"),
    json::required<&CatalogFont::subsets>("subsets"),
    json::required<&CatalogFont::weights>("weights"),
    json::required<&CatalogFont::styles>("styles"),
    json::required<&CatalogFont::default_subset>("defSubset"),
    json::required<&CatalogFont::variable>("variable"),
    json::required<&CatalogFont::last_modified>("lastModified"),
    json::required<&CatalogFont::category>("category"),
    json::required<&CatalogFont::type>("type"));

constexpr auto variant_urls_record = json::record<VariantUrls>("VariantUrls",
    json::nullable<&VariantUrls::ttf>("ttf"));

constexpr auto font_variant_record = json::record<FontVariant>("Variant",
    json::required<&FontVariant::url>("url"));

constexpr auto font_details_record = json::record<FontDetails>("FontDetails",
    json::required<&FontDetails::id>("id"),
    json::required<&FontDetails::family>("family"),
    json::required<&FontDetails::npm_version>("npmVersion"),
    json::required<&FontDetails::variants>("variants"));
// clang-format on

// The service's answers are read by the strict dialect: a key repeated within a record is an error.
template <class T>
Result<T, json::Error> decode_body(ByteSpan body) {
    return json::decode_text<T>(text_of(body), json::Dialect::Clipboard);
}

} // namespace

const json::Form<CatalogFont>& json_form(json::Of<CatalogFont>) { return catalog_font_record; }
const json::Form<VariantUrls>& json_form(json::Of<VariantUrls>) { return variant_urls_record; }
const json::Form<FontVariant>& json_form(json::Of<FontVariant>) { return font_variant_record; }
const json::Form<FontDetails>& json_form(json::Of<FontDetails>) { return font_details_record; }

Result<std::vector<CatalogFont>, json::Error> parse_catalog_list(ByteSpan body) {
    return decode_body<std::vector<CatalogFont>>(body);
}

Result<FontDetails, json::Error> parse_font_details(ByteSpan body) { return decode_body<FontDetails>(body); }

bool is_valid_font_id(std::string_view id) {
    const auto allowed = [](char byte) {
        return (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-';
    };
    return !id.empty() && id.size() <= max_font_id_bytes && std::ranges::all_of(id, allowed);
}

bool is_valid_catalog_font(const CatalogFont& font) {
    return is_valid_font_id(font.id) && !utf8::is_blank(font.family) && !font.subsets.empty() &&
           !font.weights.empty() && !font.styles.empty();
}

std::vector<CatalogFontSummary> summarize_catalog(std::vector<CatalogFont> fonts) {
    std::erase_if(fonts, [](const CatalogFont& font) { return !is_valid_catalog_font(font); });
    if (fonts.size() >= 2) {
        std::vector<std::pair<std::string, CatalogFont>> keyed;
        keyed.reserve(fonts.size());
        for (CatalogFont& font : fonts) keyed.emplace_back(utf8::to_lower(font.family), std::move(font));
        std::ranges::stable_sort(keyed, [](const auto& left, const auto& right) {
            return std::tie(left.first, left.second.id) < std::tie(right.first, right.second.id);
        });
        for (std::size_t index = 0; index < fonts.size(); ++index) fonts[index] = std::move(keyed[index].second);
    }

    std::vector<CatalogFontSummary> summaries;
    summaries.reserve(fonts.size());
    for (CatalogFont& font : fonts) {
        const bool default_is_offered = std::ranges::find(font.subsets, font.default_subset) != font.subsets.end();
        summaries.push_back({
            .id = std::move(font.id),
            .family = std::move(font.family),
            .category = std::move(font.category),
            .weights = std::move(font.weights),
            .styles = std::move(font.styles),
            .subset = default_is_offered ? std::move(font.default_subset) : std::move(font.subsets.front()),
        });
    }
    return summaries;
}

} // namespace corvane::font_catalog
