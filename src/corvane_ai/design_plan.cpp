#include "corvane_ai/design_plan.hpp"

#include "corvane_base/fnv.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_templates/design.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace corvane::ai {

using namespace document;
using templates::design::hex;
using enum Mood;
using editor_core::AnimationPreset;

namespace {

// clang-format off
constexpr std::array palettes{
    //       name             mood      background      surface         ink             muted           accent          accent 2
    Palette{"Aurora",         Night,    hex(0x0B1020), hex(0x161D36), hex(0xF4F6FB), hex(0xB7C0DA), hex(0x4FF0C8), hex(0x9B6BFF)},
    Palette{"Neon dusk",      Night,    hex(0x120A1F), hex(0x231537), hex(0xFFF4FB), hex(0xD6B9E6), hex(0xFF3D8B), hex(0x3DD6FF)},
    Palette{"Terracotta",     Warm,     hex(0xF6EBDD), hex(0xFFF8EF), hex(0x2B1A12), hex(0x7A5A48), hex(0xD9572B), hex(0xF2A541)},
    Palette{"Sunset",         Warm,     hex(0x2A1421), hex(0x3C1D2E), hex(0xFFF1E6), hex(0xF2C4B0), hex(0xFF7A45), hex(0xFFC94D)},
    Palette{"Harbour",        Cool,     hex(0x0E2A47), hex(0x163A5F), hex(0xF2F8FF), hex(0xA9C4E0), hex(0x3FC1FF), hex(0x7CF2D4)},
    Palette{"Glacier",        Cool,     hex(0xEEF4FA), hex(0xFFFFFF), hex(0x0F2238), hex(0x4D6680), hex(0x1F6FEB), hex(0x24C6DC)},
    Palette{"Meadow",         Fresh,    hex(0xF1F5EA), hex(0xFFFFFF), hex(0x17301E), hex(0x4E6B55), hex(0x2F9E5B), hex(0xE8C547)},
    Palette{"Forest",         Fresh,    hex(0x102419), hex(0x1A3526), hex(0xF1F7EE), hex(0xB5CDB9), hex(0x8EE06B), hex(0xF4D35E)},
    Palette{"Noir and gold",  Luxe,     hex(0x111111), hex(0x1D1C1A), hex(0xF5EFE3), hex(0xBDB3A0), hex(0xD4AF37), hex(0x8C7B5B)},
    Palette{"Ivory",          Luxe,     hex(0xF5F1EA), hex(0xFFFDF9), hex(0x1E1B18), hex(0x6F675D), hex(0x9A7B4F), hex(0x2F4858)},
    Palette{"Candy",          Playful,  hex(0xFFF3F8), hex(0xFFFFFF), hex(0x2D1340), hex(0x6E5A80), hex(0xFF4F9A), hex(0x6C5CE7)},
    Palette{"Arcade",         Playful,  hex(0x1B1464), hex(0x272085), hex(0xFFFFFF), hex(0xC8C4F5), hex(0xFFD23F), hex(0xFF5E5B)},
};
// clang-format on

constexpr std::array motion_styles{
    MotionStyle{"Soft", templates::design::ease::settle, TextRevealStyle::FadeInBlur, AnimationPreset::SlideUp,
                AnimationPreset::GrowIn},
    MotionStyle{"Snappy", templates::design::ease::snap, TextRevealStyle::BottomToTop, AnimationPreset::SlideLeft,
                AnimationPreset::Pop},
    MotionStyle{"Bouncy", templates::design::ease::overshoot, TextRevealStyle::Bounce, AnimationPreset::DropBounceIn,
                AnimationPreset::ElasticIn},
    MotionStyle{"Flowing", templates::design::ease::glide, TextRevealStyle::Wave, AnimationPreset::MoveScaleIn,
                AnimationPreset::Pop},
};

struct MoodWords {
    Mood mood;
    std::array<std::string_view, 10> words;
};

// Words of a prompt that call for a mood; the palette is picked among that mood's when one wins.
constexpr std::array mood_words{
    MoodWords{Night, {"night", "dark", "neon", "space", "midnight", "cyber", "galaxy", "stars", "club", "moon"}},
    MoodWords{Warm, {"summer", "sun", "warm", "coffee", "autumn", "sunset", "spice", "desert", "bakery", "fire"}},
    MoodWords{Cool, {"ocean", "calm", "sea", "water", "cool", "winter", "tech", "sky", "ice", "blue"}},
    MoodWords{Fresh, {"nature", "green", "forest", "eco", "spring", "garden", "plant", "fresh", "organic", "tea"}},
    MoodWords{Luxe, {"luxury", "gold", "premium", "elegant", "fashion", "wedding", "jewel", "classic", "gala", "wine"}},
    MoodWords{Playful, {"fun", "party", "kids", "play", "candy", "game", "birthday", "toy", "festival", "pop"}},
};

constexpr std::size_t max_headline_words = 6;
constexpr std::size_t min_headline_words = 2;
// Words that lead into what follows, which a headline does not end on.
constexpr std::array<std::string_view, 24> joining_words{"a",    "an",  "the",   "for", "of",  "with", "and",  "or",
                                                         "to",   "in",  "at",    "on",  "by",  "from", "into", "our",
                                                         "your", "its", "their", "as",  "but", "this", "that", "every"};
constexpr std::size_t max_subline_words = 16;
constexpr std::size_t max_eyebrow_characters = 40;
// Margins of a canvas that names no safe area: a share of its shorter side.
constexpr float margin_share = 0.075f;

/// Successive choices from one hash.
class Choices {
public:
    explicit Choices(std::uint64_t seed) : state_(seed) {}
    std::size_t pick(std::size_t count) { return static_cast<std::size_t>(next() % count); }

private:
    // SplitMix64.
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
        z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
};

std::string word_key(std::string_view word) {
    std::string key;
    for (const char c : utf8::to_lower(word))
        if ((c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80) key += c;
    return key;
}

std::optional<Mood> prompt_mood(std::string_view prompt) {
    std::array<int, mood_words.size()> votes{};
    for (const std::string_view word : utf8::split_white_space(prompt)) {
        const std::string key = word_key(word);
        for (std::size_t index = 0; index < mood_words.size(); ++index)
            if (std::ranges::find(mood_words[index].words, key) != mood_words[index].words.end()) ++votes[index];
    }
    const auto best = std::ranges::max_element(votes);
    if (*best == 0) return std::nullopt;
    return mood_words[static_cast<std::size_t>(best - votes.begin())].mood;
}

bool ends_clause(std::string_view word) {
    if (word.empty()) return false;
    const char last = word.back();
    return last == '.' || last == ',' || last == ';' || last == ':' || last == '!' || last == '?';
}

std::string without_clause_mark(std::string_view word) {
    while (!word.empty() && (word.back() == ',' || word.back() == ';' || word.back() == ':')) word.remove_suffix(1);
    return std::string(word);
}

std::string joined(std::span<const std::string> words) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) text += ' ';
        text += word;
    }
    return text;
}

