#include "corvane_document/format/record_forms.hpp"
#include "corvane_json/codec/codec.hpp"
#include "support/rich_document.hpp"

#include <gtest/gtest.h>

namespace corvane::document {
namespace {

using test::expand_json;

/// The record as it is written back after being read from a file, or the reader's message.
template <class Record>
std::string reread(std::string_view outline) {
    const json::Tree tree = json::parse(expand_json(outline)).value();
    const auto record = json::decode<Record>(tree.root());
    return record ? json::encode(*record).value() : record.error().message;
}

struct Reading {
    std::string (*read)(std::string_view);
    std::string_view text;
    std::string_view outcome;
};

using FillOverride = ComponentValueOverride<WireFill>;

TEST(RecordReading, AcceptsEveryFormAndFillsInDefaults) {
    const Reading readings[] = {
        {reread<Color>, "[1,0.5,0.25,0.75]", "$color"},
        {reread<Position>, R"({"y":20,"x":"junk","z":[{}],"x":10})", "$point"},
        {reread<EntityID>, R"("{00000000-0000-4000-8000-0000000000AB}")", "#ab"},
        {reread<MarkMap>, R"({#0A:["a",$point,1],#0b:["b",$point,2],#0a:["c",$point,3]})",
         R"({#0a:{"name":"c","position":$point,"size":3.0},#0b:{"name":"b","position":$point,"size":2.0}})"},
        {reread<BlendMode>, R"({"screen":null})", R"("screen")"},
        {reread<PathNode>, R"({"position":$point})", R"({"position":$point,"in_handle":null,"out_handle":null})"},
        {reread<WireStroke>, "[$color,2]",
         R"({"color":$color,"width":2.0,"alignment":"center","cap":"butt","join":"miter","miter_limit":4.0,
             "dash_pattern":[],"dash_offset":0.0})"},
        {reread<WireFill>, R"({"paint":{"stops":7,"type":"solid"},"color":$color})", R"({"color":$color})"},
        {reread<FillPaint>, R"(["radial_gradient",$point,5,$stops])",
         R"({"type":"radial_gradient","center":$point,"radius":5.0,"stops":$stops})"},
        {reread<Shape>, "[$box,null,null]", R"({"geometry":$box,"fill":null,"stroke":null,"stroke_reveal":1.0})"},
        {reread<TextEntity>, R"({"content":"Hi","font_size":48,"color":$color})",
         R"({"content":"Hi","style":{"font_family":"Roboto","font_weight":400,"font_style":"normal","font_size":48.0,
             "line_height":19.2,"letter_spacing":0.0,"alignment":"start","fill":$color,"stroke":null,"opacity":1.0},
             "sizing":"fixed","display_size":{"width":200.0,"height":80.0}})"},
        {reread<GroupRole>, R"({"granularity":{"word":{}},"type":"text_motion_units","source_entity":#16})",
         R"({"type":"text_motion_units","source_entity":#16,"granularity":"word"})"},
        {reread<Keyframe>, R"({"id":#50,"position":1,"value":{"scalar":2}})",
         R"({"id":#50,"position":1.0,"value":{"scalar":2.0},"easing":"linear"})"},
        {reread<MotionPath>, "[$path]",
         R"({"geometry":$path,"positioning":"relative","orientation":{"mode":"fixed"},"easing":"linear"})"},
        {reread<FillOverride>, R"({"value":[$color],"mode":"value"})", R"({"mode":"value","value":{"color":$color}})"},
        {reread<FillOverride>, R"(["clear",null])", R"({"mode":"clear"})"},
    };
    for (const auto& [read, text, written] : readings) EXPECT_EQ(read(text), expand_json(written)) << text;
}

