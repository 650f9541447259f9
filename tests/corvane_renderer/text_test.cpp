#include "sketch.hpp"

#include "corvane_base/fnv.hpp"
#include "corvane_renderer/prepare_frame.hpp"
#include "corvane_renderer/render_frame.hpp"
#include "support/cff_test_font.hpp"
#include "support/resident_peak.hpp"

namespace corvane::test {
namespace {

Picture rendered_text(const std::string& content, float reveal = 1) {
    Sketch sketch(400, 80);
    TextEntity entity = text(content);
    entity.reveal_fraction = reveal;
    sketch.add(entity, at(10, 10));
    return render(sketch.project, 400, 80);
}

/// "Hello world" becoming "Hello there" over the first second.
Sketch changing_text(TextTransitionKind kind) {
    Sketch sketch(400, 80);
    const EntityID id = sketch.add(text("Hello world"), at(10, 10));
    AnimationClip clip{.name = "change", .target = id, .duration_seconds = 1};
    clip.tracks.push_back({TrackID{Uuid{7, 1}},
                           PropertyKind::TextContent,
                           TrackBlend::Replace,
                           {{KeyframeID{Uuid{7, 2}}, 0, std::string("Hello world"), LinearEasing{}},
                            {KeyframeID{Uuid{7, 3}}, 1, std::string("Hello there"), LinearEasing{}}}});
    clip.tracks.push_back({TrackID{Uuid{7, 4}},
                           PropertyKind::TextTransition,
                           TrackBlend::Replace,
                           {{KeyframeID{Uuid{7, 5}}, 0, kind, LinearEasing{}}}});
    sketch.project.timeline.edit().clips.insert(ClipID{Uuid{7, 6}}, std::move(clip));
    return sketch;
}

TEST(Text, ATransitionGoesFromTheOldTextToTheNew) {
    for (const auto kind :
         {TextTransitionKind::Fade, TextTransitionKind::Blur, TextTransitionKind::MaskSlide,
          TextTransitionKind::BlurSlide, TextTransitionKind::AppearFromTop, TextTransitionKind::AppearFromBottom}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const Sketch sketch = changing_text(kind);
        // A mask slide starts and ends with the other text just outside the box, its edge touching it.
        const int edge = kind == TextTransitionKind::MaskSlide ? 40 : 1;
        EXPECT_LE(largest_difference(render(sketch.project, 400, 80, 0).pixels, rendered_text("Hello world").pixels),
                  edge);
        EXPECT_LE(largest_difference(render(sketch.project, 400, 80, 1).pixels, rendered_text("Hello there").pixels),
                  edge);
        const Picture halfway = render(sketch.project, 400, 80, 0.5);
        halfway.keep(fmt::format("transition_{}", static_cast<int>(kind)));
        EXPECT_GT(largest_difference(halfway.pixels, rendered_text("Hello there").pixels), 40);
        if (kind == TextTransitionKind::MaskSlide) continue; // The old word slides out across the kept one.
        // The kept word stays where it is.
        const Picture hello = rendered_text("Hello");
        int moved = 0;
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 90; ++x) moved += std::abs(halfway.at(x, y)[0] - hello.at(x, y)[0]) > 2;
        }
        EXPECT_EQ(moved, 0);
    }
}

TEST(Text, ARevealBeyondOneOrNotANumberShowsEverything) {
    const Picture all = rendered_text("Hello");
    EXPECT_EQ(largest_difference(rendered_text("Hello", -1).pixels, all.pixels), 0);
    EXPECT_EQ(largest_difference(rendered_text("Hello", NAN).pixels, all.pixels), 0);
    // From the end: "lo".
    const Picture lo = rendered_text("Hello", -0.5f);
    EXPECT_GT(largest_difference(lo.pixels, rendered_text("").pixels), 100);
    for (int y = 0; y < 80; ++y) EXPECT_EQ(lo.at(20, y), all.at(0, 0)); // "H" is hidden.
}

/// Words enough that their runs are kept, wrapped in a box of 380 points.
TextEntity long_text(Color color) {
    TextEntity entity = text("", 10, color);
    for (int word = 0; entity.content.size() < 4000; ++word) entity.content += word % 7 ? "glyph " : "runs\n";
    entity.sizing = TextSizing::AutoHeight;
    entity.display_size = {380, 100};
    return entity;
}