// The first letter in capitals, the rest as the user wrote it.
std::string sentence_case(std::string text) {
    if (text.empty()) return text;
    const utf8::Decoded first = utf8::decode(text, 0);
    return utf8::to_upper(std::string_view(text).substr(0, first.length)) + text.substr(first.length);
}

std::string eyebrow_of(std::string_view name) {
    const std::string_view trimmed = utf8::trim(name);
    std::string eyebrow;
    for (const std::string_view word : utf8::split_white_space(trimmed)) {
        const std::size_t wanted = utf8::character_count(eyebrow) + utf8::character_count(word) + 1;
        if (!eyebrow.empty() && wanted > max_eyebrow_characters) break;
        if (!eyebrow.empty()) eyebrow += ' ';
        eyebrow += utf8::first_characters(word, max_eyebrow_characters);
    }
    return utf8::to_upper(eyebrow);
}

Margins margins_for(const GenerationRequest& request) {
    const float share = margin_share * static_cast<float>(std::min(request.width, request.height));
    Margins margins{share, share, share, share};
    const bool keep_safe = std::ranges::any_of(request.constraints,
                                               [](const auto& c) { return std::holds_alternative<KeepInSafeArea>(c); });
    if (keep_safe && request.brand_kit.safe_area) {
        const SafeArea& area = *request.brand_kit.safe_area;
        margins = {std::max(share, area.left), std::max(share, area.top), std::max(share, area.right),
                   std::max(share, area.bottom)};
    }
    return margins;
}

