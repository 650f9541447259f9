#include "corvane_document/evaluation/word_matching.hpp"

#include "corvane_base/graphemes.hpp"
#include "corvane_base/utf8.hpp"

#include <algorithm>
#include <tuple>
#include <unordered_map>

namespace corvane::document {
namespace {

constexpr std::size_t widest_context = 6;
constexpr std::size_t most_occurrences_tried_in_full = 8;
constexpr std::size_t candidates_kept_per_word = 2;

using TokenIds = std::unordered_map<std::string_view, std::uint32_t>;

/// A text cut at its word boundaries. Equal tokens have equal ids.
struct Tokens {
    std::vector<std::string_view> texts;
    std::vector<std::uint32_t> ids;
    std::unordered_map<std::uint32_t, std::vector<std::size_t>> places_by_id;

    std::size_t size() const { return ids.size(); }
};

Tokens collect_word_tokens(std::string_view text, TokenIds& known) {
    Tokens tokens{word_segments(text)};
    for (const std::string_view token : tokens.texts) {
        const std::uint32_t id = known.try_emplace(token, known.size()).first->second;
        tokens.places_by_id[id].push_back(tokens.size());
        tokens.ids.push_back(id);
    }
    return tokens;
}

/// An old token that a new one could come from, with the number of equal neighbours on each side.
struct Candidate {
    std::size_t old_place, new_place;
    std::size_t before = 0, after = 0;
    /// How far apart the two lie, as shares of their texts.
    std::size_t distance = 0;

    std::size_t context() const { return before + after; }
};

bool is_better(const Candidate& a, const Candidate& b) {
    return std::tuple(b.context(), std::min(b.before, b.after), a.distance, a.old_place) <
           std::tuple(a.context(), std::min(a.before, a.after), b.distance, b.old_place);
}

Candidate rate(const Tokens& from, const Tokens& to, std::size_t old_place, std::size_t new_place) {
    Candidate candidate{old_place, new_place};
    auto& [i, j, before, after, distance] = candidate;
    const std::size_t most_before = std::min({i, j, widest_context});
    const std::size_t most_after = std::min({from.size() - 1 - i, to.size() - 1 - j, widest_context});
    while (before < most_before && from.ids[i - before - 1] == to.ids[j - before - 1]) ++before;
    while (after < most_after && from.ids[i + after + 1] == to.ids[j + after + 1]) ++after;
    distance = std::max(i * to.size(), j * from.size()) - std::min(i * to.size(), j * from.size());
    return candidate;
}

/// Of a frequent word, only the occurrences near the same ordinal and near the same share are tried.
std::vector<std::size_t> places_to_try(const std::vector<std::size_t>& old_places,
                                       const std::vector<std::size_t>& new_places, std::size_t new_place) {
    if (old_places.size() <= most_occurrences_tried_in_full) return old_places;
    const std::size_t ordinal = std::ranges::lower_bound(new_places, new_place) - new_places.begin();
    const std::size_t last = old_places.size() - 1;
    std::vector<std::size_t> places;
    for (const std::size_t center :
         {std::min(last, ordinal), std::min(last, ordinal * old_places.size() / new_places.size())})
        for (std::size_t index = center > 0 ? center - 1 : 0; index <= std::min(last, center + 1); ++index)
            if (std::ranges::count(places, old_places[index]) == 0) places.push_back(old_places[index]);
    return places;
}

/// The best few candidates of every new word, those with the most context first.
std::vector<Candidate> rank_candidates(const Tokens& from, const Tokens& to) {
    std::vector<Candidate> ranked;
    for (std::size_t place = 0; place < to.size(); ++place) {
        const auto old_places = from.places_by_id.find(to.ids[place]);
        if (old_places == from.places_by_id.end() || utf8::is_blank(to.texts[place])) continue;
        const std::size_t first = ranked.size();
        for (const std::size_t old_place : places_to_try(old_places->second, to.places_by_id.at(to.ids[place]), place))
            ranked.push_back(rate(from, to, old_place, place));
        std::sort(ranked.begin() + first, ranked.end(), is_better);
        ranked.resize(std::min(ranked.size(), first + candidates_kept_per_word));
    }
    std::ranges::stable_sort(ranked, std::greater{}, &Candidate::context);
    return ranked;
}

/// For each new token, the old one that it comes from.
std::vector<std::optional<std::size_t>> assign_partners(const Tokens& from, const Tokens& to) {
    std::vector<std::optional<std::size_t>> partners(to.size());
    std::vector<bool> used(from.size());
    const auto match_run = [&](std::size_t old_first, std::size_t new_first, std::size_t length) {
        for (std::size_t step = 0; step < length; ++step)
            if (used[old_first + step] || partners[new_first + step]) return false;
        for (std::size_t step = 0; step < length; ++step) {
            used[old_first + step] = true;
            partners[new_first + step] = old_first + step;
        }
        return true;
    };
    for (const Candidate& pair : rank_candidates(from, to))
        if (!match_run(pair.old_place - pair.before, pair.new_place - pair.before, pair.context() + 1))
            match_run(pair.old_place, pair.new_place, 1);
    return partners;
}

} // namespace

std::vector<KeptRange> match_words(std::string_view old_text, std::string_view new_text) {
    TokenIds known;
    const Tokens from = collect_word_tokens(old_text, known);
    const Tokens to = collect_word_tokens(new_text, known);
    const auto partners = assign_partners(from, to);

    std::vector<KeptRange> ranges;
    for (std::size_t place = 0; place < to.size(); ++place) {
        if (!partners[place]) continue;
        const std::size_t old_start = from.texts[*partners[place]].data() - old_text.data();
        const std::size_t new_start = to.texts[place].data() - new_text.data();
        const std::size_t length = to.texts[place].size();
        ranges.push_back({old_start, old_start + length, new_start, new_start + length});
    }
    return ranges;
}

} // namespace corvane::document
