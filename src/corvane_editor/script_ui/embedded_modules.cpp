#include "corvane_editor/script_ui/embedded_modules.hpp"

#include "corvane_base/embedded_files.hpp"

#include <array>
#include <vector>

namespace corvane::editor {

EmbeddedFiles embedded_scripts();

namespace {

struct ModuleFile {
    std::string_view name;
    std::string_view path;
};

// A package module is its folder's init.lua; the intent constructors are split by family behind `intent`, and the
// translations by language behind `ui.i18n`.
constexpr std::array module_files{
    ModuleFile{"toolbar.component_library", "toolbar/component_library.lua"},
    ModuleFile{"canvas", "canvas/init.lua"},
    ModuleFile{"intent", "intent.lua"},
    ModuleFile{"intent.application", "intent/application.lua"},
    ModuleFile{"intent.clip", "intent/clip.lua"},
    ModuleFile{"intent.component", "intent/component.lua"},
    ModuleFile{"intent.document", "intent/document.lua"},
    ModuleFile{"intent.effect", "intent/effect.lua"},
    ModuleFile{"intent.entity", "intent/entity.lua"},
    ModuleFile{"intent.flattening", "intent/flattening.lua"},
    ModuleFile{"intent.keyframe", "intent/keyframe.lua"},
    ModuleFile{"intent.layer", "intent/layer.lua"},
    ModuleFile{"intent.mask", "intent/mask.lua"},
    ModuleFile{"intent.mode", "intent/mode.lua"},
    ModuleFile{"intent.playback", "intent/playback.lua"},
    ModuleFile{"intent.preset", "intent/preset.lua"},
    ModuleFile{"intent.project", "intent/project.lua"},
    ModuleFile{"intent.property_animation", "intent/property_animation.lua"},
    ModuleFile{"intent.text", "intent/text.lua"},
    ModuleFile{"intent.three_d", "intent/three_d.lua"},
    ModuleFile{"toolbar", "toolbar/init.lua"},
    ModuleFile{"toolbar.actions", "toolbar/actions.lua"},
    ModuleFile{"toolbar.add_menu", "toolbar/add_menu.lua"},
    ModuleFile{"toolbar.autosave_notice", "toolbar/autosave_notice.lua"},
    ModuleFile{"toolbar.properties.entity", "toolbar/properties/entity.lua"},
    ModuleFile{"toolbar.properties.rows", "toolbar/properties/rows.lua"},
    ModuleFile{"toolbar.properties.shape", "toolbar/properties/shape.lua"},
    ModuleFile{"toolbar.properties.text", "toolbar/properties/text.lua"},
    ModuleFile{"toolbar.properties.three_d", "toolbar/properties/three_d.lua"},
    ModuleFile{"toolbar.timeline.bars", "toolbar/timeline/bars.lua"},
    ModuleFile{"toolbar.timeline.inspector", "toolbar/timeline/inspector.lua"},
    ModuleFile{"toolbar.timeline.labels", "toolbar/timeline/labels.lua"},
    ModuleFile{"toolbar.timeline.lanes", "toolbar/timeline/lanes.lua"},
    ModuleFile{"toolbar.timeline.model", "toolbar/timeline/model.lua"},
    ModuleFile{"toolbar.timeline.rows", "toolbar/timeline/rows.lua"},
    ModuleFile{"toolbar.timeline.selection", "toolbar/timeline/selection.lua"},
    ModuleFile{"toolbar.debug", "toolbar/debug.lua"},
    ModuleFile{"toolbar.export", "toolbar/export.lua"},
    ModuleFile{"toolbar.font_library", "toolbar/font_library.lua"},
    ModuleFile{"toolbar.generate_project", "toolbar/generate_project.lua"},
    ModuleFile{"toolbar.generation_report", "toolbar/generation_report.lua"},
    ModuleFile{"toolbar.hub", "toolbar/hub.lua"},
    ModuleFile{"toolbar.import_report", "toolbar/import_report.lua"},
    ModuleFile{"toolbar.menu", "toolbar/menu.lua"},
    ModuleFile{"toolbar.masks", "toolbar/masks.lua"},
    ModuleFile{"toolbar.names", "toolbar/names.lua"},
    ModuleFile{"toolbar.new_project", "toolbar/new_project.lua"},
    ModuleFile{"toolbar.primitives", "toolbar/primitives.lua"},
    ModuleFile{"toolbar.properties", "toolbar/properties.lua"},
    ModuleFile{"toolbar.report_panel", "toolbar/report_panel.lua"},
    ModuleFile{"toolbar.resources", "toolbar/resources.lua"},
    ModuleFile{"toolbar.row_parts", "toolbar/row_parts.lua"},
    ModuleFile{"toolbar.scene_lookup", "toolbar/scene_lookup.lua"},
    ModuleFile{"toolbar.presets", "toolbar/presets.lua"},
    ModuleFile{"toolbar.presets.catalog", "toolbar/presets/catalog.lua"},
    ModuleFile{"toolbar.status", "toolbar/status.lua"},
    ModuleFile{"toolbar.timeline", "toolbar/timeline.lua"},
    ModuleFile{"toolbar.templates", "toolbar/templates.lua"},
    ModuleFile{"toolbar.three_d", "toolbar/three_d.lua"},
    ModuleFile{"toolbar.tools", "toolbar/tools.lua"},
    ModuleFile{"ui", "ui/init.lua"},
    ModuleFile{"ui.icons", "ui/icons.lua"},
    ModuleFile{"ui.i18n", "ui/i18n.lua"},
    ModuleFile{"ui.i18n.es", "ui/i18n/es.lua"},
    ModuleFile{"ui.i18n.fr", "ui/i18n/fr.lua"},
    ModuleFile{"ui.i18n.de", "ui/i18n/de.lua"},
    ModuleFile{"ui.components", "ui/components.lua"},
    ModuleFile{"ui.theme", "ui/theme.lua"},
};

constexpr std::string_view main_path = "main.lua";

EmbeddedModule module_of(std::string_view name, std::string_view path) {
    const ByteSpan bytes = embedded_file(embedded_scripts(), path);
    return {
        .name = name,
        .chunk_name = "@embedded/" + std::string(path),
        .source = text_of(bytes),
    };
}

} // namespace

std::span<const EmbeddedModule> embedded_modules() {
    static const std::vector<EmbeddedModule> modules = [] {
        std::vector<EmbeddedModule> rows;
        for (const ModuleFile& file : module_files) rows.push_back(module_of(file.name, file.path));
        return rows;
    }();
    return modules;
}

EmbeddedModule embedded_main_chunk() { return module_of("main", main_path); }

} // namespace corvane::editor
