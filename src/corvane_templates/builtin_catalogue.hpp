#pragma once

#include "corvane_templates/project_builder.hpp"
#include "corvane_templates/template_package.hpp"

#include <array>
#include <string_view>
#include <vector>

// What every built-in template shares: its gallery entry, how its project starts, and how slots name their targets.
namespace corvane::templates::builtin {

struct CatalogueEntry {
    std::string_view slug;
    std::string_view name;
    TemplateCategory category;
    TemplateAspectRatio aspect_ratio;
    document::Size canvas;
    double duration_seconds;
    std::string_view description;
    std::array<std::string_view, 5> tags; ///< Empty words after the last tag.
};

/// The template's project, named `project_name`, with the entry's canvas and length.
ProjectBuilder start_project(const CatalogueEntry& entry, std::string project_name, IdSource& ids);
/// The package of the built project: the entry's metadata, a looping 30 fps preview of the whole length with its
/// poster at 0.45 of it, and the slots. Stops the program if the package fails its checks.
TemplatePackage finish_package(const CatalogueEntry& entry, const ProjectBuilder& builder,
                               std::vector<TemplateSlot> slots);

TemplateSlot text_slot(std::string_view id, std::string_view name, document::EntityID target,
                       std::uint32_t max_characters);
TemplateSlot media_slot(std::string_view id, std::string_view name, document::EntityID target);
TemplateSlot color_slot(std::string_view id, std::string_view name, std::vector<TemplateColorTarget> targets);

// One function a template, in gallery order.
TemplatePackage logo_pop(IdSource& ids);
TemplatePackage logo_orbit(IdSource& ids);
TemplatePackage bold_title(IdSource& ids);
TemplatePackage kinetic_caption(IdSource& ids);
TemplatePackage square_announcement(IdSource& ids);
TemplatePackage story_promo(IdSource& ids);
TemplatePackage ui_like_button(IdSource& ids);
TemplatePackage ui_notification(IdSource& ids);
TemplatePackage product_spotlight(IdSource& ids);
TemplatePackage product_feature_card(IdSource& ids);
TemplatePackage lower_third_clean(IdSource& ids);
TemplatePackage lower_third_accent(IdSource& ids);
TemplatePackage testimonial_card(IdSource& ids);
TemplatePackage loader_dots(IdSource& ids);
TemplatePackage loader_ring(IdSource& ids);

} // namespace corvane::templates::builtin
