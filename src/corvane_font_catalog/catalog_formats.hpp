#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/result.hpp"
#include "corvane_json/error.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The web font service's two answers, in its own camel-case keys. Either reads completely or not at all.
namespace corvane::font_catalog {

/// One entry of the catalogue list.
struct CatalogFont {
    std::string id;
    std::string family;
    std::vector<std::string> subsets;
    std::vector<std::uint16_t> weights;
    std::vector<std::string> styles;
    std::string default_subset;
    bool variable = false;
    std::string last_modified;
    std::string category;
    std::string type;
    bool operator==(const CatalogFont&) const = default;
};

/// What the font library shows of an entry.
struct CatalogFontSummary {
    std::string id;
    std::string family;
    std::string category;
    std::vector<std::uint16_t> weights;
    std::vector<std::string> styles;
    std::string subset;
    bool operator==(const CatalogFontSummary&) const = default;
};

struct VariantUrls {
    std::optional<std::string> ttf;
    bool operator==(const VariantUrls&) const = default;
};
struct FontVariant {
    VariantUrls url;
    bool operator==(const FontVariant&) const = default;
};
/// By subset name.
using SubsetVariants = std::map<std::string, FontVariant>;
/// By style name.
using StyleVariants = std::map<std::string, SubsetVariants>;

struct FontDetails {
    std::string id;
    std::string family;
    std::string npm_version;
    /// By weight in decimal.
    std::map<std::string, StyleVariants> variants;
    bool operator==(const FontDetails&) const = default;
};

Result<std::vector<CatalogFont>, json::Error> parse_catalog_list(ByteSpan body);
Result<FontDetails, json::Error> parse_font_details(ByteSpan body);

/// 1 to 128 bytes of lowercase ASCII letters, digits and "-": safe inside a URL path.
bool is_valid_font_id(std::string_view id);
bool is_valid_catalog_font(const CatalogFont& font);
/// The valid entries, by family without regard to case and then by id, each with one subset to download.
std::vector<CatalogFontSummary> summarize_catalog(std::vector<CatalogFont> fonts);

} // namespace corvane::font_catalog
