#pragma once

#include "corvane_base/ordered_map.hpp"
#include "corvane_document/types/document_fragment.hpp"

#include <optional>
#include <string>

namespace corvane::document {

struct ComponentDefinition {
    std::string name;
    DocumentFragment content;
    bool operator==(const ComponentDefinition&) const = default;
};

/// Replaces a value of the definition with `value`, or clears it when there is none.
template <class Value>
struct ComponentValueOverride {
    std::optional<Value> value;
    bool operator==(const ComponentValueOverride&) const = default;
};

/// The style that an instance keeps for one entity. An absent member follows the definition.
struct ComponentStyleOverride {
    std::optional<ComponentValueOverride<WireFill>> fill;
    std::optional<ComponentValueOverride<WireStroke>> stroke;
    std::optional<float> opacity;
    bool operator==(const ComponentStyleOverride&) const = default;
};

/// Keyed by the ids that the entities have in the definition, not by those of their copies.
using StyleOverrideMap = OrderedMap<EntityID, ComponentStyleOverride>;

/// A copy of a definition's content that stays linked to it.
struct ComponentInstance {
    ComponentID component;
    GroupID root_group; ///< Its children are exactly the copies of the definition's roots.
    FragmentImport mapping;
    StyleOverrideMap style_overrides;
    bool operator==(const ComponentInstance&) const = default;
};

using ComponentMap = OrderedMap<ComponentID, ComponentDefinition>;
using ComponentInstanceMap = OrderedMap<ComponentInstanceID, ComponentInstance>;

} // namespace corvane::document
