#include "corvane_editor/handlers/components.hpp"

#include "corvane_document/fragment/component_edit.hpp"
#include "corvane_document/fragment/component_validation.hpp"
#include "corvane_document/project/hierarchy.hpp"
#include "corvane_editor/handlers/project_intents.hpp"
#include "corvane_editor/handlers/selection_fragment.hpp"
#include "corvane_editor/references/references.hpp"
#include "corvane_intent/reference.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_set>

namespace corvane::editor {

using namespace document;

namespace {

constexpr std::string_view notice_kind = "component";
constexpr std::string_view source_group_name = "Component source";
constexpr std::string_view instance_name = "%s instance";
/// Each new instance lands this much further down and to the right than the one before.
constexpr float instance_step = 24;

void report(EditContext& edit, std::string_view state, std::string message) {
    edit.notice(notice_kind, state, std::move(message));
}

/// Applies the edit to the project as the frame leaves it and records the result; reports the model's refusal.
bool record_component_edit(EditContext& edit, ProjectID id, Project project, ComponentEdit command) {
    auto edited = with_component_edit(std::move(project), std::move(command), edit.app.environment.ids);
    if (!edited) {
        report(edit, notice_error, describe(edited.error()));
        return false;
    }
    SceneOperation replace = ReplaceProject{id, std::move(*edited)};
    if (!invert_scene_operation(edit.projected_scene(), replace)) return false;
    edit.record_separate(std::move(replace));
    return true;
}

struct InstanceTarget {
    ProjectID project;
    ComponentInstanceID instance;
    const Project* record;
    const ComponentInstance* instance_record;
};

std::optional<InstanceTarget> resolve_instance(EditContext& edit, std::string_view project, std::string_view instance) {
    const auto project_id = parse_project_reference(project);
    const auto instance_id = intent::parse_reference<ComponentInstanceID>(instance);
    const Project* record = project_id && instance_id ? edit.projected_project(*project_id) : nullptr;
    const ComponentInstance* found = record ? record->component_instances->find(*instance_id) : nullptr;
    if (!found) return std::nullopt;
    return InstanceTarget{*project_id, *instance_id, record, found};
}

/// The definition-side id of an entity of the instance.
std::optional<EntityID> definition_entity(const ComponentInstance& instance, EntityID copy) {
    for (const auto& [source, copied] : instance.mapping.entities)
        if (copied == copy) return source;
    return std::nullopt;
}

ComponentStyleOverride current_style(const Entity& entity) {
    ComponentStyleOverride style{.opacity = entity.transform.opacity};
    if (const Shape* shape = entity.shape()) {
        style.fill = ComponentValueOverride<WireFill>{shape->fill};
        style.stroke = ComponentValueOverride<WireStroke>{shape->stroke};
    } else if (const TextEntity* text = entity.text()) {
        style.fill = ComponentValueOverride<WireFill>{WireFill{text->style.fill, SolidPaint{}}};
    }
    return style;
}

/// Wraps the layers, in selection order, in a new group at the place of the lowest of them. False when they are
/// locked or do not share one list.
std::optional<GroupID> wrap_in_source_group(EditContext& edit, Project& project,
                                            const std::vector<HierarchyNode>& items) {
    if (any_node_locked(project, items)) return std::nullopt;
    const auto parent = common_parent(project, items);
    if (!parent) return std::nullopt;
    std::size_t index = find_children(project, *parent)->size();
    for (const HierarchyNode item : items) index = std::min(index, locate_hierarchy_node(project, item)->index);
    const GroupID id = edit.new_id<GroupID>();
    // Adding to the group map moves the groups, so the parent's list is looked up after.
    project.groups.insert(id, Group{.name = edit.app.program_names(source_group_name), .children = items});
    std::vector<HierarchyNode>& list = *find_children(project, *parent);
    const std::unordered_set<HierarchyNode> wrapped(items.begin(), items.end());
    std::erase_if(list, [&](HierarchyNode node) { return wrapped.contains(node); });
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), id);
    return id;
}

} // namespace

FragmentResult<DocumentFragment> capture_component_content(const Project& project, GroupID source) {
    const HierarchyNode node = source;
    return build_selection_fragment(project, {&node, 1});
}

ComponentResult<ComponentDefinition> new_component_definition(std::string name, DocumentFragment content) {
    ComponentDefinition definition{std::move(name), std::move(content)};
    CORVANE_TRY(validate_component_definition(definition));
    return definition;
}

void handle(const intent::CreateComponentFromSelection& intent, EditContext& edit) {
    if (!is_valid_name(intent.name)) return report(edit, notice_error, "Enter a component name");
    const auto layers = editor_core::selection_items_in_one_project(edit.app.selection);
    if (!layers) return report(edit, notice_error, "Select one group or layers from the same project");
    const Project* current = edit.projected_project(layers->project);
    if (!current) return;
    Project copy = *current;

    // One group is taken as it stands, even when locked; anything else is grouped first, which the layers of a
    // linked instance cannot be.
    const bool one_group = layers->nodes.size() == 1 && layers->nodes.front().is_group();
    if (!one_group && any_inside_linked_instance(copy, layers->nodes))
        return report(edit, notice_error, "The selected hierarchy cannot be captured as a component");
    const auto source = one_group ? layers->nodes.front().group() : wrap_in_source_group(edit, copy, layers->nodes);
    if (!source) return report(edit, notice_error, "Selected layers must share the same parent before grouping");
    auto content = capture_component_content(copy, *source);
    if (!content) return report(edit, notice_error, "The selected hierarchy cannot be captured as a component");
    auto definition = new_component_definition(intent.name, std::move(*content));
    if (!definition) return report(edit, notice_error, "The selected content is not a valid reusable component");

    const CreateDefinition create{edit.new_id<ComponentID>(), intent.name, std::move(definition->content)};
    if (!record_component_edit(edit, layers->project, std::move(copy), create)) return;
    edit.app.pending_selection = editor_core::LayerItem{layers->project, *source};
    report(edit, notice_success, fmt::format("Created component “{}”", intent.name));
}

