#include "corvane/frame/platform_effects.hpp"

#include "corvane/dialogs/shell_platform.hpp"
#include "corvane/frame/document_effects.hpp"
#include "corvane/frame/export_effects.hpp"
#include "corvane/frame/font_effects.hpp"
#include "corvane/frame/import_effects.hpp"
#include "corvane/window/window_state.hpp"
#include "corvane_base/overloaded.hpp"
#include "corvane_editor/operations/paste.hpp"
#include "corvane_motion_presets/library_file.hpp"

#include <cstdio>

namespace corvane::shell {
namespace {

void report(std::string_view prefix, std::string_view error) {
    std::fputs(fmt::format("{}{}\n", prefix, error).c_str(), stderr);
}

void perform(App& app, const editor::effect::CopyText& effect) {
    ShellPlatform* platform = shell_platform(app);
    if (!platform) return report("clipboard write failed: ", "there is no window");
    if (auto written = platform->write_clipboard_text(effect.text); !written)
        report("clipboard write failed: ", written.error());
}

void perform(App& app, const editor::effect::PasteFromPasteboard&) {
    ShellPlatform* platform = shell_platform(app);
    if (!platform) return report("clipboard read failed: ", "there is no window");
    auto text = platform->read_clipboard_text();
    if (!text) return report("clipboard read failed: ", text.error());
    editor::paste_animation_clips(app.editor, *text);
}

void perform(App& app, const editor::effect::StartWindowDrag&) {
    if (!app.window) return;
    if (auto dragged = app.window->window->start_drag(); !dragged) report("window drag failed: ", dragged.error());
}

/// The user's preset library, written whole or not at all; nothing is shown either way.
void perform(App& app, const editor::effect::SaveMotionPresetLibrary& effect) {
    if (auto saved = motion_presets::save_preset_library_file(motion_presets_path(app.folders), effect.library); !saved)
        report("motion preset library save failed: ", motion_presets::describe(saved.error()));
}

} // namespace

void perform_platform_effect(App& app, const editor::PlatformEffect& effect) {
    match(
        effect, [&](const editor::effect::CopyText& kind) { perform(app, kind); },
        [&](const editor::effect::PasteFromPasteboard& kind) { perform(app, kind); },
        [&](const editor::effect::StartWindowDrag& kind) { perform(app, kind); },
        [&](const editor::effect::OpenDocumentDialog& kind) { perform(app, kind); },
        [&](const editor::effect::OpenDocumentPath& kind) { perform(app, kind); },
        [&](const editor::effect::NewDocument& kind) { perform(app, kind); },
        [&](const editor::effect::NewDocumentFromTemplate& kind) { perform(app, kind); },
        [&](const editor::effect::SaveDocument& kind) { perform(app, kind); },
        [&](const editor::effect::SaveDocumentAs& kind) { perform(app, kind); },
        [&](const editor::effect::ExportReviewPackage& kind) { perform(app, kind); },
        [&](const editor::effect::ImportMaterialTexture& kind) { perform(app, kind); },
        [&](const editor::effect::ImportEnvironment& kind) { perform(app, kind); },
        [&](const editor::effect::ImportMedia& kind) { perform(app, kind); },
        [&](const editor::effect::ReplaceMedia& kind) { perform(app, kind); },
        [&](const editor::effect::ReplaceImage& kind) { perform(app, kind); },
        [&](const editor::effect::ImportFont& kind) { perform(app, kind); },
        [&](const editor::effect::FetchFontCatalog& kind) { perform(app, kind); },
        [&](const editor::effect::DownloadWebFont& kind) { perform(app, kind); },
        [&](const editor::effect::StartExport& kind) { perform(app, kind); },
        [&](const editor::effect::CancelExport& kind) { perform(app, kind); },
        [&](const editor::effect::SaveMotionPresetLibrary& kind) { perform(app, kind); },
        [&](const editor::effect::ImportImage& kind) { perform(app, kind); },
        [&](const editor::effect::ImportSvg& kind) { perform(app, kind); },
        [&](const editor::effect::ImportFigmaBundle& kind) { perform(app, kind); },
        [&](const editor::effect::ImportModel3d& kind) { perform(app, kind); });
}

} // namespace corvane::shell
