#include "corvane_document/evaluation/text_diff.hpp"

#include "corvane_base/graphemes.hpp"
#include "corvane_document/evaluation/word_matching.hpp"

#include <algorithm>
#include <tuple>

namespace corvane::document {
namespace {

constexpr std::size_t longest_matched_middle = 1024 * 1024;

using Graphemes = std::vector<std::string_view>;

struct CommonEnds {
    std::size_t beginning = 0, ending = 0;
};

/// In graphemes. Where a text repeats itself the two could overlap; then they share what there is evenly.
CommonEnds common_ends(const Graphemes& from, const Graphemes& to) {
    const std::size_t leading = std::ranges::mismatch(from, to).in1 - from.begin();
    const std::size_t trailing =
        std::mismatch(from.rbegin(), from.rend(), to.rbegin(), to.rend()).first - from.rbegin();
    const auto merit = [](CommonEnds ends) {
        const auto imbalance = std::abs(static_cast<std::ptrdiff_t>(ends.beginning - ends.ending));
        return std::tuple(ends.beginning + ends.ending, -imbalance);
    };
    CommonEnds best;
    for (std::size_t beginning = 0; beginning <= leading; ++beginning) {
        const CommonEnds ends{beginning, std::min({trailing, from.size() - beginning, to.size() - beginning})};
        if (merit(ends) >= merit(best)) best = ends;
    }
    return best;
}

TextByteRange middle_of(std::string_view text, const Graphemes& clusters, CommonEnds ends) {
    const auto offset = [&](std::size_t index) -> std::size_t {
        return index < clusters.size() ? clusters[index].data() - text.data() : text.size();
    };
    return {offset(ends.beginning), offset(clusters.size() - ends.ending)};
}

/// Appends a range that follows all others in the new text, joining it to the last one where they touch.
void keep(std::vector<KeptRange>& kept, const KeptRange& range) {
    if (range.old_start == range.old_end) return;
    if (!kept.empty() && kept.back().old_end == range.old_start && kept.back().new_end == range.new_start) {
        kept.back().old_end = range.old_end;
        kept.back().new_end = range.new_end;
    } else {
        kept.push_back(range);
    }
}

} // namespace

TextTransitionDiff diff_transition_text(std::string_view old_text, std::string_view new_text) {
    TextTransitionDiff diff;
    if (old_text == new_text) {
        keep(diff.kept, {0, old_text.size(), 0, new_text.size()});
        diff.old_middle = diff.new_middle = {old_text.size(), old_text.size()};
        return diff;
    }

    const Graphemes from = graphemes(old_text);
    const Graphemes to = graphemes(new_text);
    const CommonEnds ends = common_ends(from, to);
    const auto [old_start, old_end] = diff.old_middle = middle_of(old_text, from, ends);
    const auto [new_start, new_end] = diff.new_middle = middle_of(new_text, to, ends);

    keep(diff.kept, {0, old_start, 0, new_start});
    if (std::max(old_end - old_start, new_end - new_start) <= longest_matched_middle) {
        for (const KeptRange& word : match_words(old_text.substr(old_start, old_end - old_start),
                                                 new_text.substr(new_start, new_end - new_start))) {
            keep(diff.kept, {old_start + word.old_start, old_start + word.old_end, new_start + word.new_start,
                             new_start + word.new_end});
        }
    }
    keep(diff.kept, {old_end, old_text.size(), new_end, new_text.size()});
    return diff;
}

} // namespace corvane::document
