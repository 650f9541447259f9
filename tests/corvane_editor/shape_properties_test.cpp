#include "corvane_editor/handlers/shape_properties.hpp"
#include "editor_fixture.hpp"

namespace corvane::editor::test {
namespace {

using testing::SizeIs;

class ShapeProperties : public EditorTest {
protected:
    ShapeProperties() : project_id(add_project()) {}

    EntityID add_shape(Shape shape) {
        const EntityID id = app.environment.ids.next<EntityID>();
        apply_history_command(app, history::Apply{EditProject{project_id, AddEntity{id, new_shape_entity(shape)}}});
        app.selection = {editor_core::LayerItem{project_id, id}};
        return id;
    }
    const Shape& shape(EntityID id) { return *project(project_id).entities.at(id).shape(); }
    std::string p() const { return intent::reference_string(project_id); }
    static std::string e(EntityID id) { return intent::reference_string(id); }

    intent::SetShapeAppearanceProperties border(EntityID id, float width, std::vector<float> dashes = {}) {
        return {p(),
                e(id),
                true,
                {0, 0, 1, 1},
                true,
                {1, 0, 0, 1},
                width,
                StrokeAlignment::Center,
                StrokeCap::Butt,
                StrokeJoin::Miter,
                4,
                std::move(dashes)};
    }

    intent::SetShapeFillPaint gradient(EntityID id, intent::FillKind kind, std::vector<intent::GradientStopEdit> stops,
                                       float angle = 0, float radius = 0.5f) {
        return {p(), e(id), true, kind, {1, 1, 1, 1}, std::move(stops), angle, 0.5f, 0.5f, radius};
    }

    ProjectID project_id;
};

const std::vector<intent::GradientStopEdit> two_stops = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}};

TEST_F(ShapeProperties, GeometriesKeepTheirKindAndTheirLimits) {
    const EntityID rect = add_shape({RectangleGeometry{{100, 60}}});
    const auto geometry = [&](intent::ShapeGeometryEdit edit) {
        return intent::SetShapeGeometryProperties{p(), e(rect), edit};
    };
    EXPECT_THAT(commands_of({geometry(intent::RectangleEdit{200, 100, 50})}), SizeIs(1));
    // A geometry comes back whole, so it takes what a document holds: sides and radii past the rows' ranges.
    EXPECT_THAT(commands_of({geometry(intent::RectangleEdit{3e38f, 100, 60})}), SizeIs(1));
    EXPECT_TRUE(commands_of({geometry(intent::RectangleEdit{200, NAN, 50})}).empty());
    EXPECT_TRUE(commands_of({geometry(intent::EllipseEdit{200, 100})}).empty()) << "the kind cannot change";
    EXPECT_TRUE(commands_of({geometry(intent::RectangleEdit{100, 60, 0})}).empty()) << "unchanged";

    const EntityID arc = add_shape({ArcGeometry{{50, 50}, {50, 50}, 0, 90, 0}});
    const auto arc_edit = [&](float sweep, float inner) {
        return intent::SetShapeGeometryProperties{p(), e(arc), intent::ArcEdit{sweep, 50, 50, 40, 40, 0, inner}};
    };
    EXPECT_THAT(commands_of({arc_edit(-90, 0.5f)}), SizeIs(1));
    EXPECT_TRUE(commands_of({arc_edit(0.005f, 0.5f)}).empty());
    EXPECT_TRUE(commands_of({arc_edit(90, 1)}).empty());

    const EntityID star = add_shape({StarGeometry{{50, 50}, 50, 20, 5, 0}});
    const auto star_edit = [&](float inner, std::uint16_t points) {
        return intent::SetShapeGeometryProperties{p(), e(star), intent::StarEdit{50, 50, 50, inner, points, 0}};
    };
    EXPECT_THAT(commands_of({star_edit(25, 128)}), SizeIs(1));
    EXPECT_TRUE(commands_of({star_edit(25, 2)}).empty());
    EXPECT_TRUE(commands_of({star_edit(25, 129)}).empty());
    EXPECT_TRUE(commands_of({star_edit(50, 5)}).empty());
}

