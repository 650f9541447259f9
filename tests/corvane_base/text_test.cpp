#include "corvane_base/base64.hpp"
#include "corvane_base/float_text.hpp"
#include "corvane_base/graphemes.hpp"
#include "corvane_base/numeric.hpp"
#include "corvane_base/utf8.hpp"

#include <gmock/gmock.h>

namespace corvane {
namespace {

using testing::ElementsAre;

TEST(FloatText, UsesTheShortestDigitsOfItsOwnWidth) {
    const std::pair<float, std::string_view> narrow[] = {
        {0.1f, "0.1"},       {1e5f, "100000.0"}, {1e12f, "1000000000000.0"},      {1e13f, "1e+13"}, {1e-7f, "1e-7"},
        {1e-6f, "0.000001"}, {-0.0f, "-0.0"},    {-4.371139e-8f, "-4.371139e-8"}, {33.5f, "33.5"}};
    for (const auto& [value, text] : narrow) EXPECT_EQ(float_text(value), text);

    const std::pair<double, std::string_view> wide[] = {{1e-6, "1e-6"},
                                                        {1e-5, "0.00001"},
                                                        {1e15, "1000000000000000.0"},
                                                        {1e16, "1e+16"},
                                                        {0.1f, "0.10000000149011612"}};
    for (const auto& [value, text] : wide) EXPECT_EQ(float_text(value), text);

    EXPECT_EQ(decimal_text(f32_epsilon), "0.00000011920929");
    EXPECT_EQ(decimal_text(179.0f), "179");
}

TEST(SaturatingCast, ClampsAndTakesNanForZero) {
    EXPECT_EQ(saturating_cast<int>(1e30f), INT32_MAX);
    EXPECT_EQ(saturating_cast<std::int64_t>(0x1p63), INT64_MAX);
    EXPECT_EQ(saturating_cast<unsigned>(-3.5), 0u);
    EXPECT_EQ(saturating_cast<int>(std::nan("")), 0);
    EXPECT_EQ(saturating_cast<std::uint8_t>(300), 255);
    EXPECT_EQ(round_to<int>(-1.5), -2);
}

TEST(Utf8, RefusesOverlongSurrogateAndTruncatedSequences) {
    for (const std::string_view malformed : {"a\xc0\x80", "a\xed\xa0\x80", "a\xf4\x90\x80\x80", "a\xe2\x82", "a\x80"})
        EXPECT_EQ(utf8::valid_length(malformed), 1u);
    EXPECT_TRUE(utf8::is_valid("é€😀"));
    EXPECT_EQ(utf8::repaired("a\xe2\x82z"), "a\ufffdz");
}

TEST(Utf8, KnowsUnicodeWhiteSpaceAndCase) {
    EXPECT_EQ(utf8::trim("\u00a0\u3000 é x\u2028\t"), "é x");
    EXPECT_FALSE(utf8::is_blank("\u200b"));
    EXPECT_THAT(utf8::split_white_space(" a\u2003bé  c"), ElementsAre("a", "bé", "c"));
    EXPECT_EQ(utf8::to_upper("straße"), "STRASSE");
    EXPECT_EQ(utf8::to_lower("ÉTÉ"), "été");
}

TEST(Graphemes, KeepFlagsAndAccentsWhole) {
    const std::string_view text = "e\u0301🇫🇷\r\n";
    EXPECT_THAT(graphemes(text), ElementsAre("e\u0301", "🇫🇷", "\r\n"));
    EXPECT_EQ(next_grapheme_boundary(text, 3), 11u);
    EXPECT_EQ(previous_grapheme_boundary(text, 11), 3u);
    EXPECT_EQ(previous_grapheme_boundary(text, 0), 0u);
    EXPECT_THAT(graphemes(""), ElementsAre());
}

TEST(Base64, RoundTripsAndRefusesStrayCharacters) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"\xff\xfe\xfd", "//79"}};
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(base64_encode(bytes_of(plain)), encoded);
        EXPECT_EQ(text_of(base64_decode(encoded).value()), plain);
    }
    EXPECT_EQ(text_of(base64_decode("Zm\n8").value()), "fo");
    for (const std::string_view malformed : {"Z", "Zg=x", "Z*=="}) EXPECT_FALSE(base64_decode(malformed)) << malformed;
}

} // namespace
} // namespace corvane
