#include "corvane_editor_core/animation/animation_preset.hpp"

#include "corvane_base/invariant.hpp"
#include "corvane_base/numeric.hpp"
#include "corvane_document/evaluation/easing.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace corvane::editor_core {
namespace {

using namespace document;
using enum AnimationPreset;
using enum ClipPhase;

enum class Repetition : std::uint8_t { Once, Loops };
using enum Repetition;

/// One preset as data. Its tracks are written "property blend #n: position:value/easing ...; ...", a rotation's values
/// in degrees marked with "°". Each easing mark shapes the segment to the next key; the last key has none.
struct PresetRow {
    AnimationPreset preset;
    std::string_view name;
    double default_seconds;
    ClipPhase phase;
    ClipFill fill;
    Repetition repetition;
    std::string_view tracks;
};

// clang-format off
constexpr auto preset_rows = std::to_array<PresetRow>({
    {FadeIn, "Fade in", 0.45, In, {true, true}, Once,
     "opacity multiply #16: 0:0/O 1:1"},
    {FadeOut, "Fade out", 0.4, Out, {false, true}, Once,
     "opacity multiply #32: 0:1/L 1:0"},
    {SlideUp, "Slide up", 0.55, In, {false, true}, Once,
     "position_y add #48: 0:32/O 1:0"},
    {Pop, "Pop", 0.5, In, {false, true}, Once,
     "scale_x multiply #64: 0:0.8/B 0.72:1.04/O 1:1; scale_y multiply #65: 0:0.8/B 0.72:1.04/O 1:1"},
    {RotateIn, "Rotate in", 0.6, In, {false, true}, Once,
     "rotation add #80: 0:-15°/O 1:0°; scale_x multiply #81: 0:0.92/O 1:1; scale_y multiply #82: 0:0.92/O 1:1"},
    {Pulse, "Pulse", 1.2, Loop, {false, false}, Loops,
     "scale_x multiply #96: 0:1/S 0.5:1.06/S 1:1; scale_y multiply #97: 0:1/S 0.5:1.06/S 1:1"},
    {SlideDown, "Slide down", 0.55, In, {false, true}, Once,
     "position_y add #112: 0:-32/O 1:0"},
    {SlideLeft, "Slide left", 0.55, In, {false, true}, Once,
     "position_x add #114: 0:32/O 1:0"},
    {SlideRight, "Slide right", 0.55, In, {false, true}, Once,
     "position_x add #116: 0:-32/O 1:0"},
    {GrowIn, "Grow in", 0.5, In, {false, true}, Once,
     "scale_x multiply #118: 0:0.2/O 1:1; scale_y multiply #119: 0:0.2/O 1:1"},
    {ShrinkIn, "Shrink in", 0.5, In, {false, true}, Once,
     "scale_x multiply #120: 0:1.4/O 1:1; scale_y multiply #121: 0:1.4/O 1:1"},
    {SpinIn, "Spin in", 0.7, In, {false, true}, Once,
     "rotation add #122: 0:-180°/O 1:0°; scale_x multiply #123: 0:0.8/O 1:1; scale_y multiply #124: 0:0.8/O 1:1"},
    {TwistIn, "Twist in", 0.65, In, {false, true}, Once,
     "rotation add #125: 0:-12°/B 1:0°; scale_x multiply #126: 0:0.85/O 1:1; scale_y multiply #127: 0:0.85/O 1:1"},
    {MoveScaleIn, "Move & scale in", 0.6, In, {false, true}, Once,
     "position_x add #127: 0:-24/O 1:0; position_y add #128: 0:24/O 1:0; scale_x multiply #129: 0:0.8/O 1:1; scale_y multiply #130: 0:0.8/O 1:1"},
    {SlideOutUp, "Slide out up", 0.5, Out, {false, true}, Once,
     "position_y add #131: 0:0/I 1:-32; opacity multiply #132: 0:1/L 1:0"},
    {SlideOutDown, "Slide out down", 0.5, Out, {false, true}, Once,
     "position_y add #133: 0:0/I 1:32; opacity multiply #134: 0:1/L 1:0"},
    {SlideOutLeft, "Slide out left", 0.5, Out, {false, true}, Once,
     "position_x add #135: 0:0/I 1:-32; opacity multiply #136: 0:1/L 1:0"},
    {SlideOutRight, "Slide out right", 0.5, Out, {false, true}, Once,
     "position_x add #137: 0:0/I 1:32; opacity multiply #138: 0:1/L 1:0"},
    {GrowOut, "Grow out", 0.45, Out, {false, true}, Once,
     "scale_x multiply #139: 0:1/I 1:1.35; scale_y multiply #140: 0:1/I 1:1.35; opacity multiply #141: 0:1/L 1:0"},
    {ShrinkOut, "Shrink out", 0.45, Out, {false, true}, Once,
     "scale_x multiply #141: 0:1/I 1:0.2; scale_y multiply #142: 0:1/I 1:0.2; opacity multiply #143: 0:1/L 1:0"},
    {SpinOut, "Spin out", 0.65, Out, {false, true}, Once,
     "rotation add #143: 0:0°/I 1:180°; scale_x multiply #144: 0:1/I 1:0.8; scale_y multiply #145: 0:1/I 1:0.8; opacity multiply #146: 0:1/L 1:0"},
    {TwistOut, "Twist out", 0.55, Out, {false, true}, Once,
     "rotation add #146: 0:0°/I 1:12°; scale_x multiply #147: 0:1/I 1:0.85; scale_y multiply #148: 0:1/I 1:0.85; opacity multiply #149: 0:1/L 1:0"},
    {MoveScaleOut, "Move & scale out", 0.55, Out, {false, true}, Once,
     "position_x add #149: 0:0/I 1:24; position_y add #150: 0:0/I 1:-24; scale_x multiply #151: 0:1/I 1:0.8; scale_y multiply #152: 0:1/I 1:0.8; opacity multiply #153: 0:1/L 1:0"},
    {Shake, "Shake", 0.7, Loop, {false, false}, Loops,
     "position_x add #153: 0:0/L 0.18:-8/S 0.36:8/S 0.55:-5/S 0.74:5/S 1:0"},
    {Wobble, "Wobble", 0.9, Loop, {false, false}, Loops,
     "rotation add #154: 0:0°/S 0.22:-8°/S 0.45:7°/S 0.68:-4°/S 0.84:3°/S 1:0°"},
    {Breathe, "Breathe", 2.4, Loop, {false, false}, Loops,
     "scale_x multiply #155: 0:1/S 0.5:1.04/S 1:1; scale_y multiply #156: 0:1/S 0.5:1.04/S 1:1"},
    {TracePath, "Trace path", 1.5, In, {false, true}, Once,
     "stroke_reveal replace #158: 0:0/O 1:1"},
    {ShowScaleHide, "Show, scale & hide", 2, Custom, {true, true}, Once,
     "opacity multiply #156: 0:0/L 0.1:1/O 0.82:1/L 1:0; scale_x multiply #157: 0:0.82/B 0.28:1.06/O 0.45:1/S 1:1; scale_y multiply #158: 0:0.82/B 0.28:1.06/O 0.45:1/S 1:1"},
    {FadeAndScale, "Fade & scale", 2, Custom, {true, true}, Once,
     "opacity multiply #200: 0:0/L 0.12:1/O 0.82:1/L 1:0; scale_x multiply #201: 0:0.82/B 0.18:1.04/O 0.3:1/S 0.82:1/I 1:0.92; scale_y multiply #202: 0:0.82/B 0.18:1.04/O 0.3:1/S 0.82:1/I 1:0.92"},
    {RiseHoldFade, "Rise, hold & fade", 2.2, Custom, {true, true}, Once,
     "opacity multiply #203: 0:0/L 0.12:1/O 0.82:1/L 1:0; position_y add #204: 0:36/O 0.2:-3/S 0.3:0/L 0.82:0/I 1:-24"},
    {SlideHoldSlide, "Slide, hold & slide", 2.4, Custom, {true, true}, Once,
     "opacity multiply #205: 0:0/L 0.12:1/O 0.82:1/L 1:0; position_x add #206: 0:-48/O 0.22:4/S 0.32:0/L 0.8:0/I 1:48"},
    {PopHoldFade, "Pop, hold & fade", 2, Custom, {true, true}, Once,
     "opacity multiply #207: 0:0/L 0.12:1/O 0.82:1/L 1:0; scale_x multiply #208: 0:0.58/B 0.16:1.1/S 0.28:1/L 0.82:1/I 1:0.68; scale_y multiply #209: 0:0.58/B 0.16:1.1/S 0.28:1/L 0.82:1/I 1:0.68"},
    {BounceHoldFade, "Bounce, hold & fade", 2.3, Custom, {true, true}, Once,
     "opacity multiply #210: 0:0/L 0.12:1/O 0.82:1/L 1:0; position_y add #211: 0:54/O 0.16:-9/S 0.25:3/S 0.32:0/L 0.82:0/I 1:38; scale_x multiply #212: 0:0.78/O 0.16:1.12/S 0.28:0.97/S 0.36:1/L 1:1; scale_y multiply #213: 0:1.18/O 0.16:0.88/S 0.28:1.03/S 0.36:1/L 1:1"},
    {ZoomHoldFade, "Zoom, hold & fade", 2.2, Custom, {true, true}, Once,
     "opacity multiply #214: 0:0/L 0.12:1/O 0.82:1/L 1:0; scale_x multiply #215: 0:1.65/O 0.22:0.96/S 0.32:1/L 0.82:1/I 1:1.38; scale_y multiply #216: 0:1.65/O 0.22:0.96/S 0.32:1/L 0.82:1/I 1:1.38"},
    {SpinHoldFade, "Spin, hold & fade", 2.3, Custom, {true, true}, Once,
     "opacity multiply #217: 0:0/L 0.12:1/O 0.82:1/L 1:0; rotation add #218: 0:-55°/O 0.24:4°/S 0.34:0°/L 0.82:0°/I 1:48°; scale_x multiply #219: 0:0.72/O 0.26:1.04/S 0.36:1/L 0.82:1/I 1:0.82; scale_y multiply #220: 0:0.72/O 0.26:1.04/S 0.36:1/L 0.82:1/I 1:0.82"},
    {DriftHoldFade, "Drift, hold & fade", 2.6, Custom, {true, true}, Once,
     "opacity multiply #221: 0:0/L 0.12:1/O 0.82:1/L 1:0; position_x add #222: 0:-24/O 0.28:0/L 0.76:0/I 1:22; position_y add #223: 0:18/O 0.28:0/L 0.76:0/I 1:-18"},
    {PulseHoldFade, "Pulse, hold & fade", 2.4, Custom, {true, true}, Once,
     "opacity multiply #224: 0:0/L 0.12:1/O 0.82:1/L 1:0; scale_x multiply #225: 0:0.88/B 0.18:1.05/S 0.3:1/S 0.48:1.08/S 0.62:1/L 0.82:1/I 1:0.9; scale_y multiply #226: 0:0.88/B 0.18:1.05/S 0.3:1/S 0.48:1.08/S 0.62:1/L 0.82:1/I 1:0.9"},
    {SwingHoldFade, "Swing, hold & fade", 2.5, Custom, {true, true}, Once,
     "opacity multiply #227: 0:0/L 0.12:1/O 0.82:1/L 1:0; rotation add #228: 0:-18°/O 0.16:10°/S 0.28:-6°/S 0.4:3°/S 0.52:0°/L 0.82:0°/I 1:12°"},
    {TadaHoldFade, "Tada, hold & fade", 2.3, Custom, {true, true}, Once,
     "opacity multiply #229: 0:0/L 0.12:1/O 0.82:1/L 1:0; scale_x multiply #230: 0:0.72/B 0.16:1.12/S 0.3:1/L 0.82:1/I 1:0.86; scale_y multiply #231: 0:0.72/B 0.16:1.12/S 0.3:1/L 0.82:1/I 1:0.86; rotation add #232: 0:0°/S 0.16:-7°/S 0.22:7°/S 0.28:-4°/S 0.36:0°/L 1:0°"},
    {CartoonBounceIn, "Cartoon bounce in", 0.8, In, {false, true}, Once,
     "position_y add #160: 0:56/O 0.62:-8/S 0.82:3/S 1:0; scale_x multiply #161: 0:0.72/O 0.62:1.12/S 0.82:0.96/S 1:1; scale_y multiply #162: 0:1.24/O 0.62:0.86/S 0.82:1.04/S 1:1"},
    {DropBounceIn, "Drop & bounce in", 0.9, In, {false, true}, Once,
     "position_y add #163: 0:-72/O 0.58:11/S 0.78:-4/S 0.92:1.5/S 1:0; scale_x multiply #164: 0:0.88/O 0.58:1.14/S 0.78:0.96/S 1:1; scale_y multiply #165: 0:1.16/O 0.58:0.82/S 0.78:1.05/S 1:1"},
    {ElasticIn, "Elastic in", 0.85, In, {false, true}, Once,
     "scale_x multiply #166: 0:0.35/O 0.45:1.2/S 0.65:0.88/S 0.8:1.07/S 0.92:0.98/S 1:1; scale_y multiply #167: 0:0.35/O 0.45:1.2/S 0.65:0.88/S 0.8:1.07/S 0.92:0.98/S 1:1"},
    {RubberBandIn, "Rubber band in", 0.75, In, {false, true}, Once,
     "scale_x multiply #168: 0:0.55/B 0.38:1.26/S 0.62:0.86/S 0.82:1.08/S 1:1; scale_y multiply #169: 0:1.35/B 0.38:0.78/S 0.62:1.16/S 0.82:0.94/S 1:1"},
    {WhipIn, "Whip in", 0.72, In, {false, true}, Once,
     "position_x add #170: 0:-72/O 0.7:10/S 0.88:-3/S 1:0; rotation add #171: 0:-20°/O 0.7:5°/S 0.88:-2°/S 1:0°"},
    {CartoonBounce, "Cartoon bounce", 1.15, Loop, {false, false}, Loops,
     "position_y add #172: 0:0/S 0.3:-28/S 0.6:0/S 0.72:-4/S 1:0; scale_x multiply #173: 0:1/S 0.3:0.9/S 0.6:1.18/S 0.78:0.96/S 1:1; scale_y multiply #174: 0:1/S 0.3:1.14/S 0.6:0.82/S 0.78:1.05/S 1:1"},
    {SquashStretch, "Squash & stretch", 1.1, Loop, {false, false}, Loops,
     "scale_x multiply #175: 0:1/S 0.24:1.18/S 0.5:0.86/S 0.76:1.08/S 1:1; scale_y multiply #176: 0:1/S 0.24:0.82/S 0.5:1.16/S 0.76:0.93/S 1:1"},
    {Jelly, "Jelly", 1, Loop, {false, false}, Loops,
     "scale_x multiply #177: 0:1/S 0.2:1.14/S 0.4:0.9/S 0.6:1.08/S 0.8:0.96/S 1:1; scale_y multiply #178: 0:1/S 0.2:0.9/S 0.4:1.12/S 0.6:0.94/S 0.8:1.04/S 1:1"},
    {Swing, "Swing", 1.35, Loop, {false, false}, Loops,
     "rotation add #179: 0:0°/S 0.2:10°/S 0.4:-8°/S 0.6:5°/S 0.8:-3°/S 1:0°"},
    {Float, "Float", 2.4, Loop, {false, false}, Loops,
     "position_y add #180: 0:0/S 0.5:-12/S 1:0; rotation add #181: 0:0°/S 0.25:1.5°/S 0.5:0°/S 0.75:-1.5°/S 1:0°"},
    {Heartbeat, "Heartbeat", 1.25, Loop, {false, false}, Loops,
     "scale_x multiply #182: 0:1/S 0.16:1.13/S 0.3:1/S 0.46:1.09/S 0.64:1/S 1:1; scale_y multiply #183: 0:1/S 0.16:1.13/S 0.3:1/S 0.46:1.09/S 0.64:1/S 1:1"},
    {Tada, "Tada", 1.1, Loop, {false, false}, Loops,
     "scale_x multiply #184: 0:1/S 0.16:0.9/S 0.32:1.1/S 0.82:1.1/S 1:1; scale_y multiply #185: 0:1/S 0.16:0.9/S 0.32:1.1/S 0.82:1.1/S 1:1; rotation add #186: 0:0°/S 0.32:-5°/S 0.46:5°/S 0.6:-4°/S 0.74:4°/S 1:0°"},
    {CartoonBounceOut, "Cartoon bounce out", 0.8, Out, {false, true}, Once,
     "position_y add #187: 0:0/S 0.24:-13/S 0.42:5/I 1:72; scale_x multiply #188: 0:1/S 0.24:0.9/S 0.42:1.16/I 1:0.72; scale_y multiply #189: 0:1/S 0.24:1.12/S 0.42:0.82/I 1:1.28; opacity multiply #190: 0:1/L 0.72:1/I 1:0"},
    {DropOut, "Drop out", 0.72, Out, {false, true}, Once,
     "position_y add #191: 0:0/S 0.22:-8/I 1:78; rotation add #192: 0:0°/S 0.22:-3°/I 1:8°; opacity multiply #193: 0:1/L 0.72:1/I 1:0"},
    {ElasticOut, "Elastic out", 0.75, Out, {false, true}, Once,
     "scale_x multiply #194: 0:1/S 0.2:1.14/S 0.48:0.82/S 0.68:1.02/I 1:0.18; scale_y multiply #195: 0:1/S 0.2:1.14/S 0.48:0.82/S 0.68:1.02/I 1:0.18; opacity multiply #196: 0:1/L 0.72:1/I 1:0"},
    {WhipOut, "Whip out", 0.68, Out, {false, true}, Once,
     "position_x add #197: 0:0/S 0.22:-11/I 1:86; rotation add #198: 0:0°/S 0.22:-5°/I 1:22°; opacity multiply #199: 0:1/L 0.72:1/I 1:0"},
});
// clang-format on
static_assert(preset_rows.size() == animation_preset_count);

const PresetRow& row_of(AnimationPreset preset) {
    const PresetRow& row = preset_rows[static_cast<std::size_t>(preset)];
    invariant(row.preset == preset, "the preset table is in the order of its presets");
    return row;
}

Easing easing_of_mark(char mark) {
    switch (mark) {
    case 'O': return CubicBezierEasing{0.16f, 1, 0.3f, 1};
    case 'B': return CubicBezierEasing{0.34f, 1.56f, 0.64f, 1};
    case 'S': return CubicBezierEasing{0.37f, 0, 0.63f, 1};
    case 'I': return CubicBezierEasing{0.7f, 0, 0.84f, 0};
    case 'L': return LinearEasing{};
    }
    broken_invariant("a preset easing mark is one of O, B, S, I and L");
}

/// Ids that the same preset always gives the same: the track's number, and the keyframe's index within it.
TrackID preset_track_id(std::uint64_t number) { return TrackID{{0xa11ce10000004000, number}}; }
KeyframeID preset_keyframe_id(std::uint64_t number, std::uint64_t index) {
    return KeyframeID{{0xa11ce00000004000, number << 48 | (number & 0xff) << 40 | index}};
}

/// Reads the preset notation; the table is fixed, so a fault in it is a broken invariant.
class TrackReader {
public:
    explicit TrackReader(std::string_view text) : text_(text) {}

