#include "corvane_templates/template_package.hpp"

#include "corvane_base/overloaded.hpp"

#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <ostream>
#include <unordered_set>

namespace corvane::templates {

using namespace document;

namespace {

using Kind = TemplateError::Kind;

constexpr std::string_view incomplete_metadata = "metadata, duration, and hierarchy must be complete";
constexpr std::string_view preview_outside_timeline = "preview timing must fit inside the template timeline";
constexpr std::string_view duration_mismatch = "metadata duration must match the project timeline";
constexpr std::string_view slot_ids_not_unique = "slot IDs must be non-empty and unique";
constexpr std::string_view text_slot_incomplete = "text slots must target text and allow content";
constexpr std::string_view media_slot_not_image = "media slots must target image entities";
constexpr std::string_view color_slot_without_targets = "color slots must have at least one target";
constexpr std::string_view color_target_incompatible = "color slot target is missing or incompatible";

constexpr std::string_view kind_names[] = {"Fragment",         "InvalidPackage", "UnknownSlot", "DuplicateReplacement",
                                           "SlotTypeMismatch", "MissingTarget",  "TextTooLong", "InvalidMedia",
                                           "InvalidColor"};

bool has_complete_metadata(const TemplatePackage& package) {
    return !package.slug.empty() && !package.name.empty() && std::isfinite(package.duration_seconds) &&
           package.duration_seconds > 0 && !package.project.hierarchy.empty();
}

// Every comparison is false for NaN, so each bound is written to fail on it.
bool preview_fits(const TemplatePreview& preview, double duration) {
    const double start = preview.start_seconds, length = preview.duration_seconds;
    const double poster = preview.poster_time_seconds, fps = preview.fps;
    return std::isfinite(start) && std::isfinite(length) && std::isfinite(poster) && poster >= start && fps > 0 &&
           length > 0 && start >= 0 && std::isfinite(fps) && poster <= start + length && start + length <= duration;
}

bool color_target_holds(const Project& project, const TemplateColorTarget& target) {
    return std::visit(Overloaded{
                          [](const BackgroundTarget&) { return true; },
                          [&](const ShapeFillTarget& fill) {
                              const Entity* entity = project.entities.find(fill.entity);
                              return entity && entity->shape() && entity->shape()->fill.has_value();
                          },
                          [&](const ShapeStrokeTarget& stroke) {
                              const Entity* entity = project.entities.find(stroke.entity);
                              return entity && entity->shape() && entity->shape()->stroke.has_value();
                          },
                          [&](const TextFillTarget& text) {
                              const Entity* entity = project.entities.find(text.entity);
                              return entity && entity->text();
                          },
                      },
                      target);
}

std::optional<std::string_view> slot_problem(const Project& project, const TemplateSlotKind& kind) {
    return std::visit(Overloaded{
                          [&](const TextSlot& text) -> std::optional<std::string_view> {
                              const Entity* entity = project.entities.find(text.target);
                              if (text.max_characters == 0 || !entity || !entity->text()) return text_slot_incomplete;
                              return std::nullopt;
                          },
                          [&](const MediaSlot& media) -> std::optional<std::string_view> {
                              const Entity* entity = project.entities.find(media.target);
                              if (!entity || !entity->image()) return media_slot_not_image;
                              return std::nullopt;
                          },
                          [&](const ColorSlot& color) -> std::optional<std::string_view> {
                              if (color.targets.empty()) return color_slot_without_targets;
                              for (const TemplateColorTarget& target : color.targets)
                                  if (!color_target_holds(project, target)) return color_target_incompatible;
                              return std::nullopt;
                          },
                      },
                      kind);
}

} // namespace

std::ostream& operator<<(std::ostream& out, const SlotId& id) { return out << "SlotId(\"" << id.text << "\")"; }

std::string describe(const TemplateError& error) {
    const std::string& slot = error.slot.text;
    switch (error.kind) {
    case Kind::Fragment: return "template fragment failed: " + document::describe(error.fragment);
    case Kind::InvalidPackage: return fmt::format("invalid template package: {}", error.reason);
    case Kind::UnknownSlot: return "template has no slot named " + slot;
    case Kind::DuplicateReplacement: return fmt::format("slot {} has more than one replacement", slot);
    case Kind::SlotTypeMismatch: return "replacement type does not match slot " + slot;
    case Kind::MissingTarget: return fmt::format("slot {} has no live target", slot);
    case Kind::TextTooLong: return fmt::format("slot {} accepts at most {} characters", slot, error.maximum);
    case Kind::InvalidMedia: return fmt::format("slot {} received invalid media", slot);
    case Kind::InvalidColor: return fmt::format("slot {} received an invalid color", slot);
    }
    std::unreachable();
}

std::ostream& operator<<(std::ostream& out, const TemplateError& error) {
    out << kind_names[static_cast<std::size_t>(error.kind)];
    switch (error.kind) {
    case Kind::Fragment: return out << "(" << document::describe(error.fragment) << ")";
    case Kind::InvalidPackage: return out << "(\"" << error.reason << "\")";
    case Kind::TextTooLong: return out << " { slot: " << error.slot << ", maximum: " << error.maximum << " }";
    default: return out << "(" << error.slot << ")";
    }
}

TemplateError invalid_package(std::string_view reason) { return {.kind = Kind::InvalidPackage, .reason = reason}; }

TemplateError slot_error(TemplateError::Kind kind, const SlotId& slot) { return {.kind = kind, .slot = slot}; }

Result<void, TemplateError> validate_template_package(const TemplatePackage& package) {
    if (!has_complete_metadata(package)) return std::unexpected(invalid_package(incomplete_metadata));
    if (!preview_fits(package.preview, package.duration_seconds))
        return std::unexpected(invalid_package(preview_outside_timeline));
    const double timeline = package.project.timeline->settings.duration_seconds;
    if (!(std::abs(timeline - package.duration_seconds) <= std::numeric_limits<double>::epsilon()))
        return std::unexpected(invalid_package(duration_mismatch));

    std::unordered_set<std::string_view> seen;
    for (const TemplateSlot& slot : package.slots) {
        if (slot.id.text.empty() || !seen.insert(slot.id.text).second)
            return std::unexpected(invalid_package(slot_ids_not_unique));
        if (auto problem = slot_problem(package.project, slot.kind)) return std::unexpected(invalid_package(*problem));
    }
    return {};
}

std::optional<EntityID> target_entity(const TemplateColorTarget& target) {
    return std::visit(Overloaded{
                          [](const BackgroundTarget&) -> std::optional<EntityID> { return std::nullopt; },
                          [](const auto& entity_target) -> std::optional<EntityID> { return entity_target.entity; },
                      },
                      target);
}

} // namespace corvane::templates