template <class Constraint>
bool asks_for(const GenerationRequest& request) {
    return std::ranges::any_of(request.constraints,
                               [](const BrandConstraint& c) { return std::holds_alternative<Constraint>(c); });
}

} // namespace

std::span<const Palette> generation_palettes() { return palettes; }
std::span<const MotionStyle> generation_motion_styles() { return motion_styles; }

PlanTexts texts_from_prompt(std::string_view prompt, std::string_view output_name) {
    std::vector<std::string> headline, rest;
    bool in_headline = true, cut_short = false;
    for (const std::string_view word : utf8::split_white_space(prompt)) {
        if (in_headline) {
            headline.push_back(without_clause_mark(word));
            cut_short = !ends_clause(word) && headline.size() == max_headline_words;
            if (ends_clause(word) || cut_short) in_headline = false;
        } else {
            rest.push_back(std::string(word));
        }
    }
    // A headline cut short gives its last joining words to the subline, where they lead into the rest.
    if (cut_short && !rest.empty()) {
        std::size_t keep = headline.size();
        while (keep > min_headline_words &&
               std::ranges::find(joining_words, utf8::to_lower(headline[keep - 1])) != joining_words.end())
            --keep;
        rest.insert(rest.begin(), headline.begin() + static_cast<std::ptrdiff_t>(keep), headline.end());
        headline.resize(keep);
    }
    // A full stop closing the headline is a sentence mark, which a title leaves out.
    if (!headline.empty())
        while (!headline.back().empty() && headline.back().back() == '.') headline.back().pop_back();
    std::string subline;
    if (rest.size() > max_subline_words) {
        rest.resize(max_subline_words);
        subline = without_clause_mark(joined(rest)) + "…";
    } else {
        subline = joined(rest);
    }
    PlanTexts texts{eyebrow_of(output_name), sentence_case(joined(headline)), sentence_case(std::move(subline))};
    // A project named after its prompt would say its headline twice.
    if (texts.eyebrow == utf8::to_upper(texts.headline)) texts.eyebrow.clear();
    return texts;
}

DesignPlan plan_design(const GenerationRequest& request) {
    // Spacing and case do not change what a prompt asks for.
    std::string words;
    for (const std::string_view word : utf8::split_white_space(request.prompt)) words += utf8::to_lower(word) + ' ';
    Choices choices(fnv1a(words, fnv1a(std::to_string(request.seed))));

    std::vector<const Palette*> candidates;
    const std::optional<Mood> mood = prompt_mood(request.prompt);
    for (const Palette& palette : palettes)
        if (!mood || palette.mood == *mood) candidates.push_back(&palette);
    DesignPlan plan{.palette = *candidates[choices.pick(candidates.size())],
                    .layout = layout_words.rows[choices.pick(layout_words.size())].value,
                    .motion = motion_styles[choices.pick(motion_styles.size())],
                    .texts = texts_from_prompt(request.prompt, request.output_name),
                    .margins = margins_for(request),
                    .font_family = "Roboto"};

    const BrandKit& kit = request.brand_kit;
    if (asks_for<UseBrandColors>(request) && !kit.colors.empty()) {
        plan.palette.accent = kit.colors[0].color;
        plan.palette.accent_2 = kit.colors[std::min<std::size_t>(1, kit.colors.size() - 1)].color;
    }
    if (asks_for<UseBrandFont>(request) && kit.font_family) plan.font_family = *kit.font_family;
    if (asks_for<ShowBrandLogo>(request) && kit.logo_reference) {
        const auto logo = std::ranges::find(request.references, *kit.logo_reference, &ReferenceImage::id);
        if (logo != request.references.end()) plan.logo = *logo;
    }
    if (const auto preset = constrained_motion_preset(request)) plan.motion.supporting = *preset;
    return plan;
}

} // namespace corvane::ai
