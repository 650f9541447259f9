#include "corvane_motion_presets/preset_search.hpp"

#include "corvane_base/utf8.hpp"

#include <algorithm>

namespace corvane::motion_presets {
namespace {

std::string lowered_search_text(const MotionPreset& preset) {
    std::string text = preset.name + ' ' + preset.description + ' ';
    for (std::size_t index = 0; index < preset.tags.size(); ++index) {
        if (index > 0) text += ' ';
        text += preset.tags[index];
    }
    return utf8::to_lower(text);
}

bool comes_first(const MotionPreset* a, const MotionPreset* b) {
    if (a->favorite != b->favorite) return a->favorite;
    const std::string name_a = utf8::to_lower(a->name);
    const std::string name_b = utf8::to_lower(b->name);
    // `std::string` compares its bytes as unsigned values, so this is the order of UTF-8 bytes.
    if (name_a != name_b) return name_a < name_b;
    return a->id.bytes() < b->id.bytes();
}

} // namespace

std::vector<const MotionPreset*> search_motion_presets(std::span<const MotionPreset> presets, std::string_view query) {
    std::vector<std::string> words;
    for (const std::string_view word : utf8::split_white_space(query)) words.push_back(utf8::to_lower(word));

    std::vector<const MotionPreset*> kept;
    for (const MotionPreset& preset : presets) {
        const std::string text = lowered_search_text(preset);
        const bool matches =
            std::ranges::all_of(words, [&](const std::string& word) { return text.find(word) != std::string::npos; });
        if (matches) kept.push_back(&preset);
    }
    std::ranges::stable_sort(kept, comes_first);
    return kept;
}

} // namespace corvane::motion_presets
