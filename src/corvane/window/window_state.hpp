#pragma once

#include "corvane/app/app.hpp"
#include "corvane/dialogs/localized_text.hpp"
#include "corvane/window/backdrop_blur.hpp"
#include "corvane/window/window_picture.hpp"
#include "corvane_gpu/surface.hpp"
#include "corvane_renderer_gpu/viewport_renderer.hpp"
#include "corvane_ui_gpu/ui_renderer.hpp"
#include "corvane_window/window.hpp"

#include <set>

namespace corvane::shell {

/// Everything that needs the window, made on the first resume. Members end in reverse order, the window last.
struct WindowState {
    std::unique_ptr<window::Window> window;
    gpu::Device device;
    gpu::Surface surface;
    /// Physical pixels, each at least 1.
    gpu::Extent surface_size;
    std::optional<ui_gpu::UiRenderer> ui_renderer;
    std::optional<renderer_gpu::ViewportRenderer> viewport_renderer;
    BackdropBlur backdrop_blur;

    /// What the window's images hold, so that a frame draws only where it differs, and nothing when unchanged.
    WindowPictures pictures;
    /// Change whenever the tiles or the blurred backdrop are drawn anew, perhaps into the textures already shown.
    std::uint64_t tile_content = 0;
    std::uint64_t backdrop_content = 0;
    /// What the UI renderer last prepared for the window, so that the same frame is neither prepared nor planned
    /// again; none after a failure.
    std::optional<PreparedWindowFrame> prepared;
    /// The screen lost the picture, or the surface changed: present even an unchanged frame.
    bool must_present = true;
    /// Projects whose tiles could not be rendered for this content; reported once, and left out until it changes.
    std::set<std::pair<document::ProjectID, std::uint64_t>> failing_tiles;
    /// Frames rendered, and the part of them that reached the screen, for measurements.
    std::uint64_t frames_rendered = 0;
    std::uint64_t frames_presented = 0;
};

inline constexpr LocalizedText restore_unsaved_work_title{{
    "Restore unsaved work?",
    "¿Restaurar el trabajo no guardado?",
    "Restaurer le travail non enregistré ?",
    "Nicht gespeicherte Arbeit wiederherstellen?",
}};
inline constexpr LocalizedText restore_unsaved_work_message{{
    "Lumenfold found an autosaved document from an earlier session. Restore it now?",
    "Lumenfold encontró un documento guardado automáticamente de una sesión anterior. ¿Quieres restaurarlo ahora?",
    "Lumenfold a trouvé un document enregistré automatiquement lors d’une session précédente. Le restaurer "
    "maintenant ?",
    "Lumenfold hat ein automatisch gespeichertes Dokument aus einer früheren Sitzung gefunden. Jetzt "
    "wiederherstellen?",
}};
/// "Untitled - Lumenfold" in the interface's language, or the file's name (bad UTF-8 replaced), with " *" after it
/// while there are unsaved changes.
std::string document_window_title(App& app);

/// Makes the window, its GPU device and surface and the renderers, then offers the autosave of an earlier run and
/// opens the start-up document. Does nothing once the window exists. Fails with the message the program stops with.
Result<> handle_resumed(App& app, window::EventLoop& loop);

/// Offers an autosave of an earlier run, once per run, and then opens the start-up project.
void settle_start_up_document(App& app);

} // namespace corvane::shell
