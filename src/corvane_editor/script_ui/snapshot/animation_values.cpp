#include "corvane_editor/script_ui/snapshot/animation_values.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_document/evaluation/counter_text.hpp"
#include "corvane_editor/script_ui/snapshot/value_tables.hpp"
#include "corvane_intent/reference.hpp"
#include "corvane_intent/script_words.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::editor::snapshot {
namespace {

using namespace document;
using intent::reference_string;

float finite_or(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

} // namespace

void write_clip_repeat(TableWriter& table, const ClipRepeat& repeat) {
    table.set("alternate", repeat.alternate);
    std::visit(Overloaded{
                   [&](const RepeatOnce&) {
                       table.set("type", "once");
                       table.set("count", 1);
                   },
                   [&](const RepeatFinite& finite) {
                       table.set("type", "finite");
                       table.set("count", std::max<std::uint32_t>(finite.cycles, 1));
                   },
                   [&](const RepeatInfinite&) { table.set("type", "infinite"); },
               },
               repeat.count);
}

void write_easing(TableWriter& table, const Easing& easing) {
    std::visit(Overloaded{
                   [&](const LinearEasing&) { table.set("type", "linear"); },
                   [&](const CubicBezierEasing& bezier) {
                       table.set("type", "cubic_bezier");
                       table.set("x1", finite_or(bezier.x1, 0));
                       table.set("y1", finite_or(bezier.y1, 0));
                       table.set("x2", finite_or(bezier.x2, 1));
                       table.set("y2", finite_or(bezier.y2, 1));
                   },
                   [&](const StepsEasing& steps) {
                       table.set("type", "steps");
                       table.set("count", std::max<std::uint32_t>(steps.count, 1));
                       table.set("position", step_position_words.text(steps.position));
                   },
               },
               easing);
}

void write_keyframe_value(TableWriter& table, const KeyframeValue& value) {
    table.set("type", keyframe_value_kind_words.text(kind_of(value)));
    std::visit(
        Overloaded{
            [&](float scalar) { table.set("value", finite_or(scalar, 0)); },
            [&](const Color& color) {
                table.set("value", [&](TableWriter& rgba) {
                    write_color(rgba, {finite_or(color.r, 0), finite_or(color.g, 0), finite_or(color.b, 0),
                                       finite_or(color.a, 1)});
                });
            },
            [&](const PathGeometry& path) { table.set("subpath_count", path.subpaths.size()); },
            [&](bool flag) { table.set("value", flag); },
            [&](const std::string& text) { table.set("value", text); },
            [&](TextTransitionKind kind) { table.set("value", intent::script_text_transition_words.text(kind)); },
            [&](TextDisplacementSide side) { table.set("value", text_displacement_side_words.text(side)); },
            [&](std::int64_t integer) { table.set("value", integer); },
            [&](const CounterValue& counter) {
                table.set("value", counter.number);
                table.set("formatted", format_counter_text(counter));
                table.set("prefix", counter.format.prefix);
                table.set("suffix", counter.format.suffix);
                table.set("decimals", counter.format.decimals);
                table.set("use_grouping", counter.format.use_grouping);
                table.set("minimum_integer_digits", counter.format.minimum_integer_digits);
            },
        },
        value);
}

std::string animated_property_name(const AnimatedProperty& property) {
    switch (property.kind) {
    case PropertyKind::Effect: return std::string(effect_parameter_words.text(property.effect.parameter));
    case PropertyKind::Mask: return "mask_" + std::string(mask_parameter_words.text(property.mask.parameter));
    default: return std::string(property_kind_words.text(property.kind));
    }
}

std::string_view target_name(const Project& project, HierarchyNode target) {
    if (const auto group = target.group()) {
        const Group* found = project.groups.find(*group);
        return found ? std::string_view(found->name) : missing_group_label;
    }
    const Entity* found = project.entities.find(*target.entity());
    return found ? std::string_view(found->name) : missing_entity_label;
}

NamedReference describe_target(const Project& project, HierarchyNode target) {
    return {ReferenceText(target), target_name(project, target)};
}

ClipStacks::ClipStacks(const Project& project) : project_(project), root_entities_(project.entities.size()) {
    for (const HierarchyNode root : project.hierarchy)
        if (const auto entity = root.entity())
            if (const auto index = project.entities.index_of(*entity)) root_entities_[*index] = true;
    for (const auto& [id, group] : project.groups)
        for (const HierarchyNode child : group.children)
            if (const auto entity = child.entity()) first_parents_.try_emplace(*entity, id);
}

NamedNode ClipStacks::of(HierarchyNode target) const {
    if (target.is_group()) return {target, target_name(project_, target)};
    const auto index = project_.entities.index_of(*target.entity());
    if (index && root_entities_[*index]) return {target, project_.entities.entry_at(*index).second.name};
    const auto parent = first_parents_.find(*target.entity());
    if (parent != first_parents_.end()) {
        const Group& group = project_.groups.at(parent->second);
        if (std::holds_alternative<TextMotionUnits>(group.role)) return {parent->second, group.name};
    }
    return {target, target_name(project_, target)};
}

} // namespace corvane::editor::snapshot
