#include "corvane_document/format/clipboard_text.hpp"

#include "corvane_document/format/record_forms.hpp"
#include "corvane_json/codec/codec.hpp"
#include "support/rich_document.hpp"

#include <gtest/gtest.h>

#include <sys/mman.h>

namespace corvane::document {
namespace {

using json::ErrorKind;
using test::expand_json;
using test::rich_fragment_text;

std::string edited(std::string_view from, std::string_view to) {
    return test::replace_all(rich_fragment_text(), expand_json(from), expand_json(to));
}

TEST(ClipboardText, CarriesAFragmentUnchanged) {
    const std::string text = rich_fragment_text();
    const auto fragment = parse_fragment_json(text);
    ASSERT_TRUE(fragment) << describe(fragment.error());
    EXPECT_EQ(export_fragment_json(*fragment).value(), text);
    EXPECT_FALSE(export_fragment_json(DocumentFragment{}));
}

TEST(ClipboardText, IsReadByOtherRulesThanAFile) {
    constexpr std::optional<ErrorKind> accepted;
    struct Difference {
        std::string_view from, to;
        std::optional<ErrorKind> in_a_file, on_the_clipboard;
    };
    const Difference differences[] = {
        {R"("roots":)", R"("roots":[],"roots":)", accepted, ErrorKind::DuplicateField},
        {R"("type":"glow")", R"("type":"glow","type":"glow")", accepted, ErrorKind::DuplicateField},
        {R"("id":#e0)", R"("id":#e0,"id":#e0)", accepted, ErrorKind::DuplicateField},
        {R"("roots":)", R"("other":1,"other":2,"roots":)", accepted, accepted},
        {R"({"x1":0.1,"y1":0.2,"x2":0.3,"y2":1.4})", "[0,0,1,1]", ErrorKind::InvalidType, accepted},
        {R"("provenance":)", R"("provenance":null,"other":)", ErrorKind::InvalidType, accepted},
        {R"("anchor":"top")", R"("anchor":null)", ErrorKind::InvalidType, ErrorKind::Syntax},
        {R"({"group":#20})", R"({"group":#20,"entity":#10})", ErrorKind::InvalidValue, ErrorKind::Syntax},
        {R"("radii":$size)", R"("radii":[1,2,3])", ErrorKind::InvalidLength, ErrorKind::TrailingCharacters},
        {R"({"mode":"fixed"})", R"(["fixed",1])", ErrorKind::InvalidLength, ErrorKind::InvalidLength},
    };
    const auto fault = [](const auto& read) { return read ? std::nullopt : std::optional(read.error().kind); };
    for (const auto& [from, to, in_a_file, on_the_clipboard] : differences) {
        const std::string text = edited(from, to);
        ASSERT_NE(text, rich_fragment_text()) << from;
        EXPECT_EQ(fault(json::decode_text<DocumentFragment>(text)), in_a_file) << to;
        EXPECT_EQ(fault(read_document_fragment_from_text(text)), on_the_clipboard) << to;
    }
}

TEST(ClipboardText, ReadsAKeyframeWithoutEasingAsLinearAsAFileDoes) {
    const DocumentFragment source = parse_fragment_json(rich_fragment_text()).value();
    constexpr std::string_view keyframe = R"({"id":#51,"position":1.0,"value":{"scalar":1.0},"easing":"linear"})";
    for (const std::string_view without :
         {R"({"id":#51,"position":1.0,"value":{"scalar":1.0}})", R"([#51,1.0,{"scalar":1.0}])"}) {
        const std::string text = edited(keyframe, without);
        ASSERT_NE(text, rich_fragment_text());
        const auto pasted = parse_fragment_json(text);
        ASSERT_TRUE(pasted) << without << ": " << describe(pasted.error());
        EXPECT_TRUE(*pasted == source) << without;
    }

    AnimationFragment copied;
    for (const AnimationClip& clip : source.animations.values()) copied.clips.push_back(clip);
    const std::string text = export_animation_fragment_json(copied).value();
    constexpr std::string_view linear = R"(,"easing":"linear")";
    ASSERT_TRUE(text.contains(linear));
    const auto pasted = parse_animation_fragment_json(test::replace_all(text, linear, ""));
    ASSERT_TRUE(pasted) << pasted.error().reason;
    EXPECT_TRUE(*pasted == copied);
}

TEST(ClipboardText, LocatesItsErrors) {
    const auto located = [](std::string_view text) { return describe(read_document_fragment_from_text(text).error()); };
    EXPECT_EQ(located("{\"version\":1,\n \"roots\": 5}"),
              "invalid type: integer `5`, expected a sequence at line 2 column 11");
    // What is found missing or wrong only once a record is read stands at its end.
    EXPECT_EQ(located(R"({"version":1, "roots": [{"group": "{00000000-0000-4000-8000-000000000020}"}]})"),
              "missing field `entities` at line 1 column 77");
    EXPECT_EQ(located(R"([1, [], {"00000000000040008000000000000010": ["a", [[0, 0], 1, 1, 1, 0, 1], 0, true]}])"),
              "invalid length 7, expected struct Entity with 8 elements at line 1 column 84");
    const std::string star = expand_json(R"([1,[],{#10:{"name":"a",$node,"kind":{"shape":{"geometry":{"star":
        {"center":$point,"outer_radius":1,"inner_radius":2,"point_count":5,"rotation_degrees":0}}}}}}])");
    constexpr std::string_view star_end = R"("rotation_degrees":0})";
    EXPECT_EQ(located(star), fmt::format("shape radii must be positive and correctly ordered at line 1 column {}",
                                         star.find(star_end) + star_end.size()));
}

