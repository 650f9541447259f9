#include "corvane_document/fragment/animation_fragment.hpp"

#include "corvane_document/format/clipboard_text.hpp"
#include "corvane_document/project_building.hpp"

#include <gtest/gtest.h>

namespace corvane::document {
namespace {

using namespace test;
using Kind = AnimationFragmentError::Kind;

AnimationClip fade() {
    AnimationClip animation = clip(id_of<EntityID>(1), {track(PropertyKind::Opacity, {keyframe(0, 0.0f)})});
    animation.tracks[0].id = id_of<TrackID>(2);
    return animation;
}

TEST(AnimationFragment, ReadsThePositionalForm) {
    const AnimationFragment copied{.clips = {fade(), fade()}};
    const std::string text = export_animation_fragment_json(copied).value();
    const std::string_view header = R"({"kind":"corvane_animation_clips","version":1,"clips":)";
    ASSERT_TRUE(text.starts_with(header));
    const std::string positional =
        R"(["corvane_animation_clips",1,)" + text.substr(header.size(), text.size() - header.size() - 1) + "]";
    EXPECT_EQ(parse_animation_fragment_json(positional).value(), copied);
    EXPECT_EQ(parse_animation_fragment(positional).value(), copied);

    const std::pair<std::string_view, Kind> refused[] = {
        {R"(["corvane_clips",1,[]])", Kind::WrongKind},
        {R"(["corvane_animation_clips","1",[]])", Kind::VersionNotInteger},
        {R"(["corvane_animation_clips",2,[]])", Kind::VersionUnsupported},
        {R"(["corvane_animation_clips",1,[]])", Kind::NoClips},
        {R"(["corvane_animation_clips",1])", Kind::WrongKind},
    };
    for (const auto& [refused_text, kind] : refused)
        EXPECT_EQ(parse_animation_fragment_json(refused_text).error().kind, kind) << refused_text;
}

TEST(AnimationFragment, NestsAtMost127DeepAndSkipsUnknownValuesUncounted) {
    const auto nested = [](std::string_view key, int depth, std::string_view inside = "") {
        // The object is the first level, and the arrays of the member make up the rest.
        return R"({"kind":"corvane_animation_clips","version":1,"clips":[],")" + std::string(key) +
               "\":" + std::string(depth - 1, '[') + std::string(inside) + std::string(depth - 1, ']') + "}";
    };
    EXPECT_EQ(parse_animation_fragment_json(nested("other", 127)).error().kind, Kind::NoClips) << "read, then empty";
    EXPECT_TRUE(parse_animation_fragment(nested("other", 127)));
    for (const int depth : {128, 5000}) {
        EXPECT_EQ(parse_animation_fragment_json(nested("other", depth)).error().kind, Kind::NoClips) << depth;
        EXPECT_TRUE(parse_animation_fragment(nested("other", depth))) << depth;
    }
    // Skipped uncounted, but not unchecked.
    EXPECT_EQ(parse_animation_fragment(nested("other", 300, "1,")).error().kind, json::ErrorKind::Syntax);
    EXPECT_EQ(parse_animation_fragment(nested("other", 300, "{\"a\" 1}")).error().kind, json::ErrorKind::Syntax);
}

TEST(AnimationFragment, ChecksClipsAndLimits) {
    const auto error_of = [](std::vector<AnimationClip> clips) {
        const auto checked = validate_animation_fragment({.clips = std::move(clips)});
        return checked ? std::optional<AnimationFragmentError>() : checked.error();
    };
    EXPECT_FALSE(error_of(std::vector(1024, fade())));
    EXPECT_EQ(error_of(std::vector(1025, fade())), (AnimationFragmentError{Kind::OverLimit, "clip count"}));

    const auto rejected = [&](auto change) {
        AnimationClip animation = fade();
        change(animation);
        return error_of({fade(), animation});
    };
    const AnimationFragmentError bad_timing{Kind::ClipRejected, "invalid name or timing", 1};
    EXPECT_EQ(rejected([](AnimationClip& c) { c.name = " \t "; }), bad_timing);
    EXPECT_EQ(rejected([](AnimationClip& c) { c.start_seconds = -0.5; }), bad_timing);
    EXPECT_EQ(rejected([](AnimationClip& c) { c.duration_seconds = 0; }), bad_timing);
    EXPECT_EQ(rejected([](AnimationClip& c) { c.text_transition = TextTransitionParameters{.settle_start = 1}; }),
              bad_timing);
    EXPECT_EQ(rejected([](AnimationClip& c) { c.text_transition = TextTransitionParameters{.delay = 0.96f}; }),
              bad_timing);
    EXPECT_FALSE(
        rejected([](AnimationClip& c) { c.text_transition = TextTransitionParameters{.settle_start = 0.99f}; }));
    EXPECT_EQ(rejected([](AnimationClip& c) {
                  c.tracks[0].blend = TrackBlend::Add, c.tracks[0].property = PropertyKind::Visibility;
              }),
              (AnimationFragmentError{Kind::ClipRejected, "invalid property track", 1}));

    AnimationClip crowded = fade();
    crowded.tracks.assign(
        16'385, PropertyTrack{.property = PropertyKind::Opacity, .keyframes = std::vector(17, keyframe(0, 1.0f))});
    EXPECT_EQ(error_of({crowded}), (AnimationFragmentError{Kind::OverLimit, "track count"}));
    crowded.tracks.resize(16'384);
    EXPECT_EQ(error_of({crowded}), (AnimationFragmentError{Kind::OverLimit, "keyframe count"}));
}

} // namespace
} // namespace corvane::document
