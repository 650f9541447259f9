#include "corvane/window/window_state.hpp"

#include "corvane/app/document_opening.hpp"
#include "corvane/app/recovery.hpp"
#include "corvane/app/unsaved_changes.hpp"
#include "corvane/dialogs/native_dialogs.hpp"
#include "corvane/program/command_line.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_window/dialogs.hpp"

#include <cstdio>

namespace corvane::shell {
namespace {

constexpr gpu::Extent initial_size{1600, 800};
constexpr gpu::Extent minimum_size{960, 600};

bool is_srgb(gpu::TextureFormat format) {
    return format == gpu::TextureFormat::Rgba8UnormSrgb || format == gpu::TextureFormat::Bgra8UnormSrgb;
}

gpu::Extent at_least_one(gpu::Extent size) { return {std::max(size.width, 1u), std::max(size.height, 1u)}; }

Result<> gpu_failure(std::string_view error) { return fail(fmt::format("initialize Lumenfold GPU: {}", error)); }

void open_start_up_project(App& app, std::filesystem::path path) {
    auto scene = read_document_file(path);
    if (!scene) {
        show_error_dialog(*app.window->window, could_not_open_project.in(app.editor.settings.language), scene.error());
        return;
    }
    install_opened_document(app, std::move(*scene), std::move(path));
}

void offer_recovery(App& app) {
    auto keys = list_recovery_snapshots(app.recovery_dir);
    if (!keys) {
        std::fputs(fmt::format("failed to inspect recovery snapshots: {}\n", keys.error()).c_str(), stderr);
        return;
    }
    if (std::ranges::find(*keys, recovery_key) == keys->end()) return;
    const editor_core::Language language = app.editor.settings.language;
    window::Window& window = *app.window->window;
    if (!window::ask_yes_or_no(window, restore_unsaved_work_title.in(language),
                               restore_unsaved_work_message.in(language))) {
        if (auto discarded = discard_recovery_snapshot(app.recovery_dir, recovery_key); !discarded) {
            std::fputs(fmt::format("failed to discard recovery snapshot: {}\n", discarded.error()).c_str(), stderr);
        } else {
            app.recovery_present = false;
        }
        return;
    }
    auto scene = load_recovery_snapshot(app.recovery_dir, recovery_key);
    if (!scene) {
        show_error_dialog(window, could_not_restore_autosave.in(language), scene.error());
        return;
    }
    renew_review_identity(app);
    restore_recovered_document(app.editor, std::move(*scene));
    app.recovery_present = true;
}

} // namespace

std::string document_window_title(App& app) {
    std::string name = "Untitled";
    if (const auto& path = app.editor.file.document_path) {
        const std::string file_name = path->filename().string();
        if (!file_name.empty() && file_name != "." && file_name != ".." && utf8::is_valid(file_name)) name = file_name;
    }
    const char* dirty = document_has_unsaved_changes(app.editor) ? " *" : "";
    return fmt::format("{}{} - {}", name, dirty, product_name);
}

void settle_start_up_document(App& app) {
    if (app.start_path) {
        std::filesystem::path path = std::move(*app.start_path);
        app.start_path.reset();
        open_start_up_project(app, std::move(path));
        return;
    }
    if (app.recovery_offered) return;
    app.recovery_offered = true;
    offer_recovery(app);
}

Result<> handle_resumed(App& app, window::EventLoop& loop) {
    if (app.window) return {};
    auto state = std::make_unique<WindowState>();
    state->window = std::make_unique<window::Window>(
        loop,
        window::WindowOptions{.title = document_window_title(app), .size = initial_size, .minimum_size = minimum_size});
    state->window->show();
    app.scale_factor = static_cast<float>(state->window->scale_factor());

    auto device = gpu::Device::create({.label = "lumenfold_device", .window = state->window->native()});
    if (!device) return gpu_failure(device.error());
    state->device = std::move(*device);
    state->surface_size = at_least_one(state->window->physical_size());
    auto surface = gpu::Surface::create(state->device, state->window->native(), state->surface_size);
    if (!surface) return gpu_failure(surface.error());
    state->surface = std::move(*surface);
    if (!is_srgb(state->surface.format())) return gpu_failure("\"surface has no supported sRGB format\"");

    auto ui_renderer = ui_gpu::UiRenderer::create(state->device, state->surface.format());
    if (!ui_renderer) return gpu_failure(ui_renderer.error().debug_text());
    state->ui_renderer.emplace(std::move(*ui_renderer));
    state->backdrop_blur = create_backdrop_blur(state->device, state->surface.format());
    auto viewport = renderer_gpu::create_viewport_renderer(state->device);
    if (!viewport) return gpu_failure(renderer::format_render_error(viewport.error()));
    state->viewport_renderer.emplace(std::move(*viewport));

    app.window = std::move(state);
    settle_start_up_document(app);
    app.window->window->request_redraw();
    return {};
}

} // namespace corvane::shell
