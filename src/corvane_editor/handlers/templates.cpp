#include "corvane_editor/handlers/templates.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_editor/canvas/canvas_interaction.hpp"
#include "corvane_editor/handlers/edit_target.hpp"
#include "corvane_editor/handlers/project_intents.hpp"
#include "corvane_templates/builtins.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace corvane::editor {

using namespace document;

namespace {

constexpr std::string_view notice_kind = "template";

void report(EditContext& edit, std::string_view state, std::string message) {
    edit.notice(notice_kind, state, std::move(message));
}

templates::TemplateReplacementValue replacement_value(const std::variant<Color, std::string>& value) {
    return std::visit(Overloaded{
                          [](const Color& color) -> templates::TemplateReplacementValue { return color; },
                          [](const std::string& text) -> templates::TemplateReplacementValue { return text; },
                      },
                      value);
}

} // namespace

Result<std::vector<templates::TemplateReplacement>, std::string>
resolve_template_replacements(const templates::TemplatePackage& package,
                              std::span<const intent::TemplateReplacement> replacements) {
    std::vector<templates::TemplateReplacement> resolved;
    for (const intent::TemplateReplacement& replacement : replacements) {
        const auto slot = std::ranges::find(package.slots, replacement.slot,
                                            [](const templates::TemplateSlot& slot) { return slot.id.text; });
        if (slot == package.slots.end()) return fail(replacement.slot);
        resolved.push_back({slot->id, replacement_value(replacement.value)});
    }
    return resolved;
}

void add_template_project(EditContext& edit, std::string_view slug,
                          std::span<const intent::TemplateReplacement> replacements) {
    finish_canvas_gesture(edit);
    const templates::TemplatePackage* package = templates::find_builtin_template(slug);
    if (!package) return report(edit, notice_error, "Template is no longer available");
    auto resolved = resolve_template_replacements(*package, replacements);
    if (!resolved) return report(edit, notice_error, fmt::format("Unknown template field “{}”", resolved.error()));
    auto made = templates::instantiate_template(*package, *resolved, edit.app.environment.ids);
    if (!made) return report(edit, notice_error, templates::describe(made.error()));

    Project project = std::move(made->project);
    const Scene& scene = edit.projected_scene();
    const Position corner = new_project_corner(scene);
    project.frame = {corner, {corner.x + project.frame.width(), corner.y + project.frame.height()}};
    const ProjectID id = edit.new_id<ProjectID>();
    const std::size_t index = scene.projects.size();
    edit.record_separate(InsertProject{std::move(project), id, index, std::nullopt});
    select_only(edit.app, id);
    frame_project_in_view(edit.app, id);
    report(edit, notice_success, fmt::format("Created {} as an editable project", package->name));
}

void handle(const intent::InstantiateTemplate& intent, EditContext& edit) {
    add_template_project(edit, intent.template_id, {});
}

void handle(const intent::InstantiateTemplateWithReplacements& intent, EditContext& edit) {
    add_template_project(edit, intent.template_id, intent.replacements);
}

} // namespace corvane::editor