    bool at_end() {
        skip_spaces();
        return text_.empty();
    }

    PropertyTrack track() {
        const auto property = property_kind_words.find(word());
        const auto blend = track_blend_words.find(word());
        invariant(property && blend, "a preset track names a property and a blend");
        expect('#');
        const auto number = static_cast<std::uint64_t>(this->number());
        expect(':');
        const bool degrees = *property == PropertyKind::Rotation;
        PropertyTrack track{preset_track_id(number), *property, *blend, {}};
        for (;;) {
            const float position = static_cast<float>(this->number());
            expect(':');
            double value = this->number();
            if (degrees) {
                expect_text(degree_sign);
                value = to_radians(value);
            }
            Keyframe keyframe{preset_keyframe_id(number, track.keyframes.size()), position, static_cast<float>(value),
                              LinearEasing{}};
            skip_spaces();
            if (!text_.empty() && text_.front() == '/') {
                text_.remove_prefix(1);
                invariant(!text_.empty(), "an easing mark follows its slash");
                keyframe.easing = easing_of_mark(text_.front());
                text_.remove_prefix(1);
                track.keyframes.push_back(std::move(keyframe));
                continue;
            }
            track.keyframes.push_back(std::move(keyframe));
            break;
        }
        skip_spaces();
        if (!text_.empty()) expect(';');
        return track;
    }

private:
    static constexpr std::string_view degree_sign = "\u00b0";