TEST(ClipboardText, RepairsEffectIdsBeforeValidatingAFragment) {
    const auto fragment = parse_fragment_json(edited(R"("id":#e2)", R"("id":#e0)"));
    ASSERT_TRUE(fragment);
    const auto& effects = fragment->entities.begin()->second.effects;
    EXPECT_NE(effects[2].id, effects[0].id);
}

TEST(ClipboardText, RefusesFragmentsInOrder) {
    using Kind = FragmentError::Kind;
    const std::pair<std::string_view, Kind> cases[] = {
        {"some prose", Kind::Json},
        {R"([1,[],{},{},{},{}])", Kind::MissingVersion},
        {R"({"version":1.0})", Kind::InvalidVersion},
        {R"({"version":2})", Kind::UnsupportedVersion},
        {R"({"version":1})", Kind::Json},
        {R"({"version":1,"roots":[],"entities":{},"groups":{},"animations":{}})", Kind::InvalidFragment},
    };
    for (const auto& [text, kind] : cases) EXPECT_EQ(parse_fragment_json(text).error().kind, kind) << text;
}

TEST(ClipboardText, RefusesAnOversizedFragmentUnread) {
    constexpr std::size_t size = max_fragment_text_bytes + 1;
    void* unreadable = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(unreadable, MAP_FAILED);
    EXPECT_FALSE(parse_fragment_json({static_cast<const char*>(unreadable), size}));
    munmap(unreadable, size);
}

TEST(ClipboardText, CarriesClipsWithinItsSizeLimit) {
    const DocumentFragment source = parse_fragment_json(rich_fragment_text()).value();
    AnimationFragment copied;
    for (const AnimationClip& clip : source.animations.values()) copied.clips.push_back(clip);

    std::string text = export_animation_fragment_json(copied).value();
    EXPECT_TRUE(text.starts_with(R"({"kind":"corvane_animation_clips","version":1,"clips":[{"name":"travel")"));
    text.resize(max_animation_fragment_bytes, ' ');
    EXPECT_TRUE(parse_animation_fragment_json(text) == copied);
    EXPECT_EQ(parse_animation_fragment_json(text + ' ').error().reason, "encoded byte size");

    copied.clips[0].name.resize(max_animation_fragment_bytes, 'a');
    EXPECT_EQ(export_animation_fragment_json(copied).error().reason, "encoded byte size");
}

TEST(ClipboardText, RefusesClipsInOrder) {
    using Kind = AnimationFragmentError::Kind;
    const std::pair<std::string_view, Kind> cases[] = {
        {"some prose", Kind::UnreadableText},
        {R"({"kind":"corvane_clips"})", Kind::WrongKind},
        {R"({"kind":"corvane_animation_clips"})", Kind::VersionMissing},
        {R"({"kind":"corvane_animation_clips","version":"1"})", Kind::VersionNotInteger},
        {R"({"kind":"corvane_animation_clips","version":2})", Kind::VersionUnsupported},
        {R"({"kind":"corvane_animation_clips","version":1,"clips":[],"clips":[]})", Kind::UnreadableText},
        {R"({"kind":"corvane_animation_clips","version":1,"clips":[]})", Kind::NoClips},
    };
    for (const auto& [text, kind] : cases) EXPECT_EQ(parse_animation_fragment_json(text).error().kind, kind) << text;
}

} // namespace
} // namespace corvane::document
