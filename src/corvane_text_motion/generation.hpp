#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvane_document/project/project.hpp"
#include "corvane_text_motion/recipes.hpp"

namespace corvane::text_motion {

struct GeneratedClip {
    document::ClipID id;
    document::AnimationClip clip;
};

struct GenerationResult {
    std::string cohort_name;
    document::CohortID cohort_id;
    std::string attempt;              ///< The name that this generation's ids come from.
    std::vector<GeneratedClip> clips; ///< Unit by unit, each unit's clips in the recipe's order.
};

/// Runs the preset's recipe for every unit under the first attempt whose ids are all free in `project`. Tracks that a
/// unit's target cannot take are left out and the others keep their ids; a clip left with none is refused.
TextMotionResult<GenerationResult> generate_text_motion_clips(const document::Project& project,
                                                              const TextMotionOptions& options,
                                                              std::span<const TextMotionUnit> units,
                                                              std::string_view prefix, bool owns_effects);

/// Whether a single generated Type On clip on a text entity goes without a cohort.
enum class CohortRule : bool { Always, NotForSingleTypeOn };

/// Adds the clips to `project`, each after the fill rule, extends the timeline to hold them, and checks them there.
TextMotionResult<> commit_generated_clips(document::Project& project, const GenerationResult& generated,
                                          TextMotionPreset preset, CohortRule cohort_rule);

} // namespace corvane::text_motion
