#include "corvane/frame/platform_effects.hpp"

#include "corvane/dialogs/shell_platform.hpp"
#include "corvane/frame/document_effects.hpp"
#include "corvane/frame/export_effects.hpp"
#include "corvane/frame/font_effects.hpp"
#include "corvane/frame/import_effects.hpp"
#include "corvane/window/window_state.hpp"
#include "corvane_base/atomic_write.hpp"
#include "corvane_base/overloaded.hpp"
#include "corvane_editor/operations/paste.hpp"
#include "corvane_motion_presets/preset_library.hpp"
#include "corvane_motion_presets/preset_validation.hpp"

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
    constexpr std::string_view prefix = "motion preset library save failed: ";
    const std::filesystem::path path = motion_presets_path(app.folders);
    if (auto valid = motion_presets::validate_preset_library(effect.library); !valid)
        return report(prefix, motion_presets::describe(valid.error()));
    auto text = motion_presets::write_preset_library_json(effect.library);
    if (!text) return report(prefix, json::describe(text.error()));
    std::error_code error;
    std::filesystem::create_directories(containing_folder(path), error);
    if (error) return report(prefix, error.message());
    auto written =
        write_file_atomically(path, bytes_of(*text), {.temporary_prefix = ".lumenfold-presets-", .mode = 0666});
    if (!written) report(prefix, written.error().cause.message());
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
