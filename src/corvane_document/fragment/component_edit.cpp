#include "corvane_document/fragment/component_edit.hpp"

#include "corvane_document/fragment/component_sync.hpp"
#include "corvane_document/fragment/component_validation.hpp"
#include "corvane_document/fragment/fragment_import.hpp"
#include "corvane_document/project/instance_validation.hpp"
#include "corvane_document/project/tree_editing.hpp"

#include <algorithm>

namespace corvane::document {
namespace {

using enum ComponentError::Kind;

template <class Record>
bool same_ids(const std::vector<Record>& a, const std::vector<Record>& b) {
    return std::ranges::equal(a, b, {}, &Record::id, &Record::id);
}

std::vector<KeyframeID> keyframe_ids(const AnimationClip& clip) {
    std::vector<KeyframeID> ids;
    for (const PropertyTrack& track : clip.tracks)
        for (const Keyframe& keyframe : track.keyframes) ids.push_back(keyframe.id);
    return ids;
}

bool same_topology(const Entity& a, const Entity& b) { return same_ids(a.effects, b.effects); }

bool same_topology(const Group& a, const Group& b) { return same_ids(a.masks, b.masks); }

bool same_topology(const AnimationClip& a, const AnimationClip& b) {
    const bool same_cohort = a.cohort && b.cohort ? a.cohort->id == b.cohort->id : !a.cohort && !b.cohort;
    return same_cohort && same_ids(a.tracks, b.tracks) && keyframe_ids(a) == keyframe_ids(b);
}

template <class ID, class Record>
bool same_topology(const OrderedMap<ID, Record>& a, const OrderedMap<ID, Record>& b) {
    return std::ranges::equal(a, b, [](const auto& before, const auto& after) {
        return before.first == after.first && same_topology(before.second, after.second);
    });
}

bool same_topology(const DocumentFragment& a, const DocumentFragment& b) {
    return same_topology(a.entities, b.entities) && same_topology(a.groups, b.groups) &&
           same_topology(a.animations, b.animations);
}

struct ComponentEditor {
    Project& project;
    IdSource& ids;

    bool has_instances(ComponentID component) const {
        return std::ranges::count(project.component_instances->values(), component, &ComponentInstance::component) > 0;
    }

    ComponentResult<> operator()(CreateDefinition& edit) const {
        ComponentDefinition definition{std::move(edit.name), std::move(edit.content)};
        CORVANE_TRY(validate_component_definition(definition));
        if (project.components->contains(edit.component))
            return component_failure(DefinitionExists, edit.component.uuid);
        project.components.edit().insert(edit.component, std::move(definition));
        return {};
    }

    ComponentResult<> operator()(UpdateDefinition& edit) const {
        ComponentDefinition definition{std::move(edit.name), std::move(edit.content)};
        CORVANE_TRY(validate_component_definition(definition));
        const ComponentDefinition* current = project.components->find(edit.component);
        if (!current) return component_failure(DefinitionMissing, edit.component.uuid);
        const bool linked = has_instances(edit.component);
        if (linked && !same_topology(current->content, definition.content)) return component_failure(TopologyChanged);
        project.components.edit().insert(edit.component, std::move(definition));
        return linked ? sync_component_instances(project) : ComponentResult<>{};
    }

    ComponentResult<> operator()(RemoveDefinition& edit) const {
        if (has_instances(edit.component)) return component_failure(DefinitionHasInstances, edit.component.uuid);
        if (!project.components.edit().erase(edit.component))
            return component_failure(DefinitionMissing, edit.component.uuid);
        return {};
    }

    ComponentResult<> operator()(Instantiate& edit) const {
        if (project.component_instances->contains(edit.instance))
            return component_failure(InstanceExists, edit.instance.uuid);
        const ComponentDefinition* definition = project.components->find(edit.component);
        if (!definition) return component_failure(DefinitionMissing, edit.component.uuid);
        if (project.groups.contains(edit.root_group)) return component_failure(InvalidPlacement);

        project.groups.insert(edit.root_group,
                              {.name = std::move(edit.name), .transform = edit.transform, .visible = edit.visible});
        if (!insert_node(project, edit.root_group, edit.parent, edit.index)) return component_failure(InvalidPlacement);
        auto mapping = import_document_fragment(project, definition->content, {edit.root_group}, ids);
        if (!mapping) return fail(ComponentError{.kind = Fragment, .message = describe(mapping.error())});
        project.component_instances.edit().insert(edit.instance,
                                                  {edit.component, edit.root_group, std::move(*mapping)});
        return {};
    }

    ComponentResult<> operator()(Detach& edit) const {
        CORVANE_TRY(sync_component_instance(project, edit.instance));
        project.component_instances.edit().erase(edit.instance);
        return {};
    }

    ComponentResult<> operator()(SetStyleOverrides& edit) const {
        if (!std::ranges::all_of(edit.overrides.values(), validate_component_style_override))
            return component_failure(InvalidStyleOverride);
        ComponentInstance* instance = project.component_instances.edit().find(edit.instance);
        if (!instance) return component_failure(InstanceMissing, edit.instance.uuid);
        for (const EntityID entity : edit.overrides.keys())
            if (!instance->mapping.entities.contains(entity)) return component_failure(InvalidStyleOverride);
        instance->style_overrides = std::move(edit.overrides);
        return sync_component_instance(project, edit.instance);
    }
};

} // namespace

ComponentResult<Project> with_component_edit(Project project, ComponentEdit edit, IdSource& ids) {
    CORVANE_TRY(std::visit(ComponentEditor{project, ids}, edit));
    CORVANE_TRY(validate_project_components(project));
    return project;
}

ComponentResult<ReplaceProject> apply_component_edit(const Scene& scene, ProjectID id, ComponentEdit edit,
                                                     IdSource& ids) {
    const Project* project = scene.projects.find(id);
    if (!project) return component_failure(ProjectMissing, id.uuid);
    Project edited = CORVANE_TRY(with_component_edit(*project, std::move(edit), ids));
    return ReplaceProject{id, std::move(edited)};
}

} // namespace corvane::document
