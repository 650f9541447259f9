#include "corvane_editor/previews/builtin_template_previews.hpp"

#include "corvane_templates/builtins.hpp"
#include "corvane_templates/instantiation.hpp"

namespace corvane::editor {

std::optional<TemplatePreviewSource> builtin_template_preview(std::string_view slug) {
    const templates::TemplatePackage* package = templates::find_builtin_template(slug);
    if (!package) return std::nullopt;
    IdSource ids;
    auto made = templates::instantiate_template(*package, {}, ids);
    if (!made) return std::nullopt;
    return TemplatePreviewSource{.project = std::move(made->project),
                                 .start_seconds = package->preview.start_seconds,
                                 .duration_seconds = package->preview.duration_seconds,
                                 .poster_time_seconds = package->preview.poster_time_seconds};
}

} // namespace corvane::editor
