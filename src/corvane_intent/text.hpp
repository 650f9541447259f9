#pragma once

#include "corvane_document/types/text.hpp"
#include "corvane_document/types/values.hpp"
#include "corvane_intent/intent_type.hpp"

#include <cstdint>
#include <string>
#include <variant>

namespace corvane::intent {

struct SetTextContent {
    static constexpr IntentType type{"set_text_content", ModeGate::Edit};
    Reference project;
    Reference entity;
    std::string content;
};

struct SetTextTypography {
    static constexpr IntentType type{"set_text_typography", ModeGate::Edit};
    Reference project;
    Reference entity;
    float font_size = 0;
    float line_height = 0;
};

struct SetTextColor {
    static constexpr IntentType type{"set_text_color", ModeGate::Edit};
    Reference project;
    Reference entity;
    document::Color color{};
};

struct SetTextOpacity {
    static constexpr IntentType type{"set_text_opacity", ModeGate::Edit};
    Reference project;
    Reference entity;
    float opacity = 0;
};

struct SetTextBoxSize {
    static constexpr IntentType type{"set_text_box_size", ModeGate::Edit};
    Reference project;
    Reference entity;
    float width = 0;
    float height = 0;
};

struct SetTextFitContent {
    static constexpr IntentType type{"set_text_fit_content", ModeGate::Edit};
    Reference project;
    Reference entity;
    bool enabled = false;
};

struct SetTextStyleProperties {
    static constexpr IntentType type{"set_text_style_properties", ModeGate::Edit};
    Reference project;
    Reference entity;
    std::string font_family;
    std::uint16_t font_weight = 0;
    document::FontStyle font_style{};
    float font_size = 0;
    float line_height = 0;
    float letter_spacing = 0;
    document::TextAlignment alignment{};
    document::Color fill{};
    bool stroke_enabled = false;
    document::Color stroke{};
    float stroke_width = 0;
    float opacity = 0;
};

struct SetTextSizingMode {
    static constexpr IntentType type{"set_text_sizing_mode", ModeGate::Edit};
    Reference project;
    Reference entity;
    document::TextSizing sizing{};
};

/// Intents that edit a text entity.
using TextIntent = std::variant<SetTextContent, SetTextTypography, SetTextColor, SetTextOpacity, SetTextBoxSize,
                                SetTextFitContent, SetTextStyleProperties, SetTextSizingMode>;

} // namespace corvane::intent
