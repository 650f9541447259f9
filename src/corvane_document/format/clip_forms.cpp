#include "corvane_document/format/record_forms.hpp"
#include "corvane_json/codec/variant.hpp"

namespace corvane::document {

using namespace json;

// clang-format off
const Form<AnimationCohort>& json_form(Of<AnimationCohort>) {
    static constexpr auto form = record<AnimationCohort>("AnimationCohort",
        required<&AnimationCohort::id>("id"),
        required<&AnimationCohort::name>("name"));
    return form;
}

const Form<MotionPathOrientation>& json_form(Of<MotionPathOrientation>) {
    static constexpr auto follow = variant_record<FollowOrientation>("MotionPathOrientation::Follow",
        required<&FollowOrientation::offset_radians>("offset_radians"));
    static constexpr auto form = tagged_by_member("MotionPathOrientation", "mode",
        plain<FixedOrientation>("fixed"),
        with_fields("follow", follow));
    return form;
}

const Form<MotionPath>& json_form(Of<MotionPath>) {
    static constexpr auto form = record<MotionPath>("MotionPath",
        required<&MotionPath::geometry>("geometry"),
        defaulted<&MotionPath::positioning>("positioning"),
        defaulted<&MotionPath::orientation>("orientation"),
        defaulted<&MotionPath::easing>("easing"));
    return form;
}

const Form<TextTransitionParameters>& json_form(Of<TextTransitionParameters>) {
    static constexpr auto form = record<TextTransitionParameters>("TextTransitionParameters",
        required<&TextTransitionParameters::blur_radius>("blur_radius"),
        required<&TextTransitionParameters::motion_scale>("motion_scale"),
        required<&TextTransitionParameters::delay>("delay"),
        required<&TextTransitionParameters::settle_start>("settle_start"));
    return form;
}

const Form<TextRevealParameters>& json_form(Of<TextRevealParameters>) {
    static constexpr auto form = record<TextRevealParameters>("TextRevealParameters",
        required<&TextRevealParameters::appearance>("appearance"),
        required<&TextRevealParameters::reverse>("reverse"),
        defaulted<&TextRevealParameters::exit>("exit"),
        required<&TextRevealParameters::unit_duration>("unit_duration"),
        required<&TextRevealParameters::stagger>("stagger"),
        required<&TextRevealParameters::distance>("distance"),
        required<&TextRevealParameters::blur_radius>("blur_radius"));
    return form;
}

const Form<ClipFill>& json_form(Of<ClipFill>) {
    static constexpr auto form = record<ClipFill>("ClipFill",
        required<&ClipFill::before>("before"),
        required<&ClipFill::after>("after"));
    return form;
}

const Form<RepeatCount>& json_form(Of<RepeatCount>) {
    static constexpr auto form = tagged_by_key(
        plain<RepeatOnce>("once"),
        with_value<&RepeatFinite::cycles>("finite"),
        plain<RepeatInfinite>("infinite"));
    return form;
}

const Form<ClipRepeat>& json_form(Of<ClipRepeat>) {
    static constexpr auto form = record<ClipRepeat>("ClipRepeat",
        required<&ClipRepeat::count>("count"),
        required<&ClipRepeat::alternate>("alternate"));
    return form;
}

const Form<AnimationClip>& json_form(Of<AnimationClip>) {
    static constexpr auto form = record<AnimationClip>("AnimationClip",
        required<&AnimationClip::name>("name"),
        required<&AnimationClip::target>("target"),
        required<&AnimationClip::phase>("phase"),
        omissible<&AnimationClip::cohort>("cohort"),
        defaulted<&AnimationClip::anchor>("anchor"),
        omissible<&AnimationClip::motion_path>("motion_path"),
        omissible<&AnimationClip::text_transition>("text_transition"),
        omissible<&AnimationClip::text_reveal>("text_reveal"),
        required<&AnimationClip::start_seconds>("start_seconds"),
        required<&AnimationClip::duration_seconds>("duration_seconds"),
        nullable<&AnimationClip::repeat_period_seconds>("repeat_period_seconds"),
        required<&AnimationClip::fill>("fill"),
        required<&AnimationClip::repeat>("repeat"),
        required<&AnimationClip::tracks>("tracks"));
    return form;
}

const Form<TimelineSettings>& json_form(Of<TimelineSettings>) {
    static constexpr auto form = record<TimelineSettings>("TimelineSettings",
        required<&TimelineSettings::duration_seconds>("duration_seconds"),
        required<&TimelineSettings::frames_per_second>("frames_per_second"),
        required<&TimelineSettings::playback>("playback"));
    return form;
}

const Form<Timeline>& json_form(Of<Timeline>) {
    static constexpr auto form = record<Timeline>("Timeline",
        required<&Timeline::settings>("settings"),
        required<&Timeline::clips>("clips"));
    return form;
}
// clang-format on

} // namespace corvane::document
