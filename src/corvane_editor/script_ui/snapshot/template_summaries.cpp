#include "corvane_editor/script_ui/snapshot/template_summaries.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_templates/builtins.hpp"
#include "corvane_templates/slot_values.hpp"

namespace corvane::editor::snapshot {

namespace {

TemplateSlotValue summarize_slot(const templates::TemplateSlotValue& slot) {
    return {.id = slot.slot.text,
            .name = slot.name,
            .value =
                std::visit(Overloaded{
                               [](const templates::TextSlotValue& text) -> decltype(TemplateSlotValue::value) {
                                   return TemplateTextValue{text.text, text.max_characters};
                               },
                               [](const templates::MediaSlotValue& media) -> decltype(TemplateSlotValue::value) {
                                   return TemplateMediaValue{media.format, media.intrinsic_size, media.display_size};
                               },
                               [](const templates::ColorSlotValue& color) -> decltype(TemplateSlotValue::value) {
                                   return TemplateColorValue{color.colors};
                               },
                           },
                           slot.value)};
}

} // namespace

TemplateSummary summarize_template(const templates::TemplatePackage& package) {
    TemplateSummary summary{
        .slug = package.slug,
        .name = package.name,
        .description = package.description,
        .category = package.category,
        .aspect_ratio = package.aspect_ratio,
        .duration_seconds = package.duration_seconds,
        .tags = package.tags,
        .preview = {.start_seconds = package.preview.start_seconds,
                    .duration_seconds = package.preview.duration_seconds,
                    .poster_time_seconds = package.preview.poster_time_seconds,
                    .frames_per_second = package.preview.fps,
                    .looping = package.preview.looping},
        .slots = {},
    };
    if (!templates::validate_template_package(package)) return summary;
    if (auto values = templates::resolve_template_slot_values(package))
        for (const templates::TemplateSlotValue& value : *values) summary.slots.push_back(summarize_slot(value));
    return summary;
}

std::span<const TemplateSummary> builtin_template_summaries() {
    static const std::vector<TemplateSummary> summaries = [] {
        std::vector<TemplateSummary> list;
        for (const templates::TemplatePackage& package : templates::builtin_templates())
            list.push_back(summarize_template(package));
        return list;
    }();
    return summaries;
}

} // namespace corvane::editor::snapshot