    void skip_spaces() {
        while (!text_.empty() && text_.front() == ' ') text_.remove_prefix(1);
    }
    std::string_view word() {
        skip_spaces();
        const std::size_t end = std::min(text_.find(' '), text_.size());
        const std::string_view word = text_.substr(0, end);
        text_.remove_prefix(end);
        return word;
    }
    double number() {
        skip_spaces();
        double value = 0;
        const auto [end, error] = std::from_chars(text_.data(), text_.data() + text_.size(), value);
        invariant(error == std::errc{}, "a preset number is written in decimal");
        text_.remove_prefix(static_cast<std::size_t>(end - text_.data()));
        return value;
    }
    void expect(char symbol) {
        skip_spaces();
        invariant(!text_.empty() && text_.front() == symbol, "the preset notation is well formed");
        text_.remove_prefix(1);
    }
    void expect_text(std::string_view expected) {
        invariant(text_.starts_with(expected), "a rotation of a preset is given in degrees");
        text_.remove_prefix(expected.size());
    }

    std::string_view text_;
};

std::vector<PropertyTrack> preset_tracks(std::string_view notation) {
    std::vector<PropertyTrack> tracks;
    TrackReader reader(notation);
    while (!reader.at_end()) tracks.push_back(reader.track());
    return tracks;
}

constexpr double shortest_preset_seconds = 0.05;

} // namespace

std::string_view animation_preset_name(AnimationPreset preset) { return row_of(preset).name; }

double animation_preset_default_seconds(AnimationPreset preset) { return row_of(preset).default_seconds; }

AnimationClip build_animation_preset(AnimationPreset preset, HierarchyNode target, double start, double duration) {
    const PresetRow& row = row_of(preset);
    AnimationClip clip{.name = std::string(row.name), .target = target, .phase = row.phase};
    clip.anchor = ClipAnchor::Center;
    clip.start_seconds = std::isfinite(start) ? std::max(start, 0.0) : 0;
    clip.duration_seconds = std::isfinite(duration) ? std::max(duration, shortest_preset_seconds) : row.default_seconds;
    clip.fill = row.fill;
    if (row.repetition == Loops) {
        clip.repeat = {RepeatInfinite{}, false};
        clip.repeat_period_seconds = row.default_seconds;
    } else {
        clip.repeat = {RepeatOnce{}, false};
    }
    clip.tracks = preset_tracks(row.tracks);
    for (PropertyTrack& track : clip.tracks) {
        for (Keyframe& keyframe : track.keyframes) keyframe.position = clamp_progress(keyframe.position);
        track.sort_keyframes();
    }
    return clip;
}

} // namespace corvane::editor_core