TEST(Text, ALongTextMovedRestyledOrRevealedAgainDrawsAsAFreshRendererDrawsIt) {
    renderer::HeadlessRenderer kept = renderer::processor_headless_renderer();
    const auto draw = [](renderer::HeadlessRenderer& renderer, const Project& project) {
        return picture_of(renderer::render_frame_to_rgba(renderer, project, 400, 300, 0).value());
    };
    Sketch sketch(400, 300);
    const EntityID id = sketch.add(long_text(opaque_black), at(10, 10));
    const Picture first = draw(kept, sketch.project);
    first.keep("long_text");
    EXPECT_GT(largest_difference(first.pixels, render(Sketch(400, 300).project, 400, 300).pixels), 200);

    sketch.entity(id).transform = at(14.5f, 3, 0.8f);
    sketch.entity(id).text()->style.fill = rgba(0.8f, 0.1f, 0.2f);
    for (const float reveal : {1.0f, 0.5f, -0.25f}) {
        sketch.entity(id).text()->reveal_fraction = reveal;
        renderer::HeadlessRenderer fresh = renderer::processor_headless_renderer();
        EXPECT_EQ(largest_difference(draw(kept, sketch.project).pixels, draw(fresh, sketch.project).pixels), 0)
            << reveal;
    }
}

TEST(Text, ALineFarBeyondTheRasterCostsOnlyTheLettersThatShow) {
    // Forty thousand letters on one line, some 600,000 pixels long, with a glow; the raster shows a few dozen.
    std::string letters;
    for (int index = 0; index < 40'000; ++index) letters += static_cast<char>('a' + index * 7 % 26);
    const auto line = [&](std::size_t count, float shift) {
        Sketch sketch(400, 100, rgba(0.1f, 0.1f, 0.2f));
        const EntityID id = sketch.add(text(letters.substr(0, count), 24, opaque_white), at(10, 30));
        sketch.entity(id).effects = {{EffectID{Uuid{8, 1}}, GlowEffect{30, 1, rgba(1, 0.5f, 0, 1)}},
                                     {EffectID{Uuid{8, 2}}, DisplacementEffect{{shift, 0}}}};
        return sketch.project;
    };
    // What shows is what the letters that reach into view draw, also where a displacement brings far ones in.
    for (const float shift : {0.0f, -2000.0f}) {
        SCOPED_TRACE(shift);
        const Picture whole = render(line(letters.size(), shift), 400, 100);
        EXPECT_EQ(largest_difference(whole.pixels, render(line(220, shift), 400, 100).pixels), 0);
        EXPECT_GT(largest_difference(whole.pixels, render(line(0, shift), 400, 100).pixels), 200);
    }

    const std::uint64_t taken = memory_to_draw(line(letters.size(), 0), 400, 100);
    // The line's outlines joined took over 100 MB, for the text and again for its glow.
    if constexpr (peak_tells_what_is_held) {
        EXPECT_LT(taken, std::uint64_t{48} << 20);
    }
}

TEST(Text, ALetterBeyondTheRasterWhoseStrokeReachesIntoItDrawsTheStroke) {
    // Two letters 1,800 units apart, the first 580 units left of the raster: only its stroke, 800 units on either
    // side of its outline, reaches into view, where the text's box still shows.
    const Color red = rgba(1, 0, 0);
    for (const StrokeJoin join : {StrokeJoin::Round, StrokeJoin::Bevel}) {
        SCOPED_TRACE(static_cast<int>(join));
        Sketch sketch(400, 100, rgba(0.1f, 0.1f, 0.2f));
        TextEntity letters = text("MM", 24, opaque_white);
        letters.style.letter_spacing = 1800;
        letters.style.stroke = WireStroke{.color = red, .width = 1600, .join = join};
        sketch.add(letters, at(-600, 30));
        const Picture picture = render(sketch.project, 400, 100);
        EXPECT_THAT(picture.at(100, 40), is_about(Pixel{255, 0, 0, 255}));
    }
}

TEST(Text, TypingIntoALongTextDrawsItAsAFreshRendererDrawsIt) {
    renderer::HeadlessRenderer kept = renderer::processor_headless_renderer();
    const auto draw = [](renderer::HeadlessRenderer& renderer, const Project& project) {
        return picture_of(renderer::render_frame_to_rgba(renderer, project, 400, 300, 0).value());
    };
    Sketch sketch(400, 300);
    // No two lines alike, so that a line's outline drawn where another one was set would show.
    TextEntity entity = long_text(opaque_black);
    entity.content.clear();
    for (int word = 0; entity.content.size() < 4000; ++word)
        entity.content += fmt::format("{}{}", word, word % 7 ? " " : "\n");
    entity.style.stroke = WireStroke{.color = rgba(0.2f, 0.6f, 0.9f), .width = 0.5f};
    const EntityID id = sketch.add(entity, at(10, 10));
    draw(kept, sketch.project);
    // A letter that leaves the lines as they were, a word that wraps the rest of its paragraph anew, a new paragraph
    // that moves every line below it, and the letters taken away again.
    const std::size_t middle = entity.content.find(' ', 300) + 1;
    for (const auto& [at, erased, typed] : std::vector<std::tuple<std::size_t, std::size_t, std::string>>{
             {middle, 0, "x"}, {middle + 1, 0, "wrapping "}, {middle, 0, "\n"}, {middle, 11, ""}}) {
        std::string& content = sketch.entity(id).text()->content;
        content.replace(at, erased, typed);
        renderer::HeadlessRenderer fresh = renderer::processor_headless_renderer();
        const Picture typed_into = draw(kept, sketch.project);
        EXPECT_EQ(largest_difference(typed_into.pixels, draw(fresh, sketch.project).pixels), 0) << typed;
        if (typed == "\n") typed_into.keep("long_text_typed_into");
    }
}

} // namespace
} // namespace corvane::test

