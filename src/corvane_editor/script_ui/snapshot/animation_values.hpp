#pragma once

#include "corvane_document/project/project.hpp"
#include "corvane_editor/script_ui/snapshot/reference_text.hpp"
#include "corvane_ui_script/lua/table_writer.hpp"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// How the timeline's animation values reach the scripts: small tables of fixed shape, and the stack that a clip's
// target belongs to.
namespace corvane::editor::snapshot {

using ui_script::TableWriter;

/// `alternate`, `type` ("once", "finite" or "infinite") and, unless infinite, `count`.
void write_clip_repeat(TableWriter& table, const document::ClipRepeat& repeat);
/// `type`, then the controls of a Bezier (a value that is not finite shows as the linear default) or the steps.
void write_easing(TableWriter& table, const document::Easing& easing);
/// `type`, then the value; numbers that are not finite show as 0, and an alpha as 1.
void write_keyframe_value(TableWriter& table, const document::KeyframeValue& value);
/// The property's word; an effect or mask track is named by its parameter.
std::string animated_property_name(const document::AnimatedProperty& property);

/// The labels shown where the name of a node that no longer exists would be.
inline constexpr std::string_view missing_group_label = "Missing group";
inline constexpr std::string_view missing_entity_label = "Missing component";

struct NamedReference {
    ReferenceText reference;
    std::string_view name; ///< Borrowed from the project, or a label.
};

/// A node and the name it shows, its reference left to be written where it is shown.
struct NamedNode {
    document::HierarchyNode node;
    std::string_view name; ///< Borrowed from the project, or a label.
};

/// The node's name, or the label of a missing group or entity.
std::string_view target_name(const document::Project& project, document::HierarchyNode target);
/// The node's reference and name, or the label of a missing group or entity.
NamedReference describe_target(const document::Project& project, document::HierarchyNode target);
/// The stack that a clip's target belongs to: clips that animate the units of one text-motion group share the
/// group's stack; every other target is its own. Built once per project, since every clip asks.
class ClipStacks {
public:
    explicit ClipStacks(const document::Project& project);
    NamedNode of(document::HierarchyNode target) const;

private:
    const document::Project& project_;
    /// For each entity, by its place in the entity map, whether it is a root of the layer tree.
    std::vector<bool> root_entities_;
    /// For each entity, the first group in map order that lists it among its children.
    std::unordered_map<document::EntityID, document::GroupID> first_parents_;
};

} // namespace corvane::editor::snapshot
