#pragma once

#include "corvane_intent/intent_type.hpp"

#include <optional>
#include <string>
#include <variant>

namespace corvane::intent {

struct CreateComponentFromSelection {
    static constexpr IntentType type{"create_component_from_selection", ModeGate::Edit};
    std::string name;
};

struct InstantiateComponent {
    static constexpr IntentType type{"instantiate_component", ModeGate::Edit};
    Reference project;
    Reference component;
};

struct RenameComponentDefinition {
    static constexpr IntentType type{"rename_component_definition", ModeGate::Edit};
    Reference project;
    Reference component;
    std::string name;
};

struct DetachComponentInstance {
    static constexpr IntentType type{"detach_component_instance", ModeGate::Edit};
    Reference project;
    Reference instance;
};

struct SynchronizeComponentInstance {
    static constexpr IntentType type{"synchronize_component_instance", ModeGate::Edit};
    Reference project;
    Reference instance;
};

struct CaptureComponentStyleOverride {
    static constexpr IntentType type{"capture_component_style_override", ModeGate::Edit};
    Reference project;
    Reference instance;
    Reference entity;
};

/// Without an entity, every override of the instance is reset.
struct ResetComponentStyleOverride {
    static constexpr IntentType type{"reset_component_style_override", ModeGate::Edit};
    Reference project;
    Reference instance;
    std::optional<Reference> entity;
};

/// Intents on component definitions and their linked instances.
using ComponentIntent =
    std::variant<CreateComponentFromSelection, InstantiateComponent, RenameComponentDefinition, DetachComponentInstance,
                 SynchronizeComponentInstance, CaptureComponentStyleOverride, ResetComponentStyleOverride>;

} // namespace corvane::intent
