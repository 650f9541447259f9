#pragma once

#include "corvane_base/word_table.hpp"
#include "corvane_document/types/animation_clip.hpp"
#include "corvane_intent/intent_type.hpp"
#include "corvane_intent/stagger.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace corvane::intent {

struct AnimationTimingEdit {
    Reference animation;
    double start_seconds = 0;
    double duration_seconds = 0;
};

/// How the targets of copied clips are laid onto the selected layers.
enum class ClipPasteMapping : std::uint8_t { Auto, Match, Broadcast };
inline constexpr auto clip_paste_mapping_words = word_table<ClipPasteMapping>({
    {ClipPasteMapping::Auto, "auto"},
    {ClipPasteMapping::Match, "match"},
    {ClipPasteMapping::Broadcast, "broadcast"},
});

struct SetAnimationClipTiming {
    static constexpr IntentType type{"set_animation_clip_timing", ModeGate::Animate};
    Reference project;
    Reference animation;
    double start_seconds = 0;
    double duration_seconds = 0;
};

struct SetAnimationClipsTiming {
    static constexpr IntentType type{"set_animation_clips_timing", ModeGate::Animate};
    Reference project;
    std::vector<AnimationTimingEdit> edits;
};

struct SplitAnimationScaleAxes {
    static constexpr IntentType type{"split_animation_scale_axes", ModeGate::Animate};
    Reference project;
    Reference animation;
};

struct SetAnimationClipProperties {
    static constexpr IntentType type{"set_animation_clip_properties", ModeGate::Animate};
    Reference project;
    Reference animation;
    std::string name;
    document::ClipPhase phase{};
    document::ClipAnchor anchor = document::ClipAnchor::Center;
    double start_seconds = 0;
    double duration_seconds = 0;
    bool fill_before = false;
    bool fill_after = false;
    std::uint32_t repeat_count = 1;
    bool repeat_infinite = false;
    bool alternate = false;
    std::optional<double> repeat_period_seconds;
};

struct SetAnimationMotionPath {
    static constexpr IntentType type{"set_animation_motion_path", ModeGate::Animate};
    Reference project;
    Reference animation;
    bool enabled = false;
    document::MotionPathPositioning positioning{};
    bool follow_tangent = false;
};

struct SetAnimationTrackBlend {
    static constexpr IntentType type{"set_animation_track_blend", ModeGate::Animate};
    Reference project;
    Reference animation;
    Reference track;
    document::TrackBlend blend{};
};

/// Without `before`, the track goes last.
struct ReorderAnimationTrack {
    static constexpr IntentType type{"reorder_animation_track", ModeGate::Animate};
    Reference project;
    Reference animation;
    Reference track;
    std::optional<Reference> before;
};

struct GroupAnimationClips {
    static constexpr IntentType type{"group_animation_clips", ModeGate::Animate};
    Reference project;
    std::vector<Reference> source;
    std::vector<Reference> target;
};

struct RenameAnimationGroup {
    static constexpr IntentType type{"rename_animation_group", ModeGate::Animate};
    Reference project;
    std::vector<Reference> animations;
    std::string name;
};

struct UngroupAnimationClips {
    static constexpr IntentType type{"ungroup_animation_clips", ModeGate::Animate};
    Reference project;
    std::vector<Reference> animations;
};

struct CopyAnimationClips {
    static constexpr IntentType type{"copy_animation_clips", ModeGate::Animate};
    Reference project;
    std::vector<Reference> animations;
};

struct CutAnimationClips {
    static constexpr IntentType type{"cut_animation_clips", ModeGate::Animate};
    Reference project;
    std::vector<Reference> animations;
};

struct PasteAnimationClips {
    static constexpr IntentType type{"paste_animation_clips", ModeGate::Animate};
    Reference project;
    Stagger stagger;
    ClipPasteMapping mapping{};
};

struct DuplicateAnimationClips {
    static constexpr IntentType type{"duplicate_animation_clips", ModeGate::Animate};
    Reference project;
    std::vector<Reference> animations;
};

struct RemoveAnimationClips {
    static constexpr IntentType type{"remove_animation_clips", ModeGate::Animate};
    Reference project;
    std::vector<Reference> animations;
};

struct RemoveAnimationClip {
    static constexpr IntentType type{"remove_animation_clip", ModeGate::Animate};
    Reference project;
    Reference animation;
};

/// Intents on animation clips: timing, properties, grouping and the clipboard.
using ClipIntent =
    std::variant<SetAnimationClipTiming, SetAnimationClipsTiming, SplitAnimationScaleAxes, SetAnimationClipProperties,
                 SetAnimationMotionPath, SetAnimationTrackBlend, ReorderAnimationTrack, GroupAnimationClips,
                 RenameAnimationGroup, UngroupAnimationClips, CopyAnimationClips, CutAnimationClips,
                 PasteAnimationClips, DuplicateAnimationClips, RemoveAnimationClips, RemoveAnimationClip>;

} // namespace corvane::intent
