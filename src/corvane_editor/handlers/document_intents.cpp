#include "corvane_editor/handlers/document_intents.hpp"

#include "corvane_editor/canvas/canvas_interaction.hpp"
#include "corvane_editor/dispatch/project_rework.hpp"
#include "corvane_editor/handlers/texture_slots.hpp"
#include "corvane_editor/references/references.hpp"
#include "corvane_intent/reference.hpp"

#include <algorithm>

namespace corvane::editor {
namespace {

using namespace document;

/// Hands control to the shell once whatever the canvas was doing is recorded.
void queue_after_gesture(EditContext& edit, PlatformEffect effect) {
    finish_canvas_gesture(edit);
    edit.queue(std::move(effect));
}

struct FontTarget {
    ProjectID project;
    std::optional<EntityID> text;
};

/// The project of the primary item, and the text entity that is that item.
std::optional<FontTarget> font_target(const EditorApplication& app) {
    const editor_core::SelectionItem primary = editor_core::primary_item(app.selection);
    const auto project_id = editor_core::project_of(primary);
    const Project* project = project_id ? app.scene().projects.find(*project_id) : nullptr;
    if (!project) return std::nullopt;
    FontTarget target{*project_id, std::nullopt};
    if (const auto* layer = std::get_if<editor_core::LayerItem>(&primary); layer && layer->node.entity()) {
        const Entity* entity = project->entities.find(*layer->node.entity());
        if (entity && entity->text()) target.text = *layer->node.entity();
    }
    return target;
}

} // namespace

void handle(const intent::OpenDocument&, EditContext& edit) { queue_after_gesture(edit, effect::OpenDocumentDialog{}); }

void handle(const intent::OpenRecentDocument& intent, EditContext& edit) {
    finish_canvas_gesture(edit);
    const auto& recent = edit.app.recent_documents;
    const auto entry = std::ranges::find(recent, intent.recent, &ProjectPreview::id);
    if (entry != recent.end()) edit.queue(effect::OpenDocumentPath{entry->path});
}

void handle(const intent::InstantiateShowcaseProject& intent, EditContext& edit) {
    const auto& showcase = edit.app.showcase_projects;
    if (std::ranges::find(showcase, intent.showcase, &ShowcaseProject::id) != showcase.end())
        edit.queue(effect::NewDocumentFromTemplate{intent.showcase});
}

void handle(const intent::SaveDocument&, EditContext& edit) {
    const auto& path = edit.app.file.document_path;
    queue_after_gesture(edit, path ? PlatformEffect(effect::SaveDocument{*path}) : effect::SaveDocumentAs{});
}

void handle(const intent::SaveDocumentAs&, EditContext& edit) { queue_after_gesture(edit, effect::SaveDocumentAs{}); }

void handle(const intent::ExportReviewPackage&, EditContext& edit) {
    queue_after_gesture(edit, effect::ExportReviewPackage{});
}

void handle(const intent::ImportImage&, EditContext& edit) { queue_after_gesture(edit, effect::ImportImage{}); }
void handle(const intent::ImportMesh3d&, EditContext& edit) { queue_after_gesture(edit, effect::ImportModel3d{}); }
void handle(const intent::ImportMedia&, EditContext& edit) { queue_after_gesture(edit, effect::ImportMedia{}); }
void handle(const intent::ImportFont&, EditContext& edit) { queue_after_gesture(edit, effect::ImportFont{}); }
void handle(const intent::ImportSvg&, EditContext& edit) { queue_after_gesture(edit, effect::ImportSvg{}); }
void handle(const intent::ImportFigmaBundle&, EditContext& edit) {
    queue_after_gesture(edit, effect::ImportFigmaBundle{});
}

void handle(const intent::ImportMaterialTexture3d& intent, EditContext& edit) {
    const auto project = parse_project_reference(intent.project);
    const auto entity = intent::parse_reference<EntityID>(intent.entity);
    // Whether the project and the entity exist is checked when the image arrives.
    if (!project || !entity || !material_texture_slot(intent.slot)) return;
    edit.queue(effect::ImportMaterialTexture{*project, *entity, intent.slot});
}

void handle(const intent::ClearMaterialTexture3d& intent, EditContext& edit) {
    const auto project = parse_project_reference(intent.project);
    const auto entity = intent::parse_reference<EntityID>(intent.entity);
    const auto slot = material_texture_slot(intent.slot);
    if (!project || !entity || !slot) return;
    const auto clear = [&](Project& copy) {
        Entity3d* state = copy.entities_3d.find(*entity);
        if (!state) return false;
        state->material.*slot = std::nullopt;
        return true;
    };
    rework_project(edit, *project, clear, EmptyStep::Record);
}

void handle(const intent::ImportEnvironment3d& intent, EditContext& edit) {
    if (const auto project = parse_project_reference(intent.project)) edit.queue(effect::ImportEnvironment{*project});
}

void handle(const intent::ClearEnvironment3d& intent, EditContext& edit) {
    const auto project = parse_project_reference(intent.project);
    if (!project) return;
    const auto clear = [](Project& copy) {
        copy.render_settings_3d.environment_texture = std::nullopt;
        return true;
    };
    rework_project(edit, *project, clear, EmptyStep::Record);
}

void handle(const intent::LoadFontCatalog&, EditContext& edit) {
    set_font_catalog_loading(edit.app);
    edit.queue(effect::FetchFontCatalog{});
}

void handle(const intent::DownloadFont& intent, EditContext& edit) {
    finish_canvas_gesture(edit);
    const auto target = font_target(edit.app);
    if (!target) {
        set_font_catalog_target_missing(edit.app);
        return;
    }
    edit.app.font_catalog.downloading_id = intent.id;
    edit.app.font_catalog.message.clear();
    edit.queue(effect::DownloadWebFont{intent.id, intent.family, intent.subset, intent.weight, intent.style,
                                       target->project, target->text});
}

} // namespace corvane::editor
