#include "corvane/window/window_state.hpp"

#include "corvane/app/document_flows.hpp"
#include "corvane/app/unsaved_changes.hpp"
#include "corvane/dialogs/native_dialogs.hpp"
#include "corvane/dialogs/untitled_document.hpp"
#include "corvane/frame/frame_update.hpp"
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

} // namespace

std::string document_window_title(App& app) {
    std::string name(untitled_document.in(app.editor.settings.language));
    if (const auto& path = app.editor.file.document_path) {
        const std::string file_name = path->filename().string();
        // A name that is not UTF-8 is still this document's, and shown so, with each bad byte replaced.
        if (!file_name.empty() && file_name != "." && file_name != "..") name = utf8::repaired(file_name);
    }
    const char* dirty = document_has_unsaved_changes(app.editor) ? " *" : "";
    return fmt::format("{}{} - {}", name, dirty, product_name);
}

void settle_start_up_document(App& app) {
    // The autosave of an earlier run comes first, even before a file named on the command line: this run's own
    // autosave would replace it.
    if (!app.recovery_offered) {
        app.recovery_offered = true;
        run_document_flow(app, project_store::offer_recovery_snapshot);
    }
    if (!app.start_path) return;
    const std::filesystem::path path = std::move(*app.start_path);
    app.start_path.reset();
    run_document_flow(
        app, [&](auto& store, const auto& context) { project_store::open_project_file(store, context, path); });
}

Result<> handle_resumed(App& app, window::EventLoop& loop) {
    if (app.window) return {};
    auto state = std::make_unique<WindowState>();
    state->window = std::make_unique<window::Window>(
        loop,
        window::WindowOptions{.title = document_window_title(app), .size = initial_size, .minimum_size = minimum_size});
    if (!state->window->created())
        return fail(std::string("create Lumenfold window: the window system could not make the window"));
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
    // The 3D parts of tiles are drawn on a device of their own, so that the hub's first 3D tile does not hold the
    // window still while a software device compiles the 3D pipelines.
    auto viewport = renderer_gpu::create_viewport_renderer(
        state->device, {.three_d_worker = gpu::DeviceOptions{.label = "corvane.3d.worker_device"}});
    if (!viewport) return gpu_failure(renderer::format_render_error(viewport.error()));
    state->viewport_renderer.emplace(std::move(*viewport));

    app.window = std::move(state);
    app.window->window->set_painter_behind_dialogs(
        [&app](bool picture_lost) { draw_behind_dialog(app, picture_lost); });
    settle_start_up_document(app);
    app.window->window->request_redraw();
    return {};
}

} // namespace corvane::shell
