#pragma once

#include "corvane_document/fragment/component_error.hpp"
#include "corvane_document/project/project.hpp"

namespace corvane::document {

// Both rebuild an instance's layers and clips from its definition and lay its style overrides on top. They change
// the project as they go and stop at the first failure, so call them on a copy.

ComponentResult<> sync_component_instance(Project& project, ComponentInstanceID instance);
ComponentResult<> sync_component_instances(Project& project);

} // namespace corvane::document
