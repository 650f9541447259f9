#include "corvane_font_catalog/font_inspection.hpp"

#include "corvane_base/embedded_files.hpp"
#include "corvane_base/fnv.hpp"
#include "support/scratch_folder.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace corvane::font_catalog {
namespace {

constexpr std::string_view invalid_data =
    "font data is invalid: font payload does not contain a supported OpenType or TrueType face";

std::uint32_t read_u32(const Bytes& bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           bytes[at + 3];
}
std::uint16_t read_u16(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}
void write_u16(Bytes& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value >> 8);
    bytes[at + 1] = static_cast<std::uint8_t>(value);
}
void write_u32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    write_u16(bytes, at, static_cast<std::uint16_t>(value >> 16));
    write_u16(bytes, at + 2, static_cast<std::uint16_t>(value));
}

Bytes roboto() {
    const ByteSpan font = embedded_text_font();
    return Bytes(font.begin(), font.end());
}

/// Where a table of a single-face font starts.
std::size_t table_offset(const Bytes& font, std::string_view tag) {
    const std::size_t count = read_u16(font, 4);
    for (std::size_t table = 0; table < count; ++table) {
        const std::size_t record = 12 + 16 * table;
        if (std::string_view(reinterpret_cast<const char*>(&font[record]), 4) == tag) return read_u32(font, record + 8);
    }
    throw std::runtime_error("the test font lacks a table");
}

Bytes with_weight_class(std::uint16_t weight) {
    Bytes font = roboto();
    write_u16(font, table_offset(font, "OS/2") + 4, weight);
    return font;
}

/// Every family name of the font spelled as spaces.
Bytes with_blank_family() {
    Bytes font = roboto();
    const std::size_t names = table_offset(font, "name");
    const std::size_t strings = names + read_u16(font, names + 4);
    for (std::size_t record = 0; record < read_u16(font, names + 2); ++record) {
        const std::size_t at = names + 6 + 12 * record;
        const std::uint16_t id = read_u16(font, at + 6);
        if (id != 1 && id != 16 && id != 4) continue;
        const std::size_t start = strings + read_u16(font, at + 10);
        const bool two_bytes = read_u16(font, at) != 1;
        for (std::size_t byte = 0; byte < read_u16(font, at + 8); ++byte)
            font[start + byte] = two_bytes && byte % 2 == 0 ? 0 : ' ';
    }
    return font;
}

/// A collection of the given single-face fonts, in order.
Bytes collection_of(const std::vector<Bytes>& fonts) {
    Bytes file = {'t', 't', 'c', 'f', 0, 1, 0, 0};
    file.resize(12 + 4 * fonts.size());
    write_u32(file, 8, static_cast<std::uint32_t>(fonts.size()));
    for (std::size_t index = 0; index < fonts.size(); ++index) {
        while (file.size() % 4 != 0) file.push_back(0);
        const auto start = static_cast<std::uint32_t>(file.size());
        write_u32(file, 12 + 4 * index, start);
        file.insert(file.end(), fonts[index].begin(), fonts[index].end());
        for (std::size_t table = 0; table < read_u16(fonts[index], 4); ++table) {
            const std::size_t record = start + 12 + 16 * table;
            write_u32(file, record + 8, read_u32(file, record + 8) + start);
        }
    }
    return file;
}

TEST(FontInspection, ReadsTheFirstFaceAndKeepsTheBytesUncopied) {
    const SharedBytes bytes(roboto());
    const auto font = inspect_font_bytes(bytes);
    ASSERT_TRUE(font) << describe(font.error());
    EXPECT_EQ(font->family, "Roboto");
    EXPECT_EQ(font->weight, 400);
    EXPECT_EQ(font->style, document::FontStyle::Normal);
    EXPECT_EQ(font->content_id, fnv1a(bytes.span()));
    EXPECT_EQ(font->bytes.data(), bytes.data());
    EXPECT_EQ(inspect_font_bytes(bytes)->content_id, font->content_id);
}

TEST(FontInspection, ClampsTheWeightIntoItsRange) {
    for (const auto& [stored, expected] : {std::pair{0, 1}, {1200, 1000}, {1000, 1000}, {1, 1}}) {
        const auto font = inspect_font_bytes(SharedBytes(with_weight_class(static_cast<std::uint16_t>(stored))));
        ASSERT_TRUE(font) << stored;
        EXPECT_EQ(font->weight, expected) << stored;
    }
}

TEST(FontInspection, TakesTheFirstFaceOfACollection) {
    const auto font = inspect_font_bytes(SharedBytes(collection_of({with_weight_class(700), roboto()})));
    ASSERT_TRUE(font) << describe(font.error());
    EXPECT_EQ(font->weight, 700);
}

TEST(FontInspection, RefusesWhatIsNoFontAndBlankFamilies) {
    const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    Bytes truncated = roboto();
    truncated.resize(truncated.size() / 2);
    for (const Bytes& bytes : {png, Bytes{}, truncated}) {
        const auto font = inspect_font_bytes(SharedBytes(bytes));
        ASSERT_FALSE(font);
        EXPECT_EQ(describe(font.error()), invalid_data);
    }
    const auto blank = inspect_font_bytes(SharedBytes(with_blank_family()));
    ASSERT_FALSE(blank);
    EXPECT_EQ(describe(blank.error()), "font metadata is invalid: embedded font family must not be empty");
}

TEST(FontFileImport, ChecksTheFileBeforeReadingIt) {
    const test::ScratchFolder folder;
    const auto roboto_path = folder.write("roboto.ttf", text_of(embedded_text_font()));
    const auto font = import_font_file(roboto_path);
    ASSERT_TRUE(font) << describe(font.error());
    EXPECT_EQ(font->family, "Roboto");

    EXPECT_TRUE(
        describe(import_font_file(folder / "missing.ttf").error()).starts_with("could not inspect font file: "));
    EXPECT_TRUE(describe(import_font_file(folder.path()).error()).starts_with("could not inspect font file: "));

    const auto large = folder / "large.ttf";
    std::filesystem::resize_file(folder.write("large.ttf", ""), max_font_file_bytes + 1);
    EXPECT_EQ(describe(import_font_file(large).error()), "font file is 134217729 bytes; the maximum is 134217728");
    EXPECT_EQ(describe(import_font_file(folder.write("text.ttf", "hello")).error()), invalid_data);
}

} // namespace
} // namespace corvane::font_catalog
