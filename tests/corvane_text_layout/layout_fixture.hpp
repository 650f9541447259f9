#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "corvane_text_layout/text_layout_context.hpp"

namespace corvane::test {

inline const std::filesystem::path noto_folder = "/usr/share/fonts/truetype/noto";

/// A context that knows only the default face and the named files of the Noto fonts, so that every machine lays out
/// alike.
inline text_layout::TextLayoutContext context_with(std::initializer_list<std::string_view> noto_files) {
    auto context = text_layout::new_text_layout_context(text_layout::SystemFonts::Exclude);
    for (const std::string_view name : noto_files) {
        const auto file = text_layout::FontFile::from_path(noto_folder / name);
        EXPECT_TRUE(file && context.fonts.register_file(*file)) << name;
    }
    return context;
}

inline text_layout::TextLayoutRequest request(float size = 20, float max_width = 0) {
    return {.family = "Roboto", .size = size, .line_height = size * 1.25f, .max_width = max_width};
}

/// The text of each cluster of a line, from left to right.
inline std::vector<std::string> cluster_texts(const text_layout::TextLayout& layout, std::string_view text,
                                              const text_layout::TextLine& line) {
    std::vector<std::string> texts;
    for (const auto& cluster : layout.clusters_of(line)) {
        texts.emplace_back(text.substr(cluster.text_start, cluster.text_end - cluster.text_start));
    }
    return texts;
}

} // namespace corvane::test
