#pragma once

#include "corvane_document/fragment/component_error.hpp"
#include "corvane_document/project/project.hpp"

namespace corvane::document {

ComponentResult<> validate_component_definition(const ComponentDefinition& definition);

/// Every definition, then every instance against its definition.
ComponentResult<> validate_project_components(const Project& project);

} // namespace corvane::document
