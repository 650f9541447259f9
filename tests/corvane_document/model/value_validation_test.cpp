#include "corvane_document/project_building.hpp"
#include "corvane_document/types/group.hpp"
#include "corvane_document/types/property_track.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace corvane::document {
namespace {

using test::keyframe;
using test::track;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

template <class Error>
std::string message_of(const Result<void, Error>& checked) {
    return checked ? "" : std::string(describe(checked.error()));
}

std::vector<GradientStop> stops(std::initializer_list<float> offsets) {
    std::vector<GradientStop> list;
    for (const float offset : offsets) list.push_back({offset, opaque_black});
    return list;
}

TEST(ValueValidation, ChecksPaints) {
    const auto from_slice = [](std::initializer_list<float> offsets) {
        const auto made = gradient_stops_from_slice(stops(offsets));
        return made ? std::string() : std::string(describe(made.error()));
    };
    EXPECT_EQ(from_slice({0, 0.25f, 1.5f, 0.75f, 1}), "gradient stop offsets must be between zero and one");
    EXPECT_EQ(from_slice({0, 0.25f, 0.5f, 0.75f, 1}), "gradients support at most four stops");
    EXPECT_EQ(from_slice({0}), "gradients require at least two stops");
    EXPECT_EQ(from_slice({0, 0.6f, 0.5f}), "gradient stops must be ordered by offset");
    EXPECT_EQ(from_slice({0, 0.5f, 0.5f, 1}), "");

    const auto stop = [](Color color, float offset) {
        const auto made = new_gradient_stop(color, offset);
        return made ? std::string() : std::string(describe(made.error()));
    };
    EXPECT_EQ(new_gradient_stop(opaque_black, 0.25f), (GradientStop{0.25f, opaque_black}));
    EXPECT_EQ(stop(opaque_black, 1), "");
    EXPECT_EQ(stop(opaque_black, 1.01f), "gradient stop offsets must be between zero and one");
    EXPECT_EQ(stop({0, 0, 0, nan}, nan), "gradient stop offsets must be between zero and one") << "the offset first";
    EXPECT_EQ(stop({0, 0, 0, nan}, 0.5f), "paint colors must be finite");

    const struct {
        FillPaint paint;
        std::string_view message;
    } paints[] = {
        {LinearGradient{{10, 10}, {10, 10}, stops({0, 1})}, "linear gradient endpoints must differ"},
        {LinearGradient{{10, 10}, {10, 11}, stops({0, 1})}, ""},
        {LinearGradient{{nan, 10}, {10, 11}, stops({0, 1})}, "gradient geometry must be finite"},
        {RadialGradient{{0, 0}, 0, stops({0, 1})}, "radial gradient radius must be positive"},
        {RadialGradient{{0, 0}, nan, stops({0, 1})}, "gradient geometry must be finite"},
        {RadialGradient{{0, 0}, 5, {{0, {nan, 0, 0, 1}}, {1, opaque_black}}}, "paint colors must be finite"},
    };
    for (const auto& [paint, message] : paints) EXPECT_EQ(message_of(validate_fill_paint(paint)), message) << message;
}

TEST(ValueValidation, ChecksStrokesAndEffects) {
    const auto stroke = [](float width, float miter, std::vector<float> dashes = {}) {
        return message_of(validate_stroke({.width = width, .miter_limit = miter, .dash_pattern = std::move(dashes)}));
    };
    EXPECT_EQ(stroke(4096, 1), "");
    EXPECT_EQ(stroke(4096.5f, 1), "stroke width is outside the supported range");
    EXPECT_EQ(stroke(1, 0.99f), "stroke miter limit must be at least one");
    EXPECT_EQ(stroke(1, 4, {0, 0}), "stroke dash pattern cannot contain only zero lengths");
    EXPECT_EQ(stroke(1, 4, {0, 5, -0.0f}), "");
    EXPECT_EQ(stroke(1, 4, std::vector<float>(17, 1)), "stroke dash pattern exceeds the supported length");
    EXPECT_EQ(stroke(nan, 4), "stroke values must be finite");

    const struct {
        Effect effect;
        std::string_view message;
    } effects[] = {
        {GlowEffect{256, 16, opaque_black}, ""},
        {GlowEffect{257, 17, opaque_black}, "effect radius is outside the supported range"},
        {GlowEffect{1, 17, opaque_black}, "normalized effect value is outside its range"},
        {DisplacementEffect{{-4096, 10}}, ""},
        {DisplacementEffect{{0, 4097}}, "effect displacement exceeds the supported maximum"},
        {BulgeEffect{{1.2f, 0.5f}, 10, 0}, "normalized effect value is outside its range"},
        {BulgeEffect{{0.5f, 0.5f}, 10, -1}, ""},
        {DropShadowEffect{{0, 0}, 513, 0, opaque_black}, "blur radius exceeds the supported maximum"},
        {DropShadowEffect{{0, 0}, 1, -1, opaque_black}, "drop-shadow spread cannot be negative"},
        {LayerBlurEffect{-1}, "blur radius cannot be negative"},
        {GlassEffect{1, 1.5f, 0, opaque_black}, "normalized effect value is outside its range"},
    };
    for (const auto& [effect, message] : effects) EXPECT_EQ(message_of(validate_effect(effect)), message) << message;
}

TEST(ValueValidation, ChecksClosedAreas) {
    const PathNode a{.position = {0, 0}}, b{.position = {10, 0}}, c{.position = {0, 10}};
    const struct {
        ShapeGeometry geometry;
        bool encloses;
    } cases[] = {
        {LineGeometry{{0, 0}, {10, 10}}, false},
        {PolygonGeometry{{{0, 0}, {10, 0}, {0, 10}}}, true},
        {PolygonGeometry{{{0, 0}, {5, 5}, {10, 10}}}, false},
        {PathGeometry{{{.nodes = {a, b, c}}}}, false},
        {PathGeometry{{{.nodes = {a, b, c}, .closed = true}, {.nodes = {a}}}}, true},
        {StarGeometry{{0, 0}, 10, 5, 3, 0}, true},
        {StarGeometry{{0, 0}, 10, 10, 5, 0}, false},
        {ArcGeometry{{0, 0}, {10, 10}, 0, 360, 0.5f}, true},
        {ArcGeometry{{0, 0}, {10, 10}, 0, 0.001f, 0}, false},
        {RectangleGeometry{{10, 0}}, false},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index)
        EXPECT_EQ(validate_shape_geometry(cases[index].geometry), cases[index].encloses) << index;

    EXPECT_EQ(message_of(validate_arc({{0, 0}, {10, 10}, 0, 90, 1})), "arc inner radius must be in the range 0..<1");
    EXPECT_EQ(message_of(validate_star({{0, 0}, 10, 5, 129, 0})), "star point count must be between 3 and 128");
    EXPECT_EQ(message_of(validate_star({{0, 0}, 10, 5, 5, 36001})), "shape angle is outside the supported range");
}

TEST(ValueValidation, ChecksTextStyles) {
    const auto style = [](auto change) {
        TextStyle value;
        change(value);
        return message_of(validate_text_style(value));
    };
    EXPECT_EQ(style([](TextStyle& s) { s.font_family = " \t"; }), "text font family must not be empty");
    EXPECT_EQ(style([](TextStyle& s) { s.font_weight = 0; }), "text font weight must be between 1 and 1000");
    EXPECT_EQ(style([](TextStyle& s) { s.font_weight = 1001; }), "text font weight must be between 1 and 1000");
    EXPECT_EQ(style([](TextStyle& s) { s.opacity = std::nextafter(1.0f, 2.0f); }),
              "text opacity must be between zero and one");
    EXPECT_EQ(style([](TextStyle& s) { s.stroke = WireStroke{.width = -1}; }),
              "text stroke must be finite and non-negative");
    EXPECT_EQ(message_of(validate_text_entity({.display_size = {0, 10}})),
              "text display size must be finite and positive");
}

TEST(ValueValidation, ChecksGroupMasks) {
    const auto mask = [](std::uint8_t id, MaskMode mode = MaskMode::Vector, float opacity = 1) {
        return GroupMask{test::id_of<MaskID>(id), mode, RectangleGeometry{{10, 10}}, {}, opacity};
    };
    const auto masks_of = [](std::vector<std::vector<GroupMask>> lists) {
        GroupMap groups;
        std::uint8_t number = 0;
        for (auto& list : lists) groups.insert(test::id_of<GroupID>(++number), Group{.masks = std::move(list)});
        return message_of(validate_group_masks(groups));
    };
    std::vector<GroupMask> seventeen;
    for (std::uint8_t id = 0; id < 17; ++id) seventeen.push_back(mask(id));
    EXPECT_EQ(masks_of({seventeen}), "group mask stack exceeds the supported maximum");
    seventeen.pop_back();
    EXPECT_EQ(masks_of({seventeen}), "");
    EXPECT_EQ(masks_of({{mask(1)}, {mask(1)}}), "group mask identities must be unique within a project");
    EXPECT_EQ(masks_of({{mask(1, MaskMode::Vector, 0.5f)}}),
              "vector mask opacity must be one; use an alpha mask for opacity");
    EXPECT_EQ(masks_of({{mask(1, MaskMode::Alpha, 0.5f)}}), "");

    const auto path_of = [](std::size_t nodes) {
        GroupMask path = GroupMask{.geometry = PathGeometry{{{.nodes = std::vector<PathNode>(nodes), .closed = true}}}};
        auto& points = std::get<PathGeometry>(path.geometry).subpaths[0].nodes;
        for (std::size_t index = 0; index < nodes; ++index)
            points[index].position = {std::cos(index * 0.001f) * 100, std::sin(index * 0.001f) * 100};
        return message_of(validate_group_mask(path));
    };
    EXPECT_EQ(path_of(4096), "");
    EXPECT_EQ(path_of(4097), "group mask geometry exceeds the supported point limit");
}

TEST(ValueValidation, ChecksTracks) {
    const auto message = [](const PropertyTrack& checked) {
        const auto result = validate_property_track(checked);
        return result ? std::string() : describe(result.error());
    };
    EXPECT_EQ(message(track(PropertyKind::Visibility, {keyframe(0, true)}, TrackBlend::Add)),
              "discrete animation tracks require replace blending");
    EXPECT_EQ(message(track(PropertyKind::FillColor, {keyframe(0, opaque_black), keyframe(1, 1.0f)})),
              "keyframe 1 value does not match its property");
    EXPECT_EQ(message(track(PropertyKind::Opacity, {keyframe(1, 1.0f)})), "");
    EXPECT_EQ(message(track(PropertyKind::Opacity, {keyframe(1.01f, 1.0f)})),
              "keyframe 0 position must be between zero and one");

    const PathSubpath line{.nodes = {{.position = {0, 0}}, {.position = {1, 1}}}};
    EXPECT_EQ(message(track(PropertyKind::PathGeometry,
                            {keyframe(0, PathGeometry{{line}}), keyframe(1, PathGeometry{{line, line}})})),
              "path morph keyframe 1 is incompatible: path morph requires equal subpath counts (1 != 2)");
}

} // namespace
} // namespace corvane::document
