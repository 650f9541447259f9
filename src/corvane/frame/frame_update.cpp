#include "corvane/frame/frame_update.hpp"

#include "corvane/accessibility/accessibility_update.hpp"
#include "corvane/app/document_flows.hpp"
#include "corvane/app/showcase_loading.hpp"
#include "corvane/app/unsaved_changes.hpp"
#include "corvane/events/input_queue.hpp"
#include "corvane/frame/autosave.hpp"
#include "corvane/frame/export_effects.hpp"
#include "corvane/frame/font_results.hpp"
#include "corvane/frame/platform_effects.hpp"
#include "corvane/program/command_line.hpp"
#include "corvane/window/frame_rendering.hpp"
#include "corvane/window/window_state.hpp"

#include <cmath>
#include <cstdio>

namespace corvane::shell {
namespace {

/// How soon a running export, and a web-font job or the showcase loading, are asked again for news.
constexpr std::chrono::milliseconds export_poll_interval{16};
constexpr std::chrono::milliseconds font_poll_interval{50};

void report(std::string_view prefix, std::string_view error) {
    std::fputs(fmt::format("{}{}\n", prefix, error).c_str(), stderr);
}

window::Cursor window_cursor(CursorCode code) {
    switch (code) {
    case CursorCode::Default: return window::Cursor::Arrow;
    case CursorCode::ResizeHorizontal: return window::Cursor::ResizeHorizontal;
    case CursorCode::ResizeVertical: return window::Cursor::ResizeVertical;
    case CursorCode::ResizeNwse: return window::Cursor::ResizeNwse;
    case CursorCode::ResizeNesw: return window::Cursor::ResizeNesw;
    case CursorCode::Crosshair: return window::Cursor::Crosshair;
    }
    return window::Cursor::Arrow;
}

void follow_input_method(App& app, const EditorFrameOutput& output) {
    window::Window& window = *app.window->window;
    const bool wanted = output.ime_area.has_value();
    if (wanted != app.ime_allowed) {
        window.set_ime_allowed(wanted);
        app.ime_allowed = wanted;
        if (!wanted) app.ime_composing = false;
    }
    if (!app.ime_allowed || !output.ime_area) return;
    const ui::UiRect& area = *output.ime_area;
    const auto extent = [](float from, float to) {
        const float difference = to - from;
        return std::isnan(difference) || difference < 0 ? 0.0f : difference;
    };
    window.set_ime_area({area.x0, area.y0, area.x0 + extent(area.x0, area.x1), area.y0 + extent(area.y0, area.y1)});
}

// The workers' results come in before anything reads the editor's state.
void take_worker_results(App& app) {
    if (app.font_request && take_font_result(app.editor, *app.font_request)) {
        app.font_request.reset();
        request_frame(app);
    }
    take_export_events(app);
    if (take_recent_previews(app)) request_frame(app);
    if (take_showcase_projects(app)) request_frame(app);
}

} // namespace

void draw_behind_dialog(App& app, bool picture_lost) {
    if (!app.window || app.drawing_behind_dialog) return;
    app.drawing_behind_dialog = true;
    take_worker_results(app);
    WindowState& window = *app.window;
    // The window system may have resized the window since the loop last heard of it.
    const gpu::Extent size = window.window->physical_size();
    if (const gpu::Extent surface{std::max(size.width, 1u), std::max(size.height, 1u)};
        surface != window.surface_size) {
        window.surface_size = surface;
        window.surface.resize(surface);
    }
    if (picture_lost) window.must_present = true;
    const float scale = app.scale_factor;
    const ui::UiVec2 viewport{static_cast<float>(window.surface_size.width) / scale,
                              static_cast<float>(window.surface_size.height) / scale};
    std::vector<ui::InputEvent> waiting = std::exchange(app.frame_input.events, {});
    auto frame = run_editor_frame(app, window.ui_renderer->fonts(), viewport, scale);
    app.frame_input.events = std::move(waiting);
    window.window->set_title(window_title(app));
    if (frame) {
        std::vector<editor::PlatformEffect>& effects = app.editor.platform_effects;
        effects.insert(effects.begin(), std::make_move_iterator(frame->platform_effects.begin()),
                       std::make_move_iterator(frame->platform_effects.end()));
        frame->platform_effects.clear();
        if (auto rendered = render_frame(window, std::move(*frame), false, viewport, scale); !rendered)
            report("render failed: ", rendered.error());
    } else {
        report("editor frame failed: ", editor::format_editor_frame_error(frame.error()));
    }
    // The frame after the dialog shows what the dialog did.
    window.window->request_redraw();
    app.drawing_behind_dialog = false;
}

void keep_preferences_current(App& app) {
    const Preferences current{app.editor.settings.theme, app.editor.settings.language};
    if (current == app.saved_preferences) return;
    if (auto written = write_preferences(preferences_path(app.folders), current); !written) {
        report("preferences save failed: ", written.error());
        return;
    }
    app.saved_preferences = current;
}

std::string window_title(App& app) {
    if (app.editor.hub.visible) return std::string(product_name);
    return document_window_title(app);
}

void update_frame(App& app) {
    take_worker_results(app);
    keep_autosave_current(app);

    const Instant now = app.now();
    app.last_frame_started = now;
    app.frame_input.time = std::max(std::chrono::duration<double>(now - app.started).count(), 0.0);
    if (!app.window) return;
    WindowState& window = *app.window;

    const float scale = app.scale_factor;
    const ui::UiVec2 viewport{static_cast<float>(window.surface_size.width) / scale,
                              static_cast<float>(window.surface_size.height) / scale};
    auto frame = run_editor_frame(app, window.ui_renderer->fonts(), viewport, scale);
    app.frame_input.events.clear();
    if (!frame) {
        app.next_redraw = now + idle_redraw_interval;
        report("editor frame failed: ", editor::format_editor_frame_error(frame.error()));
        return;
    }
    EditorFrameOutput output = std::move(*frame);

    const bool interaction_active = app.interaction_until && now < *app.interaction_until;
    if (!interaction_active) app.interaction_until.reset();
    app.next_redraw = now + std::chrono::duration_cast<Clock::duration>(output.next_frame_interval);
    if (interaction_active) app.next_redraw = std::min(app.next_redraw, *app.interaction_until);
    if (app.export_job) app.next_redraw = std::min(app.next_redraw, now + export_poll_interval);
    if (app.font_request || app.showcase_loader) app.next_redraw = std::min(app.next_redraw, now + font_poll_interval);

    // Screen readers see the tree; it is built only while one is looking, and the nodes are kept to check requests.
    if (window.window->accessibility_is_active())
        window.window->update_accessibility(
            build_accessibility_tree(output.accessibility, app.editor.settings.language));
    app.accessibility_nodes = std::move(output.accessibility);

    for (const editor::PlatformEffect& effect : output.platform_effects) perform_platform_effect(app, effect);
    if (!app.window) return;

    keep_preferences_current(app);
    window.window->set_title(window_title(app));
    follow_input_method(app, output);
    window.window->set_cursor(window_cursor(output.cursor));

    const bool redraw_needed = output.redraw_needed;
    auto rendered = render_frame(window, std::move(output), interaction_active, viewport, scale);
    if (!rendered) {
        report("render failed: ", rendered.error());
        if (redraw_needed) request_frame(app);
        return;
    }
    if (redraw_needed || (*rendered && !interaction_active)) request_frame(app);
}

} // namespace corvane::shell
