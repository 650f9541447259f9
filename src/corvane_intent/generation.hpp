#pragma once

#include "corvane_document/types/values.hpp"
#include "corvane_intent/intent_type.hpp"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace corvane::intent {

/// The user's text or colour for one slot of a template.
struct TemplateReplacement {
    std::string slot;
    std::variant<document::Color, std::string> value;
};

struct InstantiateTemplate {
    static constexpr IntentType type{"instantiate_template", ModeGate::Edit};
    std::string template_id;
};

struct InstantiateTemplateWithReplacements {
    static constexpr IntentType type{"instantiate_template_with_replacements", ModeGate::Edit};
    std::string template_id;
    std::vector<TemplateReplacement> replacements;
};

struct GenerateProject {
    static constexpr IntentType type{"generate_project", ModeGate::Edit};
    std::string prompt;
    std::string name;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    double duration_seconds = 0;
    double frames_per_second = 0;
    std::uint64_t seed = 0;
};

/// Intents that add a finished project: from a template or from the generator.
using GenerationIntent = std::variant<InstantiateTemplate, InstantiateTemplateWithReplacements, GenerateProject>;

} // namespace corvane::intent
