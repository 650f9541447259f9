#include "corvane_document/fragment/component_sync.hpp"

#include "corvane_document/fragment/id_translation.hpp"

namespace corvane::document {
namespace {

void apply_style_override(Entity& entity, const ComponentStyleOverride& style) {
    if (Shape* shape = entity.shape()) {
        if (style.fill) shape->fill = style.fill->value;
        if (style.stroke) shape->stroke = style.stroke->value;
    }
    if (TextEntity* text = entity.text(); text && style.fill)
        text->style.fill = style.fill->value ? style.fill->value->color : transparent_black;
    if (style.opacity) entity.transform.opacity = *style.opacity;
}

bool sync_entities(Project& project, const DocumentFragment& content, const ComponentInstance& instance) {
    for (auto [id, entity] : content.entities) {
        if (const auto* style = instance.style_overrides.find(id)) apply_style_override(entity, *style);
        const Entity3d* state_3d = content.entities_3d.find(id);
        if (!translate_id(id, instance.mapping.entities) || !translate_ids(entity, instance.mapping)) return false;
        Entity* copy = project.entities.find(id);
        if (!copy) return false;
        *copy = std::move(entity);
        if (state_3d) {
            project.entities_3d.insert(id, *state_3d);
        } else {
            project.entities_3d.erase(id);
        }
    }
    return true;
}

/// A source outside the definition was given an id at import that only the copy remembers.
void translate_text_source(Group& rebuilt, const Group& copy, const FragmentImport& mapping) {
    auto* units = std::get_if<TextMotionUnits>(&rebuilt.role);
    if (!units || translate_id(units->source_entity, mapping.entities)) return;
    if (const auto* imported = std::get_if<TextMotionUnits>(&copy.role)) units->source_entity = imported->source_entity;
}

bool sync_groups(Project& project, const DocumentFragment& content, const FragmentImport& mapping) {
    for (auto [id, group] : content.groups) {
        if (!translate_id(id, mapping.groups) || !translate_ids(group, mapping)) return false;
        Group* copy = project.groups.find(id);
        if (!copy) return false;
        translate_text_source(group, *copy, mapping);
        *copy = std::move(group);
    }
    return true;
}

bool sync_clips(Project& project, const DocumentFragment& content, const FragmentImport& mapping) {
    for (auto [id, clip] : content.animations) {
        if (!translate_id(id, mapping.animations) || !translate_ids(clip, mapping)) return false;
        const AnimationClip* copy = project.timeline->clips.find(id);
        if (!copy) return false;
        // This runs for every frame, and the timeline stays shared for as long as nothing is written to it.
        if (*copy != clip) project.timeline.edit().clips.at(id) = std::move(clip);
    }
    return true;
}

} // namespace

ComponentResult<> sync_component_instance(Project& project, ComponentInstanceID id) {
    using enum ComponentError::Kind;
    const ComponentInstance* instance = project.component_instances->find(id);
    if (!instance) return component_failure(InstanceMissing, id.uuid);
    const ComponentDefinition* definition = project.components->find(instance->component);
    if (!definition) return component_failure(DefinitionMissing, instance->component.uuid);

    const DocumentFragment& content = definition->content;
    if (!sync_entities(project, content, *instance) || !sync_groups(project, content, instance->mapping) ||
        !sync_clips(project, content, instance->mapping))
        return component_failure(TopologyChanged);
    return {};
}

ComponentResult<> sync_component_instances(Project& project) {
    for (const ComponentInstanceID id : project.component_instances->keys())
        CORVANE_TRY(sync_component_instance(project, id));
    return {};
}

} // namespace corvane::document
