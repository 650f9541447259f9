#pragma once

#include "corvane_templates/template_package.hpp"

#include <string>
#include <variant>
#include <vector>

namespace corvane::templates {

struct TextSlotValue {
    std::string text;
    std::uint32_t max_characters = 0;
    bool operator==(const TextSlotValue&) const = default;
};

struct MediaSlotValue {
    document::Size intrinsic_size;
    document::Size display_size;
    document::ImageFormat format = document::ImageFormat::Png;
    bool operator==(const MediaSlotValue&) const = default;
};

/// One colour per target, in target order.
struct ColorSlotValue {
    std::vector<document::Color> colors;
    bool operator==(const ColorSlotValue&) const = default;
};

/// What a slot holds in the template now, before the user fills it.
struct TemplateSlotValue {
    SlotId slot;
    std::string name;
    std::variant<TextSlotValue, MediaSlotValue, ColorSlotValue> value;
    bool operator==(const TemplateSlotValue&) const = default;
};

/// Every slot's value in slot order, or `MissingTarget` for the first slot whose target is gone or of another kind.
/// Meant for packages that pass `validate_template_package`.
Result<std::vector<TemplateSlotValue>, TemplateError> resolve_template_slot_values(const TemplatePackage& package);

} // namespace corvane::templates
