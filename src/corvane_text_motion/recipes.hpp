#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "corvane_document/types/animation_clip.hpp"
#include "corvane_text_motion/options.hpp"

namespace corvane::text_motion {

/// One piece of text that moves as a whole: a text entity, a unit entity of a group, or a whole group.
struct TextMotionUnit {
    double start_seconds = 0;   ///< Where its clips start on the timeline.
    std::size_t unit_index = 0; ///< Its place in text order; 0 for a whole layer.
    document::HierarchyNode target;
    std::size_t unit_count = 1; ///< Of the run; for a whole text entity, its number of graphemes.
};

struct RecipeInput {
    const TextMotionUnit& unit;
    const TextMotionOptions& options;
    /// The unit is a text entity that takes the effects the preset adds; false for units of a group.
    bool owns_effects = false;
    /// The attempt's name, which the ids of added effects are hashed from.
    std::string_view attempt;
};

/// A clip as a preset describes it, before its tracks and keyframes have ids.
struct RecipeClip {
    std::string_view key; ///< Goes into the clip's id text.
    document::AnimationClip clip;
    /// The letter wave's keyframe ids leave out the track.
    bool keyframe_ids_skip_track = false;
};

/// The clips of the options' preset for one unit, in order. Reads nothing of the document.
std::vector<RecipeClip> recipe_clips(const RecipeInput& input);

} // namespace corvane::text_motion
