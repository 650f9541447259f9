#include "corvane_templates/instantiation.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_document/fragment/fragment_import.hpp"
#include "corvane_document/fragment/fragment_selection.hpp"
#include "corvane_document/project/picture_box.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace corvane::templates {

using namespace document;

namespace {

using Kind = TemplateError::Kind;

std::unexpected<TemplateError> fail_slot(Kind kind, const SlotId& slot) {
    return std::unexpected(slot_error(kind, slot));
}

const TemplateSlot* find_slot(const TemplatePackage& package, const SlotId& id) {
    const auto found = std::ranges::find(package.slots, id, &TemplateSlot::id);
    return found == package.slots.end() ? nullptr : &*found;
}

bool kinds_match(const TemplateSlotKind& slot, const TemplateReplacementValue& value) {
    return (std::holds_alternative<TextSlot>(slot) && std::holds_alternative<std::string>(value)) ||
           (std::holds_alternative<MediaSlot>(slot) && std::holds_alternative<MediaReplacement>(value)) ||
           (std::holds_alternative<ColorSlot>(slot) && std::holds_alternative<Color>(value));
}

bool is_positive(float value) { return std::isfinite(value) && value > 0; }

Result<void, TemplateError> check_replacement(const TemplatePackage& package, const TemplateReplacement& replacement) {
    const TemplateSlot* slot = find_slot(package, replacement.slot);
    if (!slot) return fail_slot(Kind::UnknownSlot, replacement.slot);
    if (!kinds_match(slot->kind, replacement.value)) return fail_slot(Kind::SlotTypeMismatch, replacement.slot);
    if (const auto* text = std::get_if<std::string>(&replacement.value)) {
        const std::uint32_t maximum = std::get<TextSlot>(slot->kind).max_characters;
        if (utf8::character_count(*text) > maximum)
            return std::unexpected(TemplateError{.kind = Kind::TextTooLong, .slot = slot->id, .maximum = maximum});
    } else if (const auto* media = std::get_if<MediaReplacement>(&replacement.value)) {
        if (media->bytes.size() == 0 || !is_positive(media->width) || !is_positive(media->height))
            return fail_slot(Kind::InvalidMedia, replacement.slot);
    } else if (!is_finite(std::get<Color>(replacement.value))) {
        return fail_slot(Kind::InvalidColor, replacement.slot);
    }
    return {};
}

Result<void, TemplateError> check_replacements(const TemplatePackage& package,
                                               std::span<const TemplateReplacement> replacements) {
    std::unordered_set<std::string_view> named;
    for (const TemplateReplacement& replacement : replacements) {
        if (!named.insert(replacement.slot.text).second) return fail_slot(Kind::DuplicateReplacement, replacement.slot);
        CORVANE_TRY(check_replacement(package, replacement));
    }
    return {};
}

// False when the target is missing or of another kind.
bool write_color(Project& project, const TemplateColorTarget& target, Color color) {
    if (std::holds_alternative<BackgroundTarget>(target)) {
        project.background_color = color;
        return true;
    }
    Entity* entity = project.entities.find(*target_entity(target));
    if (!entity) return false;
    return std::visit(Overloaded{
                          [](const BackgroundTarget&) { return false; },
                          [&](const ShapeFillTarget&) {
                              // A gradient keeps its stops; only the colour under it changes.
                              if (!entity->shape() || !entity->shape()->fill) return false;
                              entity->shape()->fill->color = color;
                              return true;
                          },
                          [&](const ShapeStrokeTarget&) {
                              if (!entity->shape() || !entity->shape()->stroke) return false;
                              entity->shape()->stroke->color = color;
                              return true;
                          },
                          [&](const TextFillTarget&) {
                              if (!entity->text()) return false;
                              entity->text()->style.fill = color;
                              return true;
                          },
                      },
                      target);
}

bool apply_replacement(Project& project, const TemplateSlot& slot, const TemplateReplacementValue& value) {
    return std::visit(Overloaded{
                          [&](const TextSlot& text) {
                              Entity* entity = project.entities.find(text.target);
                              if (!entity || !entity->text()) return false;
                              entity->text()->content = std::get<std::string>(value);
                              return true;
                          },
                          [&](const MediaSlot& media) {
                              Entity* entity = project.entities.find(media.target);
                              if (!entity || !entity->image()) return false;
                              const auto& picture = std::get<MediaReplacement>(value);
                              show_picture_in_box(project, media.target, picture.bytes, picture.format,
                                                  {picture.width, picture.height});
                              return true;
                          },
                          [&](const ColorSlot& color) {
                              return std::ranges::all_of(color.targets, [&](const TemplateColorTarget& target) {
                                  return write_color(project, target, std::get<Color>(value));
                              });
                          },
                      },
                      slot.kind);
}

std::vector<HierarchyNode> distinct_roots(const Project& project) {
    std::vector<HierarchyNode> roots;
    std::unordered_set<HierarchyNode> seen;
    for (const HierarchyNode& root : project.hierarchy)
        if (seen.insert(root).second) roots.push_back(root);
    return roots;
}

std::optional<EntityID> mapped(const FragmentImport& import, EntityID id) {
    const EntityID* copy = import.entities.find(id);
    return copy ? std::optional(*copy) : std::nullopt;
}

std::optional<TemplateSlotBinding> bind_slot(const TemplateSlotKind& kind, const FragmentImport& import) {
    return std::visit(
        Overloaded{
            [&](const TextSlot& text) -> std::optional<TemplateSlotBinding> {
                auto target = mapped(import, text.target);
                if (!target) return std::nullopt;
                return TextSlot{*target, text.max_characters};
            },
            [&](const MediaSlot& media) -> std::optional<TemplateSlotBinding> {
                auto target = mapped(import, media.target);
                if (!target) return std::nullopt;
                return MediaSlot{*target};
            },
            [&](const ColorSlot& color) -> std::optional<TemplateSlotBinding> {
                ColorSlot bound;
                for (TemplateColorTarget target : color.targets) {
                    if (auto entity = target_entity(target)) {
                        auto copy = mapped(import, *entity);
                        if (!copy) return std::nullopt;
                        std::visit(Overloaded{[](BackgroundTarget&) {}, [&](auto& named) { named.entity = *copy; }},
                                   target);
                    }
                    bound.targets.push_back(target);
                }
                return bound;
            },
        },
        kind);
}

} // namespace

