#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/ordered_map.hpp"
#include "corvane_base/uuid.hpp"
#include "corvane_templates/template_package.hpp"

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace corvane::templates {

/// An encoded picture for a media slot.
struct MediaReplacement {
    SharedBytes bytes;
    float width = 0, height = 0; ///< The picture's own size in pixels.
    document::ImageFormat format = document::ImageFormat::Png;
    bool operator==(const MediaReplacement&) const = default;
};

using TemplateReplacementValue = std::variant<std::string, MediaReplacement, document::Color>;

/// What the user puts into one slot.
struct TemplateReplacement {
    SlotId slot;
    TemplateReplacementValue value;
    bool operator==(const TemplateReplacement&) const = default;
};

/// A slot's kind with its targets named by their ids in the new project.
using TemplateSlotBinding = TemplateSlotKind;

struct SlotIdHash {
    std::size_t operator()(const SlotId& id) const noexcept { return std::hash<std::string>{}(id.text); }
};

struct InstantiatedTemplate {
    document::Project project; ///< Every entity, group, clip, track and keyframe under a fresh id.
    OrderedMap<SlotId, TemplateSlotBinding, SlotIdHash> slots; ///< In the template's slot order.
};

/// A new, independent project from the template with the replacements written into their slots; the template is
/// left as it was. A picture shows at its own aspect inside its slot's box, centred. Every replacement is checked
/// before anything is changed, and the first one in list order that breaks a rule decides the error. A slot without a
/// replacement keeps the template's content.
Result<InstantiatedTemplate, TemplateError>
instantiate_template(const TemplatePackage& package, std::span<const TemplateReplacement> replacements, IdSource& ids);

} // namespace corvane::templates
