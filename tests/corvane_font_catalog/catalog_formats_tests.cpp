#include "corvane_font_catalog/catalog_formats.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <map>

namespace corvane::font_catalog {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// A valid entry, with some members' JSON replaced and others added.
std::string entry(std::string_view id, std::string_view family,
                  const std::map<std::string, std::string>& changes = {}) {
    const std::vector<std::pair<std::string, std::string>> defaults = {
        {"id", fmt::format("\"{}\"", id)},
        {"family", fmt::format("\"{}\"", family)},
        {"subsets", R"(["latin","cyrillic"])"},
        {"weights", "[400,700]"},
        {"styles", R"(["normal"])"},
        {"defSubset", R"("latin")"},
        {"variable", "false"},
        {"lastModified", R"("2024-01-01")"},
        {"category", R"("serif")"},
        {"type", R"("google")"},
    };
    std::vector<std::string> members;
    for (const auto& [key, value] : defaults) {
        const auto changed = changes.find(key);
        if (changed == changes.end()) {
            members.push_back(fmt::format("\"{}\":{}", key, value));
        } else if (!changed->second.empty()) {
            members.push_back(fmt::format("\"{}\":{}", key, changed->second));
        }
    }
    for (const auto& [key, value] : changes) {
        if (std::ranges::none_of(defaults, [&](const auto& known) { return known.first == key; }))
            members.push_back(fmt::format("\"{}\":{}", key, value));
    }
    return fmt::format("{{{}}}", fmt::join(members, ","));
}

std::vector<CatalogFontSummary> summarize(std::string_view text) {
    return summarize_catalog(parse_catalog_list(bytes_of(text)).value());
}

std::vector<std::string> ids_of(const std::vector<CatalogFontSummary>& fonts) {
    std::vector<std::string> ids;
    for (const auto& font : fonts) ids.push_back(font.id);
    return ids;
}

TEST(CatalogList, KeepsOnlyValidEntriesSortedByFamilyWithoutCaseThenById) {
    const std::string list =
        fmt::format("[{},{},{},{},{},{},{},{},{}]", entry("zeta", "Zeta"), entry("beta-b", "beta"),
                    entry("Capital", "Capital"), entry("under_score", "Under"), entry(std::string(129, 'a'), "Long"),
                    entry("blank", "   "), entry("no-weights", "Weightless", {{"weights", "[]"}}),
                    entry("beta-a", "Beta"), entry(std::string(128, 'a'), "Alpha"));
    EXPECT_THAT(ids_of(summarize(list)), ElementsAre(std::string(128, 'a'), "beta-a", "beta-b", "zeta"));

    EXPECT_TRUE(summarize(" [ ] \n").empty());
}

TEST(CatalogList, SummaryTakesTheDefaultSubsetOnlyWhenItIsOffered) {
    const auto fonts =
        summarize(fmt::format("[{},{}]", entry("a", "A"), entry("b", "B", {{"defSubset", R"("greek")"}})));
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0], (CatalogFontSummary{.id = "a",
                                            .family = "A",
                                            .category = "serif",
                                            .weights = {400, 700},
                                            .styles = {"normal"},
                                            .subset = "latin"}));
    EXPECT_EQ(fonts[1].subset, "latin");
}

TEST(CatalogList, ReadsThePositionalFormAndSkipsUnknownKeys) {
    const auto fonts =
        summarize(R"([["roboto","Roboto",["latin"],[100],["italic"],"latin",true,"x","sans-serif","google"],)" +
                  entry("lora", "Lora", {{"unknown", R"({"deep":[null]})"}}) + "]");
    EXPECT_THAT(ids_of(fonts), ElementsAre("lora", "roboto"));
}

TEST(CatalogList, RefusesTheWholeResponseForAnyFormatError) {
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {fmt::format("[{},{}]", entry("a", "A"), entry("b", "B", {{"lastModified", ""}})),
         "missing field `lastModified`"},
        {fmt::format("[{}]", entry("a", "A", {{"weights", "[400.5]"}})), "u16"},
        {fmt::format("[{}]", entry("a", "A", {{"weights", "[-1]"}})), "u16"},
        {fmt::format("[{}]", entry("a", "A", {{"weights", "[4e2]"}})), "u16"},
        {fmt::format("[{}]", entry("a", "A", {{"weights", "[65536]"}})), "u16"},
        {R"([{"id":"a","id":"b"}])", "duplicate field `id`"},
        {fmt::format("[{}]", entry("a", "A", {{"category", "null"}})), "invalid type: null"},
        {R"({"fonts":[]})", "invalid type: map"},
        {R"([["a","A",["latin"],[400],["normal"],"latin",false,"x","serif"]])", "invalid length"},
        {"[] x", ""},
    };
    for (const auto& [text, message] : cases) {
        const auto parsed = parse_catalog_list(bytes_of(text));
        ASSERT_FALSE(parsed) << text;
        EXPECT_THAT(parsed.error().message, HasSubstr(message)) << text;
    }
    EXPECT_TRUE(parse_catalog_list(bytes_of(fmt::format("[{}]", entry("a", "A", {{"weights", "[0,65535]"}})))));
}

TEST(FontDetails, ReadsTheVariantsWithLaterKeysWinning) {
    const auto details = parse_font_details(bytes_of(R"({"id":"roboto","family":"Roboto","npmVersion":"5.0.8",
        "variants":{"400":{"normal":{"latin":{"url":{"woff2":"w","ttf":"first"}},
                                     "latin":{"url":{"ttf":"second"}}},
                           "italic":{"latin":{"url":{"woff2":"only"}},"greek":{"url":{"ttf":null}}}}},
        "extra":1})"));
    ASSERT_TRUE(details) << details.error().message;
    const StyleVariants& styles = details->variants.at("400");
    EXPECT_EQ(styles.at("normal").at("latin").url.ttf, "second");
    EXPECT_EQ(styles.at("italic").at("latin").url.ttf, std::nullopt);
    EXPECT_EQ(styles.at("italic").at("greek").url.ttf, std::nullopt);

    EXPECT_THAT(parse_font_details(bytes_of(R"({"id":"a","family":"A","variants":{}})")).error().message,
                HasSubstr("missing field `npmVersion`"));
    EXPECT_THAT(parse_font_details(
                    bytes_of(R"({"id":"a","family":"A","npmVersion":"1","variants":{"400":{"normal":{"latin":{}}}}})"))
                    .error()
                    .message,
                HasSubstr("missing field `url`"));
}

} // namespace
} // namespace corvane::font_catalog
