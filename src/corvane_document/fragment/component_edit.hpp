#pragma once

#include "corvane_document/fragment/component_error.hpp"
#include "corvane_document/scene/scene_operation.hpp"

namespace corvane::document {

struct CreateDefinition {
    ComponentID component;
    std::string name;
    DocumentFragment content;
};

/// While the definition has instances, the new content must keep the ids of the old, in order.
struct UpdateDefinition {
    ComponentID component;
    std::string name;
    DocumentFragment content;
};

struct RemoveDefinition {
    ComponentID component;
};

/// Places a linked copy of a definition under a new group, which the last four members describe.
struct Instantiate {
    ComponentInstanceID instance;
    ComponentID component;
    NodeParent parent;
    std::size_t index = 0;
    GroupID root_group;
    std::string name;
    Transform transform;
    bool visible = true;
};

/// Turns an instance into ordinary content.
struct Detach {
    ComponentInstanceID instance;
};

struct SetStyleOverrides {
    ComponentInstanceID instance;
    StyleOverrideMap overrides;
};

using ComponentEdit =
    std::variant<CreateDefinition, UpdateDefinition, RemoveDefinition, Instantiate, Detach, SetStyleOverrides>;

/// The operation that carries the edit out. The scene itself is not changed.
ComponentResult<ReplaceProject> apply_component_edit(const Scene& scene, ProjectID project, ComponentEdit edit,
                                                     IdSource& ids);

/// The same for a project on its own.
ComponentResult<Project> with_component_edit(Project project, ComponentEdit edit, IdSource& ids);

} // namespace corvane::document