Result<InstantiatedTemplate, TemplateError>
instantiate_template(const TemplatePackage& package, std::span<const TemplateReplacement> replacements, IdSource& ids) {
    CORVANE_TRY(validate_template_package(package));
    CORVANE_TRY(check_replacements(package, replacements));

    Project copy = package.project;
    for (const TemplateReplacement& replacement : replacements)
        if (!apply_replacement(copy, *find_slot(package, replacement.slot), replacement.value))
            return fail_slot(Kind::MissingTarget, replacement.slot);

    const auto as_template_error = [](FragmentError error) {
        return TemplateError{.kind = Kind::Fragment, .fragment = std::move(error)};
    };
    const std::vector<HierarchyNode> roots = distinct_roots(copy);
    auto fragment = fragment_from_roots(copy, roots);
    if (!fragment) return std::unexpected(as_template_error(std::move(fragment.error())));

    InstantiatedTemplate result{.project = new_project(package.name, copy.frame)};
    Project& project = result.project;
    project.background_color = copy.background_color;
    project.background_paint = copy.background_paint;
    project.clip_to_bounds = copy.clip_to_bounds;
    project.timeline.edit().settings = copy.timeline->settings;

    auto import = import_document_fragment(project, *fragment, {.parent = std::nullopt, .index = 0}, ids);
    if (!import) return std::unexpected(as_template_error(std::move(import.error())));

    for (const TemplateSlot& slot : package.slots) {
        auto binding = bind_slot(slot.kind, *import);
        if (!binding) return fail_slot(Kind::MissingTarget, slot.id);
        result.slots.insert(slot.id, std::move(*binding));
    }
    return result;
}

} // namespace corvane::templates