TEST_F(ShapeProperties, BordersAreLimitedByTheGeometry) {
    EXPECT_EQ(border_width_limit(RectangleGeometry{{1000, 10}}), 5);
    EXPECT_EQ(border_width_limit(LineGeometry{}), 200);
    EXPECT_EQ(border_width_limit(StarGeometry{{0, 0}, 10, 0.01f}), 0.1f);
    const EntityID rect = add_shape({RectangleGeometry{{1000, 10}}});
    EXPECT_TRUE(commands_of({border(rect, 5.5f)}).empty());
    EXPECT_TRUE(commands_of({border(rect, 0.05f)}).empty());
    EXPECT_TRUE(commands_of({border(rect, 2, {0, 0})}).empty());
    EXPECT_TRUE(commands_of({border(rect, 2, std::vector<float>(17, 1))}).empty());
    auto disabled = border(rect, 0.05f);
    disabled.border_enabled = false;
    frame({disabled});
    EXPECT_FALSE(shape(rect).stroke);
    EXPECT_EQ(shape(rect).fill, (WireFill{{0, 0, 1, 1}, SolidPaint{}})) << "a shape without fill gets a solid one";
    frame({border(rect, 5, {4, 2})});
    ASSERT_TRUE(shape(rect).stroke);
    EXPECT_EQ(shape(rect).stroke->width, 5);
    EXPECT_EQ(shape(rect).stroke->dash_pattern, (std::vector<float>{4, 2}));

    // A file may hold a border wider than suits the shape, which stays as it is while the other values change.
    const EntityID wide = add_shape({RectangleGeometry{{1000, 10}}});
    frame({border(wide, 5)});
    Shape widened = shape(wide);
    widened.stroke->width = max_stroke_width;
    apply_history_command(
        app, history::Apply{EditProject{project_id, SetEntityFillAndStroke{wide, widened.fill, widened.stroke}}});
    auto rounded = border(wide, max_stroke_width);
    rounded.cap = StrokeCap::Round;
    frame({rounded});
    EXPECT_EQ(shape(wide).stroke->cap, StrokeCap::Round);
    EXPECT_EQ(shape(wide).stroke->width, max_stroke_width);
    EXPECT_TRUE(commands_of({border(wide, 300)}).empty()) << "a new width still suits the shape";
}

TEST_F(ShapeProperties, GradientsAreLaidAcrossTheGeometry) {
    const EntityID rect = add_shape({RectangleGeometry{{200, 100}}});
    frame({gradient(rect, intent::FillKind::LinearGradient, two_stops, 0)});
    auto linear = std::get<LinearGradient>(shape(rect).fill->paint);
    EXPECT_EQ(linear.start, (Position{0, 50}));
    EXPECT_EQ(linear.end, (Position{200, 50}));
    frame({gradient(rect, intent::FillKind::LinearGradient, two_stops, 90)});
    linear = std::get<LinearGradient>(shape(rect).fill->paint);
    EXPECT_NEAR(linear.start.x, 100, 1e-3);
    EXPECT_NEAR(linear.start.y, 0, 1e-3);
    EXPECT_NEAR(linear.end.y, 100, 1e-3);
    frame({gradient(rect, intent::FillKind::RadialGradient, two_stops)});
    EXPECT_EQ(std::get<RadialGradient>(shape(rect).fill->paint).radius, 100);
    EXPECT_EQ(std::get<RadialGradient>(shape(rect).fill->paint).center, (Position{100, 50}));

    EXPECT_TRUE(commands_of({gradient(rect, intent::FillKind::LinearGradient, {{0, {1, 0, 0, 1}}})}).empty());
    EXPECT_TRUE(
        commands_of({gradient(rect, intent::FillKind::LinearGradient, {{0.6f, {1, 0, 0, 1}}, {0.4f, {0, 0, 1, 1}}})})
            .empty());
    auto off = gradient(rect, intent::FillKind::Solid, {});
    off.enabled = false;
    frame({off});
    EXPECT_FALSE(shape(rect).fill);
}

