#include "corvane_templates/slot_values.hpp"

#include "corvane_base/overloaded.hpp"

namespace corvane::templates {

using namespace document;

namespace {

using SlotValue = decltype(TemplateSlotValue::value);

std::optional<Color> read_color(const Project& project, const TemplateColorTarget& target) {
    if (std::holds_alternative<BackgroundTarget>(target)) return project.background_color;
    const Entity* entity = project.entities.find(*target_entity(target));
    if (!entity) return std::nullopt;
    return std::visit(Overloaded{
                          [](const BackgroundTarget&) -> std::optional<Color> { return std::nullopt; },
                          [&](const ShapeFillTarget&) -> std::optional<Color> {
                              if (!entity->shape() || !entity->shape()->fill) return std::nullopt;
                              return entity->shape()->fill->color;
                          },
                          [&](const ShapeStrokeTarget&) -> std::optional<Color> {
                              if (!entity->shape() || !entity->shape()->stroke) return std::nullopt;
                              return entity->shape()->stroke->color;
                          },
                          [&](const TextFillTarget&) -> std::optional<Color> {
                              if (!entity->text()) return std::nullopt;
                              return entity->text()->style.fill;
                          },
                      },
                      target);
}

std::optional<SlotValue> read_value(const Project& project, const TemplateSlotKind& kind) {
    return std::visit(Overloaded{
                          [&](const TextSlot& slot) -> std::optional<SlotValue> {
                              const Entity* entity = project.entities.find(slot.target);
                              if (!entity || !entity->text()) return std::nullopt;
                              return TextSlotValue{entity->text()->content, slot.max_characters};
                          },
                          [&](const MediaSlot& slot) -> std::optional<SlotValue> {
                              const Entity* entity = project.entities.find(slot.target);
                              if (!entity || !entity->image()) return std::nullopt;
                              const ImageEntity& image = *entity->image();
                              return MediaSlotValue{image.intrinsic_size, image.display_size, image.format};
                          },
                          [&](const ColorSlot& slot) -> std::optional<SlotValue> {
                              ColorSlotValue value;
                              for (const TemplateColorTarget& target : slot.targets) {
                                  auto color = read_color(project, target);
                                  if (!color) return std::nullopt;
                                  value.colors.push_back(*color);
                              }
                              return value;
                          },
                      },
                      kind);
}

} // namespace

Result<std::vector<TemplateSlotValue>, TemplateError> resolve_template_slot_values(const TemplatePackage& package) {
    std::vector<TemplateSlotValue> values;
    for (const TemplateSlot& slot : package.slots) {
        auto value = read_value(package.project, slot.kind);
        if (!value) return std::unexpected(slot_error(TemplateError::Kind::MissingTarget, slot.id));
        values.push_back({slot.id, slot.name, std::move(*value)});
    }
    return values;
}

} // namespace corvane::templates
