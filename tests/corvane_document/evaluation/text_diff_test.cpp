#include "corvane_document/evaluation/text_diff.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::document {
namespace {

std::vector<KeptRange> kept_of(std::string_view from, std::string_view to) {
    return diff_transition_text(from, to).kept;
}

TEST(TextDiff, KeepsCommonEndsAndWords) {
    const TextTransitionDiff design = diff_transition_text("STATIC DESIGN", "MOTION DESIGN");
    EXPECT_EQ(design.kept, (std::vector<KeptRange>{{6, 13, 6, 13}}));
    EXPECT_EQ(design.old_middle, (TextByteRange{0, 6}));
    EXPECT_EQ(design.new_middle, (TextByteRange{0, 6}));

    const TextTransitionDiff repeated = diff_transition_text("aa", "aaa");
    EXPECT_EQ(repeated.kept, (std::vector<KeptRange>{{0, 1, 0, 1}, {1, 2, 2, 3}}));
    EXPECT_EQ(repeated.new_middle, (TextByteRange{1, 2}));

    // "green" moves to the front, "red" follows it, and "blue" leaves.
    EXPECT_EQ(kept_of("red blue green", "green red"), (std::vector<KeptRange>{{9, 14, 0, 5}, {0, 3, 6, 9}}));

    const TextTransitionDiff same = diff_transition_text("same", "same");
    EXPECT_EQ(same.kept, (std::vector<KeptRange>{{0, 4, 0, 4}}));
    EXPECT_EQ(same.old_middle, (TextByteRange{4, 4}));
    EXPECT_TRUE(kept_of("", "").empty());

    EXPECT_EQ(kept_of("héllo wörld", "héllo wörld!"), (std::vector<KeptRange>{{0, 13, 0, 13}}))
        << "offsets fall between graphemes";
}

TEST(TextDiff, SkipsWordsOfLongMiddles) {
    const std::string words(1024 * 1024 + 10, 'x');
    const std::string from = "a " + words + " z", to = "b " + std::string(" ") + words + " y";
    const auto kept = kept_of(from, to);
    ASSERT_EQ(kept.size(), 0) << "no common end, and the middles are too long to match words in";
    EXPECT_EQ(kept_of("<" + words + " end", ">" + words + " end").size(), 1);
}

} // namespace
} // namespace corvane::document
