#include "corvane_renderer/headless.hpp"
#include "corvane_showcase/document_table.hpp"
#include "corvane_showcase/embedded_documents.hpp"
#include "corvane_showcase/showcase_loader.hpp"
#include "corvane_templates/builtins.hpp"
#include "corvane_text_layout/text_layout_context.hpp"
#include "corvane_three_d_gpu/three_d_stage.hpp"
#include "support/text_fit.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <thread>
#include <variant>

namespace corvane::showcase {
namespace {

// Small enough that every piece renders quickly, large enough that a headline is more than a few pixels.
constexpr std::uint32_t frame_long_side = 240;
// A pixel counts as drawn when one channel is this far from the background's.
constexpr int drawn_channel_step = 24;
// A frame with fewer drawn pixels than this share counts as blank.
constexpr double min_drawn_share = 0.01;
// Two frames count as different when this share of their pixels differs.
constexpr double min_changed_share = 0.002;

// With the 3D stage, as the hub and the exporter have it, so that the 3D pieces show their scenes.
renderer::HeadlessRenderer make_renderer() {
    auto gpu = renderer::create_headless_renderer();
    renderer::HeadlessRenderer renderer = gpu ? std::move(*gpu) : renderer::processor_headless_renderer();
    renderer.renderer.three_d = three_d_gpu::make_three_d_stage();
    return renderer;
}

bool channel_differs(const std::uint8_t* a, const std::uint8_t* b) {
    for (int channel = 0; channel < 3; ++channel)
        if (std::abs(int{a[channel]} - int{b[channel]}) > drawn_channel_step) return true;
    return false;
}

double drawn_share(const renderer::RgbaFrame& frame, document::Color background) {
    const auto byte = [](float value) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
    };
    const std::uint8_t back[3] = {byte(background.r), byte(background.g), byte(background.b)};
    std::size_t drawn = 0;
    for (std::size_t at = 0; at < frame.pixels.size(); at += 4) drawn += channel_differs(&frame.pixels[at], back);
    return static_cast<double>(drawn) / static_cast<double>(frame.pixels.size() / 4);
}

double changed_share(const renderer::RgbaFrame& a, const renderer::RgbaFrame& b) {
    std::size_t changed = 0;
    for (std::size_t at = 0; at < a.pixels.size(); at += 4) changed += channel_differs(&a.pixels[at], &b.pixels[at]);
    return static_cast<double>(changed) / static_cast<double>(a.pixels.size() / 4);
}

TEST(ShowcaseDocuments, TheEmbeddedTableHoldsEveryPieceInHubOrder) {
    const auto pieces = showcase_pieces();
    const auto entries = read_document_table(text_of(embedded_document_table()));
    ASSERT_EQ(entries.size(), pieces.size());
    std::set<std::string_view> slugs, names;
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        EXPECT_EQ(entries[index].slug, pieces[index].slug);
        EXPECT_EQ(entries[index].poster_seconds, pieces[index].poster_seconds);
        EXPECT_TRUE(slugs.insert(pieces[index].slug).second) << pieces[index].slug;
        EXPECT_TRUE(names.insert(pieces[index].name).second) << pieces[index].name;
    }
    // Every piece that leads the hub comes before every other one.
    EXPECT_TRUE(std::ranges::is_sorted(pieces, {}, &Piece::rank));
}

TEST(ShowcaseDocuments, EveryPieceDecodesRendersSomethingAndMoves) {
    const auto pieces = showcase_pieces();
    const auto loaded = load_showcase_documents(embedded_document_table());
    ASSERT_EQ(loaded.size(), pieces.size()) << "a showcase document failed to decode";
    auto renderer = make_renderer();
    for (std::size_t index = 0; index < loaded.size(); ++index) {
        const LoadedShowcase& piece = loaded[index];
        SCOPED_TRACE(piece.slug);
        const document::Project& project = piece.project;
        EXPECT_EQ(project.name, pieces[index].name);
        const double duration = project.timeline->settings.duration_seconds;
        const float scale = frame_long_side / std::max(project.frame.width(), project.frame.height());
        const auto width = static_cast<std::uint32_t>(std::lround(project.frame.width() * scale));
        const auto height = static_cast<std::uint32_t>(std::lround(project.frame.height() * scale));
        std::vector<renderer::RgbaFrame> frames;
        for (const double time : {0.15 * duration, piece.poster_seconds, 0.85 * duration}) {
            auto frame = renderer::render_frame_to_rgba(renderer, project, width, height, time);
            ASSERT_TRUE(frame.has_value()) << renderer::format_render_error(frame.error());
            frames.push_back(std::move(*frame));
        }
        EXPECT_GE(drawn_share(frames[1], project.background_color), min_drawn_share) << "blank at its poster";
        const double change = std::max({changed_share(frames[0], frames[1]), changed_share(frames[1], frames[2]),
                                        changed_share(frames[0], frames[2])});
        EXPECT_GE(change, min_changed_share) << "the same at three times";
    }
}

