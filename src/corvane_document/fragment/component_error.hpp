#pragma once

#include "corvane_document/fragment/fragment_error.hpp"

namespace corvane::document {

struct ComponentError {
    enum class Kind : std::uint8_t {
        ProjectMissing,
        DefinitionMissing,
        DefinitionExists,
        DefinitionHasInstances,
        InstanceMissing,
        InstanceExists,
        InvalidDefinition,
        InvalidPlacement,
        InvalidStyleOverride,
        TopologyChanged,
        Fragment,
    };

    Kind kind = Kind::InvalidDefinition;
    Uuid id;             ///< The project, definition or instance that the kind speaks of.
    std::string message; ///< For `InvalidDefinition` and `Fragment`.

    bool operator==(const ComponentError&) const = default;
};

template <class T = void>
using ComponentResult = Result<T, ComponentError>;

std::string describe(const ComponentError& error);

std::unexpected<ComponentError> component_failure(ComponentError::Kind kind, Uuid id = {});

} // namespace corvane::document
