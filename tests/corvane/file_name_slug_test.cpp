#include "corvane/files/file_name_slug.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace corvane::shell {
namespace {

TEST(FileNameSlug, KeepsSafeCharactersAndFoldsTheRestIntoSingleDashes) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"  Brand Launch 2 \t", "Brand-Launch-2"},
        {"Élan vital!", "lan-vital"},
        {"***", "Untitled"},
        {"", "Untitled"},
        {"a--b", "a--b"},
        {"-x", "-x"},
        {"poster -", "poster"},
        {"日本語", "Untitled"},
        {"Launch Reel 01", "Launch-Reel-01"},
        {"a  &  b_c", "a-b_c"},
    };
    for (const auto& [name, slug] : cases) EXPECT_EQ(file_name_slug(name), slug) << name;
}

} // namespace
} // namespace corvane::shell
