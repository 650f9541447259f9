#pragma once

#include "corvane_base/result.hpp"
#include "corvane_document/project/project.hpp"

#include <optional>

namespace corvane::document {

/// The first instance of a project that does not match its definition.
struct BrokenInstance {
    ComponentInstanceID instance;
    std::optional<ComponentID> missing_definition; ///< Set when that is the reason.
    bool operator==(const BrokenInstance&) const = default;
};

bool validate_component_style_override(const ComponentStyleOverride& style);

/// Every instance has its definition and a root group of its own, whose children are the copies of the definition's
/// roots; its overrides are valid; and it maps each id of the definition to a different record of the project.
Result<void, BrokenInstance> validate_component_instances(const Project& project);

} // namespace corvane::document