/// The texts of `project` that draw something where it is drawn as its layers hold it, as edit mode shows it.
std::size_t texts_shown_at_rest(renderer::HeadlessRenderer& renderer, const document::Project& project) {
    // With its clips gone a project is evaluated to the values its layers hold.
    document::Project rest = project;
    rest.timeline.edit().clips = {};
    const float scale = frame_long_side / std::max(project.frame.width(), project.frame.height());
    const auto width = static_cast<std::uint32_t>(std::lround(project.frame.width() * scale));
    const auto height = static_cast<std::uint32_t>(std::lround(project.frame.height() * scale));
    const auto draw = [&](const document::Project& drawn) {
        auto frame = renderer::render_frame_to_rgba(renderer, drawn, width, height, 0);
        EXPECT_TRUE(frame.has_value()) << renderer::format_render_error(frame.error());
        return frame ? std::move(*frame) : renderer::RgbaFrame{};
    };
    const renderer::RgbaFrame whole = draw(rest);
    std::size_t shown = 0;
    for (const auto& [id, entity] : project.entities) {
        if (!entity.text() || !entity.visible) continue;
        document::Project without = rest;
        without.entities.find(id)->visible = false;
        shown += changed_share(whole, draw(without)) > 0;
    }
    return shown;
}

// Each piece and template rests as its entrances leave it, and the editor's edit mode shows it so: some of its text
// is seen there, not held back by a mask or a clip that only playing it opens.
TEST(ShowcaseDocuments, EveryPieceAndTemplateShowsItsTextAsItsLayersHoldIt) {
    auto renderer = make_renderer();
    const auto has_text = [](const document::Project& project) {
        return std::ranges::any_of(project.entities.values(), [](const document::Entity& entity) {
            return entity.text() != nullptr && entity.visible;
        });
    };
    for (const LoadedShowcase& piece : load_showcase_documents(embedded_document_table()))
        EXPECT_TRUE(!has_text(piece.project) || texts_shown_at_rest(renderer, piece.project) > 0) << piece.slug;
    for (const templates::TemplatePackage& package : templates::builtin_templates())
        EXPECT_TRUE(!has_text(package.project) || texts_shown_at_rest(renderer, package.project) > 0) << package.slug;
}

// What the pieces set out to show between them: every kind of shape, paint, effect and mask, components, and the
// main 3D surfaces and materials. A piece that is changed must not take the last of one away.
TEST(ShowcaseDocuments, BetweenThemUseEveryKindOfShapeEffectMaskAndMaterial) {
    std::set<std::size_t> shapes, paints, effects, geometries_3d;
    std::set<document::MaskMode> masks;
    std::set<document::ShadingModel3d> shading;
    std::set<std::string_view> materials, fonts;
    std::size_t component_instances = 0;
    const auto loaded = load_showcase_documents(embedded_document_table());
    for (const LoadedShowcase& piece : loaded) {
        const document::Project& project = piece.project;
        component_instances += project.component_instances->size();
        for (const auto& [id, entity] : project.entities) {
            for (const document::WireEffectInstance& effect : entity.effects) effects.insert(effect.effect.index());
            if (const auto* shape = entity.shape()) {
                shapes.insert(shape->geometry.index());
                if (shape->fill) paints.insert(shape->fill->paint.index());
            }
            if (const auto* text = entity.text()) fonts.insert(text->style.font_family);
        }
        for (const auto& [id, group] : project.groups)
            for (const document::GroupMask& mask : group.masks) masks.insert(mask.kind);
        for (const auto& [id, state] : project.entities_3d) {
            geometries_3d.insert(state.geometry.index());
            const document::Material3d& material = state.material;
            shading.insert(material.shading_model);
            if (material.metallic >= 0.8f) materials.insert("metal");
            if (material.transmission > 0) materials.insert("transmission");
            if (material.emissive_strength > 0) materials.insert("emissive");
            if (material.clearcoat > 0) materials.insert("clearcoat");
            if (material.iridescence > 0) materials.insert("iridescence");
            if (material.subsurface > 0) materials.insert("subsurface");
        }
    }
    EXPECT_EQ(shapes.size(), std::variant_size_v<document::ShapeGeometry>);
    EXPECT_EQ(paints.size(), std::variant_size_v<document::FillPaint>);
    EXPECT_EQ(effects.size(), std::variant_size_v<document::Effect>);
    EXPECT_EQ(masks, (std::set{document::MaskMode::Vector, document::MaskMode::Alpha}));
    EXPECT_GT(component_instances, 0u);
    // A mesh comes only from an imported model, which no piece carries.
    EXPECT_EQ(geometries_3d.size(), std::variant_size_v<document::EntityGeometry3d> - 1);
    EXPECT_EQ(shading, (std::set{document::ShadingModel3d::Lambert, document::ShadingModel3d::Phong,
                                 document::ShadingModel3d::Physical, document::ShadingModel3d::Toon}));
    EXPECT_EQ(materials, (std::set<std::string_view>{"clearcoat", "emissive", "iridescence", "metal", "subsurface",
                                                     "transmission"}));
    EXPECT_EQ(fonts, std::set<std::string_view>{"Roboto"}) << "only the embedded font";
}

