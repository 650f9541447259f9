#include "corvane_document/fragment/component_error.hpp"

#include "corvane_base/invariant.hpp"

#include <fmt/format.h>

namespace corvane::document {

std::string describe(const ComponentError& error) {
    using enum ComponentError::Kind;
    const std::string id = error.id.to_string();
    switch (error.kind) {
    case ProjectMissing: return fmt::format("component project {} does not exist", id);
    case DefinitionMissing: return fmt::format("component definition {} does not exist", id);
    case DefinitionExists: return fmt::format("component definition {} already exists", id);
    case DefinitionHasInstances: return fmt::format("component definition {} still has linked instances", id);
    case InstanceMissing: return fmt::format("component instance {} does not exist", id);
    case InstanceExists: return fmt::format("component instance {} already exists", id);
    case InvalidPlacement: return "component instance hierarchy placement is invalid";
    case InvalidStyleOverride: return "component style override is invalid";
    case TopologyChanged:
        return "component update changes stable hierarchy or animation topology; detach or recreate linked instances "
               "first";
    case InvalidDefinition:
    case Fragment: return error.message;
    }
    broken_invariant("every component error has a text");
}

std::unexpected<ComponentError> component_failure(ComponentError::Kind kind, Uuid id) {
    return fail(ComponentError{kind, id});
}

} // namespace corvane::document
