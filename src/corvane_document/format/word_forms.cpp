#include "corvane_document/format/record_forms.hpp"
#include "corvane_json/codec/variant.hpp"

namespace corvane::document {

using namespace json;

const Form<StrokeAlignment>& json_form(Of<StrokeAlignment>) { return word_form<stroke_alignment_words>; }
const Form<StrokeCap>& json_form(Of<StrokeCap>) { return word_form<stroke_cap_words>; }
const Form<StrokeJoin>& json_form(Of<StrokeJoin>) { return word_form<stroke_join_words>; }
const Form<BlendMode>& json_form(Of<BlendMode>) { return word_form<blend_mode_words>; }
const Form<ImageFormat>& json_form(Of<ImageFormat>) { return word_form<image_format_words>; }
const Form<FontStyle>& json_form(Of<FontStyle>) { return word_form<font_style_words>; }
const Form<TextAlignment>& json_form(Of<TextAlignment>) { return word_form<text_alignment_words>; }
const Form<TextSizing>& json_form(Of<TextSizing>) { return word_form<text_sizing_words>; }
const Form<MaskMode>& json_form(Of<MaskMode>) { return word_form<mask_mode_words>; }
const Form<TextMotionGranularity>& json_form(Of<TextMotionGranularity>) {
    return word_form<text_motion_granularity_words>;
}
const Form<StepPosition>& json_form(Of<StepPosition>) { return word_form<step_position_words>; }
const Form<TextTransitionKind>& json_form(Of<TextTransitionKind>) { return word_form<text_transition_kind_words>; }
const Form<TextDisplacementSide>& json_form(Of<TextDisplacementSide>) {
    return word_form<text_displacement_side_words>;
}
const Form<TextRevealStyle>& json_form(Of<TextRevealStyle>) { return word_form<text_reveal_style_words>; }
const Form<EffectParameter>& json_form(Of<EffectParameter>) { return word_form<effect_parameter_words>; }
const Form<MaskParameter>& json_form(Of<MaskParameter>) { return word_form<mask_parameter_words>; }
const Form<TrackBlend>& json_form(Of<TrackBlend>) { return word_form<track_blend_words>; }
const Form<ClipPhase>& json_form(Of<ClipPhase>) { return word_form<clip_phase_words>; }
const Form<ClipAnchor>& json_form(Of<ClipAnchor>) { return word_form<clip_anchor_words>; }
const Form<MotionPathPositioning>& json_form(Of<MotionPathPositioning>) {
    return word_form<motion_path_positioning_words>;
}
const Form<TimelinePlayback>& json_form(Of<TimelinePlayback>) { return word_form<timeline_playback_words>; }
const Form<MediaKind>& json_form(Of<MediaKind>) { return word_form<media_kind_words>; }
const Form<MediaEndBehavior>& json_form(Of<MediaEndBehavior>) { return word_form<media_end_behavior_words>; }
const Form<TextureImageFormat>& json_form(Of<TextureImageFormat>) { return word_form<texture_image_format_words>; }
const Form<ShadingModel3d>& json_form(Of<ShadingModel3d>) { return word_form<shading_model_3d_words>; }
const Form<TextureWrap3d>& json_form(Of<TextureWrap3d>) { return word_form<texture_wrap_3d_words>; }
const Form<LightKind3d>& json_form(Of<LightKind3d>) { return word_form<light_kind_3d_words>; }

} // namespace corvane::document
