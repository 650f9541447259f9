#include "corvane_templates/builtins.hpp"

#include "corvane_base/invariant.hpp"
#include "corvane_templates/builtin_catalogue.hpp"

#include <algorithm>
#include <iostream>

namespace corvane::templates {

namespace builtin {

namespace {

constexpr double poster_share = 0.45;
constexpr double preview_fps = 30;

} // namespace

ProjectBuilder start_project(const CatalogueEntry& entry, std::string project_name, IdSource& ids) {
    ProjectBuilder builder(std::move(project_name), entry.canvas, ids);
    builder.duration(entry.duration_seconds);
    return builder;
}

TemplatePackage finish_package(const CatalogueEntry& entry, const ProjectBuilder& builder,
                               std::vector<TemplateSlot> slots) {
    TemplatePackage package{
        .slug = std::string(entry.slug),
        .name = std::string(entry.name),
        .description = std::string(entry.description),
        .category = entry.category,
        .tags = {},
        .aspect_ratio = entry.aspect_ratio,
        .duration_seconds = entry.duration_seconds,
        .preview = {.start_seconds = 0,
                    .duration_seconds = entry.duration_seconds,
                    .poster_time_seconds = poster_share * entry.duration_seconds,
                    .fps = preview_fps,
                    .looping = true},
        .project = builder.project(),
        .slots = std::move(slots),
    };
    for (std::string_view tag : entry.tags)
        if (!tag.empty()) package.tags.emplace_back(tag);
    if (auto valid = validate_template_package(package); !valid) {
        std::cerr << valid.error() << '\n';
        broken_invariant("built-in template definitions must remain valid");
    }
    return package;
}

TemplateSlot text_slot(std::string_view id, std::string_view name, document::EntityID target,
                       std::uint32_t max_characters) {
    return {.id = {std::string(id)}, .name = std::string(name), .kind = TextSlot{target, max_characters}};
}

TemplateSlot media_slot(std::string_view id, std::string_view name, document::EntityID target) {
    return {.id = {std::string(id)}, .name = std::string(name), .kind = MediaSlot{target}};
}

TemplateSlot color_slot(std::string_view id, std::string_view name, std::vector<TemplateColorTarget> targets) {
    return {.id = {std::string(id)}, .name = std::string(name), .kind = ColorSlot{std::move(targets)}};
}

} // namespace builtin

std::vector<TemplatePackage> build_builtin_templates() {
    using namespace builtin;
    IdSource ids;
    std::vector<TemplatePackage> list;
    for (auto* build : {logo_pop, logo_orbit, bold_title, kinetic_caption, square_announcement, story_promo,
                        ui_like_button, ui_notification, product_spotlight, product_feature_card, lower_third_clean,
                        lower_third_accent, testimonial_card, loader_dots, loader_ring})
        list.push_back(build(ids));
    return list;
}

std::span<const TemplatePackage> builtin_templates() {
    // A function-local static is built once even when two threads race to it.
    static const std::vector<TemplatePackage> list = build_builtin_templates();
    return list;
}

const TemplatePackage* find_builtin_template(std::string_view slug) {
    const auto list = builtin_templates();
    const auto found = std::ranges::find(list, slug, &TemplatePackage::slug);
    return found == list.end() ? nullptr : &*found;
}

} // namespace corvane::templates