using document::PropertyKind;

bool is_transform(PropertyKind kind) {
    using enum PropertyKind;
    return kind == PositionX || kind == PositionY || kind == Rotation || kind == Scale || kind == ScaleX ||
           kind == ScaleY || kind == Opacity || kind == Visibility;
}

/// Whether evaluation gives the track something to change on its target.
bool target_shows(const document::Project& project, const document::AnimationClip& clip,
                  const document::PropertyTrack& track) {
    using enum PropertyKind;
    const PropertyKind kind = track.property.kind;
    if (is_transform(kind)) return true;
    if (const auto group = clip.target.group()) {
        const document::Group* target = project.groups.find(*group);
        return target && kind == Mask && target->find_mask(track.property.mask.mask);
    }
    const document::Entity* entity = project.entities.find(*clip.target.entity());
    if (!entity) return false;
    if (kind == Width || kind == Height) return true;
    if (kind == Effect) {
        const auto* instance = entity->find_effect(track.property.effect.effect);
        const bool blur = track.property.effect.parameter == document::EffectParameter::LayerBlurRadius;
        return instance && (blur ? std::holds_alternative<document::LayerBlurEffect>(instance->effect)
                                 : std::holds_alternative<document::DropShadowEffect>(instance->effect));
    }
    if (document::animatable_properties[static_cast<std::size_t>(kind)].target == document::PropertyTarget::Entity3d)
        return project.entities_3d.find(*clip.target.entity()) != nullptr;
    if (entity->text()) {
        return kind == TextReveal || kind == LetterSpacing || kind == LineHeight || kind == TextContent ||
               kind == TextTransition || kind == TextTransitionDisplacement || kind == TextCounter ||
               kind == FillColor || kind == StrokeWidth;
    }
    if (const auto* shape = entity->shape()) {
        const bool path = std::holds_alternative<document::PathGeometry>(shape->geometry);
        switch (kind) {
        case FillColor: return shape->fill.has_value();
        case StrokeColor:
        case StrokeWidth: return shape->stroke.has_value();
        case StrokeReveal: return path && shape->stroke.has_value();
        case PathGeometry: return path;
        case CornerRadius: return std::holds_alternative<document::RectangleGeometry>(shape->geometry);
        default: return false;
        }
    }
    return false;
}

// What a target cannot show does nothing, and the piece shows less than it was written to: a stroke is drawn on only
// along a path, a corner rounds only on a rectangle, and a glow shines only round text.
TEST(ShowcaseDocuments, EveryTrackAndGlowHasSomethingToShowOn) {
    for (const LoadedShowcase& piece : load_showcase_documents(embedded_document_table())) {
        const document::Project& project = piece.project;
        for (const auto& [id, clip] : project.timeline->clips)
            for (const document::PropertyTrack& track : clip.tracks)
                EXPECT_TRUE(target_shows(project, clip, track))
                    << piece.slug << ": " << clip.name << " animates "
                    << document::animatable_properties[static_cast<std::size_t>(track.property.kind)].word;
        for (const auto& [id, entity] : project.entities) {
            const bool glows = std::ranges::any_of(entity.effects, [](const document::WireEffectInstance& effect) {
                return std::holds_alternative<document::GlowEffect>(effect.effect);
            });
            EXPECT_TRUE(!glows || entity.text()) << piece.slug << ": " << entity.name << " glows but is no text";
        }
    }
}