// Meshes are named by the hash of their text, so a material's sidedness is written only where it departs from both.
TEST(RecordReading, WritesAMaterialsSidednessOnlyWhenItIsSingleSided) {
    EXPECT_EQ(reread<Material3d>("{}").find("double_sided"), std::string::npos);
    EXPECT_NE(reread<Material3d>(R"({"double_sided":false})").find(R"("double_sided":false)"), std::string::npos);
    EXPECT_EQ(reread<Material3d>(R"({"double_sided":true})"), reread<Material3d>("{}"));
}

// Likewise a texture's wrap, written only where a model's sampler departs from repeating across u and clamping
// along v, and read back whole.
TEST(RecordReading, WritesATexturesWrapOnlyWhereItDepartsFromTheDefault) {
    EXPECT_EQ(reread<Material3d>("{}").find("wrapping"), std::string::npos);
    EXPECT_EQ(reread<Material3d>(R"({"normal_wrapping":{"u":"repeat","v":"clamp_to_edge"}})"),
              reread<Material3d>("{}"));
    const std::string mirrored = reread<Material3d>(R"({"normal_wrapping":{"v":"mirrored_repeat"}})");
    EXPECT_NE(mirrored.find(R"("normal_wrapping":{"u":"repeat","v":"mirrored_repeat"})"), std::string::npos);
    EXPECT_EQ(reread<Material3d>(mirrored), mirrored);
    EXPECT_EQ(mirrored.find("base_color_wrapping"), std::string::npos);
}

TEST(RecordReading, IgnoresTheOlderTextKeysBesideAStyle) {
    EXPECT_EQ(reread<TextEntity>(R"({"content":"Hi","style":{},"font_size":1e39})"), reread<TextEntity>(R"(["Hi"])"));
    EXPECT_EQ(reread<TextStyle>(R"({"color":$color})"), reread<TextStyle>(R"({"fill":$color})"));
}

TEST(RecordReading, WordsFaultsOfForm) {
    const Reading readings[] = {
        {reread<Color>, R"({"g":1})", "missing field `r`"},
        {reread<Color>, R"({"a":null})", "invalid type: null, expected f32"},
        {reread<Color>, R"("red")", R"(invalid type: string "red", expected struct Color)"},
        {reread<Color>, "[1,0,0,1,0]", "invalid length 5, expected fewer elements in array"},
        {reread<PathGeometry>, "[]", "invalid length 0, expected struct PathGeometry with 1 element"},
        {reread<PathNode>, "[$point,null]", "invalid length 2, expected struct PathNode with 3 elements"},
        {reread<AnimationClip>, R"(["a",{"entity":#10},"in",null,"top"])",
         "invalid length 8, expected struct AnimationClip with 14 elements"},
        {reread<Entity>, R"({"z":2147483648})", "invalid value: integer `2147483648`, expected i32"},
        {reread<Entity>, R"({"effects":null})", "invalid type: null, expected a sequence"},
        {reread<Light3d>, R"({"shadow_softness":2.0})", "invalid type: floating point `2.0`, expected u8"},
        {reread<ImageEntity>, R"({"bytes":[0,256]})", "invalid value: integer `256`, expected u8"},
        {reread<MeshVertex3d>, R"({"uv":[1]})", "invalid length 1, expected an array of length 2"},
        {reread<EntityMap>, "[]", "invalid type: sequence, expected a map"},
        {reread<TrackID>, "true", "invalid type: boolean `true`, expected a formatted UUID string"},
        {reread<TextStyle>, R"({"fill":$color,"color":$color})", "duplicate field `fill`"},
        {reread<StrokeCap>, R"("Round")", "unknown variant `Round`, expected one of `butt`, `round`, `square`"},
        {reread<BlendMode>, "null", "invalid type: null, expected string or map"},
        {reread<HierarchyNode>, R"({"layer":#10})", "unknown variant `layer`, expected `entity` or `group`"},
        {reread<HierarchyNode>, R"({"entity":#10,"group":#20})", "invalid value: map, expected map with a single key"},
        {reread<RepeatCount>, R"("finite")", "invalid type: unit variant, expected newtype variant"},
        {reread<AnimatedProperty>, R"("mask")", "invalid type: unit variant, expected struct variant"},
        {reread<Easing>, R"({"cubic_bezier":[0,0,1,1]})", "invalid type: sequence, expected struct variant"},
        {reread<Easing>, R"({"linear":0})", "invalid type: integer `0`, expected unit"},
        {reread<FillPaint>, R"("solid")", R"(invalid type: string "solid", expected internally tagged enum FillPaint)"},
        {reread<FillPaint>, "[]", "missing field `type`"},
        {reread<FillPaint>, R"(["solid",1])", "invalid length 1, expected 0 elements in sequence"},
        {reread<MotionPathOrientation>, R"(["follow"])",
         "invalid length 0, expected struct variant MotionPathOrientation::Follow with 1 element"},
        {reread<GroupRole>, R"(["text_motion_units",#16,"word",1])",
         "invalid length 3, expected fewer elements in array"},
        {reread<WireEffectInstance>, R"(["glow"])", "invalid type: sequence, expected struct WireEffectInstance"},
        {reread<WireEffectInstance>, R"({"type":"displacement","amount":[1,2,3]})",
         "invalid length 3, expected 2 elements in sequence"},
        {reread<FillOverride>, R"({"mode":"value"})", "missing field `value`"},
        {reread<FillOverride>, R"(["clear"])",
         "invalid length 1, expected adjacently tagged enum ComponentValueOverride"},
        {reread<FillOverride>, R"({"value":[$color,["solid"],1],"mode":"value"})",
         "invalid length 3, expected 2 elements in sequence"},
    };
    for (const auto& [read, text, message] : readings) EXPECT_EQ(read(text), message) << text;
}