namespace corvane::test {
namespace {

TEST(Text, LettersOfAPerUnitRevealArriveOneAfterAnother) {
    Sketch sketch(400, 80);
    const EntityID id = sketch.add(text("Arriving"), at(10, 10));
    AnimationClip clip{.name = "reveal", .target = id, .duration_seconds = 1};
    clip.text_reveal = TextRevealParameters{.appearance = TextRevealStyle::FadeInBlur,
                                            .unit_duration = 0.4f,
                                            .stagger = 0.08f,
                                            .distance = 20,
                                            .blur_radius = 8};
    clip.tracks.push_back(
        {TrackID{Uuid{8, 1}},
         PropertyKind::TextReveal,
         TrackBlend::Replace,
         {{KeyframeID{Uuid{8, 2}}, 0, 0.0f, LinearEasing{}}, {KeyframeID{Uuid{8, 3}}, 1, 1.0f, LinearEasing{}}}});
    sketch.project.timeline.edit().clips.insert(ClipID{Uuid{8, 4}}, std::move(clip));
    const Picture halfway = render(sketch.project, 400, 80, 0.5);
    halfway.keep("unit_reveal");
    // The first letters are in place, the last not yet shown.
    const Picture whole = rendered_text("Arriving");
    EXPECT_LE(largest_difference(render(sketch.project, 400, 80, 1).pixels, whole.pixels), 1);
    int first = 0, last = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 10; x < 40; ++x) first += std::abs(halfway.at(x, y)[0] - whole.at(x, y)[0]) > 8;
        for (int x = 150; x < 200; ++x) last += halfway.at(x, y)[0] < 250;
    }
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
}

TEST(Text, AFontWithCffOutlinesDrawsALetterWithItsCounter) {
    Sketch sketch(100, 100);
    sketch.project.fonts.push_back({.id = fnv1a(cff_test_font),
                                    .family = std::string(cff_test_family),
                                    .bytes = SharedBytes::of_static(cff_test_font)});
    TextEntity ring = text("o", 80);
    ring.style.font_family = cff_test_family;
    sketch.add(ring, at(10, 0));
    const Picture picture = render(sketch.project, 100, 100);
    picture.keep("cff_ring");

    int left = 100, right = -1, top = 100, bottom = -1;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (picture.at(x, y)[0] > 128) continue;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    ASSERT_GT(right - left, 30) << "the ring is drawn";
    EXPECT_NEAR(bottom - top, right - left, 2);
    const int middle = (top + bottom) / 2;
    EXPECT_LT(picture.at(left + 3, middle)[0], 20);
    EXPECT_EQ(picture.at((left + right) / 2, middle), picture.at(0, 0)) << "the counter is a hole";
}

} // namespace
} // namespace corvane::test
