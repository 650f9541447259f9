#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "corvane_document/project/project.hpp"
#include "corvane_document/scene/scene_operation.hpp"
#include "corvane_text_motion/options.hpp"

namespace corvane::text_motion {

// What the editor calls. Each works on a copy of the project and gives the whole changed copy, or an error and
// nothing changed.

struct AnimatedUnit {
    document::EntityID entity; ///< The text entity, or the unit entity of a group.
    std::size_t unit_index = 0;
    std::size_t start_order = 0; ///< Which turn the unit's start takes in the stagger.
    std::size_t text_bytes = 0;

    bool operator==(const AnimatedUnit&) const = default;
};

struct TextMotionApplication {
    document::Project project;
    std::vector<AnimatedUnit> units;
    std::vector<document::ClipID> clip_ids; ///< In the order they were generated.
    document::EntityID source_entity;
    std::optional<document::GroupID> group; ///< Only when a unit group was animated.
};

/// Animates a text entity as a whole; its grapheme count drives Type On.
TextMotionResult<TextMotionApplication> apply_text_motion_to_entity(const document::Project& project,
                                                                    document::EntityID entity,
                                                                    const TextMotionOptions& options);

/// Animates the unit entities of a text-unit group one after another, or the group as one for a `Layer` target.
TextMotionResult<TextMotionApplication>
apply_text_motion_to_group(const document::Project& project, document::GroupID group, const TextMotionOptions& options);

/// Makes a Type On clip show its letters another way. Generates no ids.
TextMotionResult<document::Project> set_type_on_appearance(const document::Project& project, document::ClipID clip,
                                                           TypeOnAppearance appearance);

/// Replaces the project with that id by `project` as a whole, as one undoable step.
document::SceneOperation replace_project_operation(document::Project project, document::ProjectID id);

} // namespace corvane::text_motion