TEST(RecordReading, NamesEachRecordWhereItsArrayEndsTooSoon) {
    const std::pair<std::string (*)(std::string_view), std::string_view> readings[] = {
        {reread<GradientStop>, "struct GradientStop with 2 elements"},
        {reread<ComponentDefinition>, "struct ComponentDefinition with 2 elements"},
        {reread<ComponentInstance>, "struct ComponentInstance with 4 elements"},
        {reread<FragmentImport>, "struct FragmentImport with 10 elements"},
        {reread<ComponentStyleOverride>, "struct ComponentStyleOverride with 3 elements"},
        {reread<FontAsset>, "struct WireAsset with 5 elements"},
        {reread<MediaAsset>, "struct WireAsset with 3 elements"},
        {reread<MediaMetadata>, "struct MediaMetadata with 8 elements"},
        {reread<PixelDimensions>, "struct PixelDimensions with 2 elements"},
        {reread<AudioStreamMetadata>, "struct AudioStreamMetadata with 2 elements"},
        {reread<MediaProvenance>, "struct MediaProvenance with 3 elements"},
        {reread<MediaTrack>, "struct MediaTrack with 5 elements"},
        {reread<MediaPlayback>, "struct MediaPlayback with 7 elements"},
        {reread<WireTexture>, "struct WireTexture with 3 elements"},
        {reread<WireMesh>, "struct WireMesh with 3 elements"},
        {reread<MeshPrimitive3d>, "struct MeshPrimitive3d with 4 elements"},
        {reread<MeshVertex3d>, "struct MeshVertex3d with 4 elements"},
        {reread<AnimationClip>, "struct AnimationClip with 14 elements"},
        {reread<AnimationCohort>, "struct AnimationCohort with 2 elements"},
        {reread<ClipFill>, "struct ClipFill with 2 elements"},
        {reread<ClipRepeat>, "struct ClipRepeat with 2 elements"},
        {reread<MotionPath>, "struct MotionPath with 4 elements"},
        {reread<TextTransitionParameters>, "struct TextTransitionParameters with 4 elements"},
        {reread<TextRevealParameters>, "struct TextRevealParameters with 7 elements"},
        {reread<TimelineSettings>, "struct TimelineSettings with 3 elements"},
        {reread<Timeline>, "struct Timeline with 2 elements"},
        {reread<PropertyTrack>, "struct PropertyTrack with 4 elements"},
        {reread<Keyframe>, "struct Keyframe with 4 elements"},
        {reread<CounterValue>, "struct CounterValue with 2 elements"},
        {reread<CounterFormat>, "struct CounterFormat with 5 elements"},
        {reread<PathSubpath>, "struct PathSubpath with 2 elements"},
        {reread<Frame>, "struct Frame with 2 elements"},
        {reread<Size>, "struct Size with 2 elements"},
        {reread<Vector3>, "struct Vector3 with 3 elements"},
        {reread<WireFill>, "struct WireFill with 2 elements"},
        {reread<WireStroke>, "struct WireStroke with 8 elements"},
        {reread<Transform>, "struct Transform with 6 elements"},
        {reread<WireGroupClip>, "struct WireGroupClip with 2 elements"},
        {reread<GroupMask>, "struct Wire with 5 elements"},
        {reread<ArcGeometry>, "struct Wire with 5 elements"},
        {reread<StarGeometry>, "struct Wire with 5 elements"},
        {reread<Group>, "struct Group with 8 elements"},
        {reread<Entity>, "struct Entity with 8 elements"},
        {reread<Shape>, "struct Shape with 4 elements"},
        {reread<ImageEntity>, "struct ImageEntity with 5 elements"},
        {reread<TextEntity>, "struct WireTextEntity with 8 elements"},
        {reread<DocumentFragment>, "struct DocumentFragment with 8 elements"},
        {reread<Project>, "struct WireProject with 21 elements"},
        {reread<Mark>, "struct Mark with 3 elements"},
    };
    for (const auto& [read, expected] : readings) {
        EXPECT_EQ(read("[]"), fmt::format("invalid length 0, expected {}", expected));
    }
    EXPECT_EQ(reread<GroupRole>(R"(["text_motion_units"])"),
              "invalid length 0, expected struct variant GroupRole::TextMotionUnits with 2 elements");
    EXPECT_EQ(reread<FillPaint>(R"(["linear_gradient",$point])"),
              "invalid length 1, expected struct variant FillPaint::LinearGradient with 3 elements");
    EXPECT_EQ(reread<GroupRole>("1"), "invalid type: integer `1`, expected internally tagged enum GroupRole");
    EXPECT_EQ(reread<MotionPathOrientation>("null"),
              "invalid type: null, expected internally tagged enum MotionPathOrientation");
    // Records whose every field has a default take any array that is short enough.
    EXPECT_EQ(reread<Light3d>("[]"), reread<Light3d>("{}"));
    EXPECT_EQ(reread<Entity3d>("[]"), reread<Entity3d>("{}"));
}

TEST(RecordReading, RunsChecksInTheOrderOfTheText) {
    const Reading readings[] = {
        {reread<WireStroke>, R"({"dash_pattern":[0,0]})", "stroke dash pattern cannot contain only zero lengths"},
        {reread<FillPaint>, R"({"type":"linear_gradient","stops":[]})", "gradients require at least two stops"},
        {reread<Shape>, R"({"stroke":[$color,-1],"fill":[[1e39,0,0,1]]})",
         "stroke width is outside the supported range"},
        {reread<Shape>, R"({"fill":[[1e39,0,0,1]],"stroke":[$color,-1]})", "paint colors must be finite"},
        {reread<Shape>, R"({"fill":null,"stroke":[$color,-1],"fill":[[1e39,0,0,1]]})", "paint colors must be finite"},
        {reread<TextEntity>, R"({"content":"","line_height":1e39})", "text line height must be finite and positive"},
        {reread<Transform>, "[$point,1e39,1,1,0,1]", "numbers must be finite"},
    };
    for (const auto& [read, text, message] : readings) EXPECT_EQ(read(text), message) << text;
}

} // namespace
} // namespace corvane::document
