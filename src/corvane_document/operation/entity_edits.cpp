#include "corvane_document/operation/entity_edits.hpp"

#include "corvane_document/operation/edit_plan.hpp"

#include <algorithm>
#include <unordered_set>

namespace corvane::document {
namespace {

using Plan = EditPlan<EntityEdit>;
using enum SceneOperationError::Kind;

// Exchanging an edit's values with the entity's both applies the edit and turns it into its inverse.
void exchange(Entity& entity, RenameEntity& edit) { std::swap(entity.name, edit.name); }
void exchange(Entity& entity, SetEntityTransform& edit) { std::swap(entity.transform, edit.transform); }
void exchange(Entity& entity, SetEntityZ& edit) { std::swap(entity.z, edit.z); }
void exchange(Entity& entity, SetEntityVisible& edit) { std::swap(entity.visible, edit.visible); }
void exchange(Entity& entity, SetEntityLocked& edit) { std::swap(entity.locked, edit.locked); }
void exchange(Entity& entity, SetEntityBlendMode& edit) { std::swap(entity.blend_mode, edit.blend_mode); }

SceneResult<void> check(const auto&) { return {}; }
SceneResult<void> check(const SetEntityTransform& edit) {
    return refuse_unless(is_finite(edit.transform), InvalidGeometry);
}

template <class Kind>
Plan plan(const Project& project, Kind edit) {
    CORVANE_TRY(check(edit));
    if (!project.entities.contains(edit.id)) return NoChange{};
    Entity current = project.entities.at(edit.id);
    exchange(current, edit);
    return edit;
}

template <class Kind>
void commit(Project& project, Kind& edit) {
    exchange(project.entities.at(edit.id), edit);
}

/// No effect id of the project would need replacing if the entity `id` had `effects`.
bool has_unique_effect_ids(const EntityMap& entities, EntityID id, const std::vector<WireEffectInstance>& effects) {
    std::unordered_set<EffectID> used;
    const auto is_new = [&](const WireEffectInstance& effect) {
        return !effect.id.uuid.is_nil() && used.insert(effect.id).second;
    };
    return std::ranges::all_of(entities, [&](const auto& entry) {
        return std::ranges::all_of(entry.first == id ? effects : entry.second.effects, is_new);
    });
}

Plan plan(const Project& project, SetEntityEffects edit) {
    if (!validate_effects(edit.effects)) return refuse(InvalidEffect);
    const Entity* entity = project.entities.find(edit.id);
    // Replacing ids can reach other entities, which setting the old list again would not undo.
    if (!has_unique_effect_ids(project.entities, edit.id, edit.effects)) return RestoreProject{};
    if (!entity) return NoChange{};
    if (!has_unique_effect_ids(project.entities, edit.id, entity->effects)) return RestoreProject{};
    return SetEntityEffects{edit.id, entity->effects};
}

void commit(Project& project, SetEntityEffects& edit) {
    if (Entity* entity = project.entities.find(edit.id)) entity->effects = std::move(edit.effects);
    ensure_unique_effect_ids(project.entities);
}

} // namespace

EditPlan<EntityEdit> plan_edit(const Project& project, const EntityEdit& edit) {
    return std::visit([&](const auto& kind) { return plan(project, kind); }, edit);
}

void commit_edit(Project& project, EntityEdit& edit) {
    std::visit([&](auto& kind) { commit(project, kind); }, edit);
}

} // namespace corvane::document
