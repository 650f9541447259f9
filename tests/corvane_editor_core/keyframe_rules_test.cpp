#include "corvane_editor_core/animation/keyframe_rules.hpp"

#include <gmock/gmock.h>

#include <cmath>

namespace corvane::editor_core {
namespace {

using namespace document;

TEST(KeyframeRules, ATimeBecomesAPositionOnlyInsideItsClip) {
    EXPECT_EQ(keyframe_position_in_clip(1, 2, 1), 0.0f);
    EXPECT_EQ(keyframe_position_in_clip(1, 2, 3), 1.0f);
    EXPECT_EQ(keyframe_position_in_clip(1, 2, 2.5), 0.75f);
    EXPECT_FALSE(keyframe_position_in_clip(1, 2, 3 + 1e-9));
    EXPECT_FALSE(keyframe_position_in_clip(1, 2, 1 - 1e-9));
    EXPECT_FALSE(keyframe_position_in_clip(1, 0, 1));
    EXPECT_FALSE(keyframe_position_in_clip(1, NAN, 1));
    EXPECT_FALSE(keyframe_position_in_clip(INFINITY, 2, 1));
    EXPECT_FALSE(keyframe_position_in_clip(1, 2, NAN));
}

TEST(KeyframeRules, ScalarsKeepToTheirPropertysRange) {
    struct Case {
        AnimatedProperty property;
        float value;
        bool valid;
    };
    const Case cases[] = {
        {PropertyKind::PositionX, -1e30f, true},
        {PropertyKind::LetterSpacing, -3, true},
        {PropertyKind::ScaleX, 0, true},
        {PropertyKind::ScaleY, -0.1f, false},
        {PropertyKind::Width, 0, false},
        {PropertyKind::LineHeight, 0.01f, true},
        {PropertyKind::Opacity, 1, true},
        {PropertyKind::Opacity, 1.5f, false},
        {PropertyKind::MaterialMatcapRotation, -360, true},
        {PropertyKind::MaterialMatcapRotation, 360.5f, false},
        {PropertyKind::TextReveal, -1, true},
        {PropertyKind::TextReveal, -1.01f, false},
        {EffectProperty{{}, EffectParameter::LayerBlurRadius}, 512, true},
        {EffectProperty{{}, EffectParameter::DropShadowBlurRadius}, 513, false},
        {EffectProperty{{}, EffectParameter::DropShadowOffsetY}, -900, true},
        {EffectProperty{{}, EffectParameter::DropShadowSpread}, 4096, true},
        {EffectProperty{{}, EffectParameter::DropShadowColor}, 0, false},
        {MaskProperty{{}, MaskParameter::Scale}, -1, false},
        {MaskProperty{{}, MaskParameter::Rotation}, -1, true},
        {MaskProperty{{}, MaskParameter::Opacity}, 0.5f, true},
        {PropertyKind::FillColor, 0, false},
        {PropertyKind::Visibility, 1, false},
        {PropertyKind::PositionY, NAN, false},
        {PropertyKind::Rotation, INFINITY, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_valid_scalar_for_property(c.property, c.value), c.valid)
            << property_info(c.property.kind).word << " " << c.value;
    }
}

} // namespace
} // namespace corvane::editor_core