// The ruler of a piece shows what plays: no clip or media track of it runs on past its end, so that its duration
// handle stands at the end and a loop ends with the piece.
TEST(ShowcaseDocuments, EveryClipEndsWithinItsPiece) {
    constexpr double rounding = 1e-9;
    for (const LoadedShowcase& piece : load_showcase_documents(embedded_document_table())) {
        const document::Project& project = piece.project;
        const double duration = project.timeline->settings.duration_seconds;
        for (const auto& [id, clip] : project.timeline->clips)
            EXPECT_LE(clip.start_seconds + clip.duration_seconds, duration + rounding)
                << piece.slug << ": " << clip.name << " starts at " << clip.start_seconds;
        for (const auto& [id, track] : project.media_tracks) {
            const document::MediaPlayback& playback = track.playback;
            EXPECT_LE(playback.start_seconds +
                          (playback.trim_end_seconds - playback.trim_start_seconds) / playback.playback_rate,
                      duration + rounding)
                << piece.slug << ": " << track.name;
        }
    }
}

TEST(ShowcaseDocuments, EveryTextFitsItsBox) {
    auto context = text_layout::new_text_layout_context(text_layout::SystemFonts::Exclude);
    for (const LoadedShowcase& piece : load_showcase_documents(embedded_document_table()))
        for (const test::TextPastItsBox& text : test::texts_past_their_boxes(context, piece.project))
            ADD_FAILURE() << piece.slug << ": " << test::describe(text);
}

std::string table_line(std::string_view slug, std::string_view document) {
    return std::string(slug) + "\t1.5\t" + std::string(document) + "\n";
}

TEST(ShowcaseLoader, KeepsTableOrderAndLeavesOutWhatDoesNotDecode) {
    const auto entries = read_document_table(text_of(embedded_document_table()));
    ASSERT_GE(entries.size(), 2u);
    const std::string table = table_line("first", entries[0].document) + "no fields at all\n" +
                              table_line("broken", "{\"version\":1,") +
                              table_line("empty", R"({"version":1,"scene":{"projects":[],"marks":[]}})") +
                              table_line("second", entries[1].document) + "bad\tposter\t{}\n";
    const auto direct = load_showcase_documents(bytes_of(table));
    ASSERT_EQ(direct.size(), 2u);
    EXPECT_EQ(direct[0].slug, "first");
    EXPECT_EQ(direct[0].poster_seconds, 1.5);
    EXPECT_EQ(direct[1].slug, "second");

    ShowcaseLoader loader(bytes_of(table));
    std::vector<LoadedShowcase> threaded;
    while (!loader.finished()) {
        for (LoadedShowcase& ready : loader.take_ready()) threaded.push_back(std::move(ready));
        std::this_thread::yield();
    }
    ASSERT_EQ(threaded.size(), 2u);
    EXPECT_EQ(threaded[0].slug, "first");
    EXPECT_EQ(threaded[1].project, direct[1].project);
    EXPECT_TRUE(loader.finished());
}

TEST(ShowcaseLoader, StopsWhenDroppedBeforeItIsDone) {
    // Dropped at once: it must neither hang nor touch the table after it is gone.
    for (int round = 0; round < 20; ++round) {
        ShowcaseLoader loader(embedded_document_table());
        if (round % 2 == 1) (void)loader.take_ready();
    }
}

TEST(ShowcaseTable, RefusesWhatTheHubCouldNotOffer) {
    const auto compose = [](templates::ProjectBuilder& project) { project.rectangle("Box", {0, 0}, {10, 10}, 0, {}); };
    const Piece good{"good-piece", "Good", {100, 100}, 2, 1, Rank::Lead, compose};
    ASSERT_TRUE(write_document_table(std::vector{good}).has_value());
    struct Case {
        Piece piece;
        std::string_view error;
    };
    Piece capital = good, spaced = good, late = good, negative = good;
    capital.slug = "Good";
    spaced.slug = "good piece";
    late.poster_seconds = 2.5;
    negative.poster_seconds = -1;
    for (const auto& [piece, error] :
         {Case{capital, "slug"}, Case{spaced, "slug"}, Case{late, "poster"}, Case{negative, "poster"}}) {
        const auto table = write_document_table(std::vector{piece});
        ASSERT_FALSE(table.has_value()) << piece.slug;
        EXPECT_NE(table.error().find(error), std::string::npos) << table.error();
    }
}

} // namespace
} // namespace corvane::showcase