void handle(const intent::InstantiateComponent& intent, EditContext& edit) {
    const auto id = parse_project_reference(intent.project);
    const auto component = intent::parse_reference<ComponentID>(intent.component);
    const Project* project = id ? edit.projected_project(*id) : nullptr;
    if (!project || !component) return;
    const ComponentDefinition* definition = project->components->find(*component);
    if (!definition) return report(edit, notice_error, "Component definition is missing");

    // Counting every instance of the project keeps new instances from landing on each other.
    const float offset = static_cast<float>(project->component_instances->size() + 1) * instance_step;
    const GroupID root = edit.new_id<GroupID>();
    const std::string name = definition->name;
    Transform placed;
    placed.position = {offset, offset};
    const Instantiate instantiate{.instance = edit.new_id<ComponentInstanceID>(),
                                  .component = *component,
                                  .parent = std::nullopt,
                                  .index = project->hierarchy.size(),
                                  .root_group = root,
                                  .name = edit.app.program_names.around(instance_name, name),
                                  .transform = placed,
                                  .visible = true};
    if (!record_component_edit(edit, *id, *project, instantiate)) return;
    edit.app.pending_selection = editor_core::LayerItem{*id, root};
    report(edit, notice_success, fmt::format("Added {} instance", name));
}

void handle(const intent::RenameComponentDefinition& intent, EditContext& edit) {
    const auto id = parse_project_reference(intent.project);
    const auto component = intent::parse_reference<ComponentID>(intent.component);
    const Project* project = id && component ? edit.projected_project(*id) : nullptr;
    const ComponentDefinition* definition = project ? project->components->find(*component) : nullptr;
    if (!definition) return;
    auto renamed = new_component_definition(intent.name, definition->content);
    if (!renamed) return report(edit, notice_error, "Enter a component name");
    const UpdateDefinition update{*component, std::move(renamed->name), std::move(renamed->content)};
    if (!record_component_edit(edit, *id, *project, update)) return;
    report(edit, notice_success, fmt::format("Renamed component to “{}”", intent.name));
}

void handle(const intent::DetachComponentInstance& intent, EditContext& edit) {
    const auto target = resolve_instance(edit, intent.project, intent.instance);
    if (!target) return;
    const GroupID root = target->instance_record->root_group;
    if (!record_component_edit(edit, target->project, *target->record, Detach{target->instance})) return;
    edit.app.pending_selection = editor_core::LayerItem{target->project, root};
    report(edit, notice_success, "Detached instance; its layers remain editable");
}

void handle(const intent::SynchronizeComponentInstance& intent, EditContext& edit) {
    const auto target = resolve_instance(edit, intent.project, intent.instance);
    if (!target) return;
    const SetStyleOverrides synchronize{target->instance, target->instance_record->style_overrides};
    if (!record_component_edit(edit, target->project, *target->record, synchronize)) return;
    report(edit, notice_success, "Synchronized instance while preserving its overrides");
}

void handle(const intent::CaptureComponentStyleOverride& intent, EditContext& edit) {
    const auto project_id = parse_project_reference(intent.project);
    const auto instance_id = intent::parse_reference<ComponentInstanceID>(intent.instance);
    const auto entity_id = intent::parse_reference<EntityID>(intent.entity);
    if (!project_id || !instance_id || !entity_id) return;
    const auto target = resolve_instance(edit, intent.project, intent.instance);
    const auto source = target ? definition_entity(*target->instance_record, *entity_id) : std::nullopt;
    const Entity* entity = source ? target->record->entities.find(*entity_id) : nullptr;
    if (!entity) return report(edit, notice_error, "The selected layer is not part of this component instance");

    StyleOverrideMap overrides = target->instance_record->style_overrides;
    overrides.insert(*source, current_style(*entity));
    if (!record_component_edit(edit, target->project, *target->record,
                               SetStyleOverrides{target->instance, std::move(overrides)}))
        return;
    report(edit, notice_success, "Saved the selected layer’s style as an instance override");
}

void handle(const intent::ResetComponentStyleOverride& intent, EditContext& edit) {
    const auto target = resolve_instance(edit, intent.project, intent.instance);
    if (!target) return;
    StyleOverrideMap overrides = target->instance_record->style_overrides;
    if (intent.entity) {
        const auto entity_id = intent::parse_reference<EntityID>(*intent.entity);
        const auto source = entity_id ? definition_entity(*target->instance_record, *entity_id) : std::nullopt;
        if (!source) return;
        overrides.erase(*source);
    } else {
        overrides.clear();
    }
    if (overrides.equal_in_order(target->instance_record->style_overrides)) return;
    if (!record_component_edit(edit, target->project, *target->record,
                               SetStyleOverrides{target->instance, std::move(overrides)}))
        return;
    report(edit, notice_success,
           intent.entity ? "Reset the selected layer to the component definition" : "Reset all instance overrides");
}

} // namespace corvane::editor
