#pragma once

#include "corvane_document/types/hierarchy_node.hpp"
#include "corvane_document/types/ids.hpp"
#include "corvane_intent/intent_type.hpp"

#include <optional>
#include <string_view>

/// Across the script boundary a document object is named by its kind, a colon and its id.
namespace corvane::intent {

constexpr std::string_view reference_prefix(document::ProjectID) { return "project:"; }
constexpr std::string_view reference_prefix(document::MarkID) { return "mark:"; }
constexpr std::string_view reference_prefix(document::EntityID) { return "entity:"; }
constexpr std::string_view reference_prefix(document::EffectID) { return "effect:"; }
constexpr std::string_view reference_prefix(document::GroupID) { return "group:"; }
constexpr std::string_view reference_prefix(document::MaskID) { return "mask:"; }
constexpr std::string_view reference_prefix(document::ComponentInstanceID) { return "component_instance:"; }
constexpr std::string_view reference_prefix(document::ComponentID) { return "component:"; }
constexpr std::string_view reference_prefix(document::LightID) { return "light:"; }
constexpr std::string_view reference_prefix(document::MediaTrackID) { return "media_track:"; }
constexpr std::string_view reference_prefix(document::ClipID) { return "animation:"; }
constexpr std::string_view reference_prefix(document::CohortID) { return "preset_group:"; }
constexpr std::string_view reference_prefix(document::TrackID) { return "track:"; }
constexpr std::string_view reference_prefix(document::KeyframeID) { return "keyframe:"; }

template <class Tag>
Reference reference_string(Id<Tag> id) {
    return Reference(reference_prefix(id)) + id.to_string();
}

Reference reference_string(const document::HierarchyNode& node);

/// Sixteen lowercase hexadecimal digits.
std::string format_content_id(document::ContentID id);

/// Textures have no UUID: they are named by their content.
Reference texture_reference_string(document::ContentID texture);

/// The id in a reference of that id's kind: `parse_reference<EntityID>(text)`. The object need not exist.
template <class TypedId>
std::optional<TypedId> parse_reference(std::string_view text) {
    const std::string_view prefix = reference_prefix(TypedId{});
    if (!text.starts_with(prefix)) return std::nullopt;
    const auto id = TypedId::parse(text.substr(prefix.size()));
    return id ? std::optional(*id) : std::nullopt;
}

} // namespace corvane::intent