TEST_F(ShapeProperties, ImagesTakeTheirSizeAndOpacity) {
    const EntityID image = app.environment.ids.next<EntityID>();
    // A file may hold an opacity past 0..1.
    constexpr float faded_past_one = 3;
    apply_history_command(
        app,
        history::Apply{EditProject{
            project_id,
            AddEntity{image, new_image_entity(
                                 {SharedBytes({1, 2, 3}), ImageFormat::Png, {10, 10}, {10, 10}, faded_past_one})}}});
    app.selection = {editor_core::LayerItem{project_id, image}};
    const auto held = [&]() -> const ImageEntity& { return *project(project_id).entities.at(image).image(); };
    EXPECT_TRUE(commands_of({intent::SetImageProperties{p(), e(image), 10, 10, faded_past_one}}).empty());
    EXPECT_TRUE(commands_of({intent::SetImageProperties{p(), e(image), 16385, 10, faded_past_one}}).empty());
    EXPECT_TRUE(commands_of({intent::SetImageProperties{p(), e(image), 10, 10, 1.5f}}).empty());
    frame({intent::SetImageProperties{p(), e(image), 20, 10, faded_past_one}});
    EXPECT_EQ(held().display_size, (Size{20, 10}));
    EXPECT_EQ(held().opacity, faded_past_one) << "a change of size leaves the opacity as it stands";
    frame({intent::SetImageProperties{p(), e(image), 40, 30, 0.5f}});
    EXPECT_EQ(held().display_size, (Size{40, 30}));
    EXPECT_EQ(held().opacity, 0.5f);

    // So may a mirrored or an empty size, which stands with a change of opacity while a new side keeps to the range.
    apply_history_command(app, history::Apply{EditProject{project_id, SetImageDisplaySize{image, {-5, 0}}}});
    EXPECT_TRUE(commands_of({intent::SetImageProperties{p(), e(image), -5, -1, 0.5f}}).empty());
    frame({intent::SetImageProperties{p(), e(image), -5, 0, 0.25f}});
    EXPECT_EQ(held().display_size, (Size{-5, 0}));
    EXPECT_EQ(held().opacity, 0.25f);
}

TEST_F(ShapeProperties, MediaTracksAreEditedInBothModesAndReplacedThroughTheShell) {
    Project with_audio = project(project_id);
    MediaMetadata metadata{.kind = MediaKind::Audio,
                           .name = "Beat",
                           .duration_seconds = 4,
                           .container = "wav",
                           .codec = "pcm",
                           .audio = AudioStreamMetadata{48000, 2}};
    const auto asset = validate_media_asset(SharedBytes({7, 7, 7}), metadata);
    ASSERT_TRUE(asset);
    with_audio.media.push_back(*asset);
    const MediaTrackID track = app.environment.ids.next<MediaTrackID>();
    with_audio.media_tracks.insert(track,
                                   MediaTrack{.name = "Beat", .asset = asset->id, .playback = {.trim_end_seconds = 4}});
    apply_history_command(app, history::Apply{ReplaceProject{project_id, with_audio}});
    const std::string t = intent::reference_string(track);
    enter_animate_mode();
    frame({intent::SetMediaTrackProperties{p(), t, MediaEndBehavior::Loop, 1, 0.5, 3, 2, false, true, 0.5f}});
    const MediaTrack& edited = project(project_id).media_tracks.at(track);
    EXPECT_EQ(edited.playback.end_behavior, MediaEndBehavior::Loop);
    EXPECT_EQ(edited.playback.playback_rate, 2);
    EXPECT_TRUE(edited.solo);
    EXPECT_TRUE(commands_of({intent::SetMediaTrackProperties{p(), t, MediaEndBehavior::Stop, 0, 0, 3, 33}}).empty());

    frame({intent::ReplaceMedia{p(), intent::reference_string(MediaTrackID{{4, 4}})}, intent::ReplaceMedia{p(), t}});
    EXPECT_THAT(app.platform_effects, testing::ElementsAre(PlatformEffect(effect::ReplaceMedia{project_id, track})));
}

} // namespace
} // namespace corvane::editor::test
