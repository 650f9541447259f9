#include "import_fixture.hpp"
#include "support/resident_peak.hpp"

// Drawings far larger than what they show cost what they hold, not what their geometry would once built.

namespace corvane::import_svg::test {
namespace {

using namespace document;

/// Beyond what the drawing and its document hold.
constexpr std::uint64_t working_memory = 48 << 20;

TEST(LongInput, ATextOfManyLettersIsMeasuredWithoutJoiningTheirOutlines) {
    // Fifty thousand letters on one line: their outlines joined, and joined again where they are set, took over 130 MB.
    std::string letters;
    for (int index = 0; index < 50'000; ++index) letters += static_cast<char>('a' + index * 7 % 26);
    const std::string drawing = fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="100">)"
                                            R"(<text x="10" y="60" font-size="32">{}</text></svg>)",
                                            letters);
    const std::uint64_t before = corvane::test::forget_peak();
    const SvgImport result = import_text(drawing);
    if constexpr (corvane::test::peak_tells_what_is_held) {
        EXPECT_LT(corvane::test::resident_peak() - before, working_memory);
    }
    ASSERT_EQ(result.project.entities.size(), 1u);
    const Entity& text = result.project.entities.entry_at(0).second;
    ASSERT_TRUE(text.text());
    EXPECT_EQ(text.text()->content.size(), letters.size());
}

} // namespace
} // namespace corvane::import_svg::test
