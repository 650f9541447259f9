#include "bench_program.hpp"
#include "command.hpp"

#include "corvane/app/app_startup.hpp"
#include "corvane/events/app_events.hpp"
#include "corvane/frame/frame_update.hpp"
#include "corvane/program/command_line.hpp"
#include "corvane/window/window_state.hpp"
#include "corvane_base/temporary_file.hpp"
#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_editor/playback/playback_clocks.hpp"
#include "corvane_editor_canvas/picking/chrome_hit_test.hpp"
#include "corvane_editor_canvas/picking/entity_hit_test.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>

// The whole frame of the real window as the program runs it, with a document open: the scripts, the panels, the
// canvas, its tiles and the drawing. Idle is a frame in which nothing changes; drag moves a selected layer round a
// circle that travels sideways, with the pointer, through the window's own input events, so that it ends well away
// from where it began; the layer is one whose picture follows it (the canvas shows a
// project at its start in edit mode, where a position that an animation holds stays put whatever the drag does to
// the layer's own); play is animate mode with the first project
// playing. Frames come at most 60 a second, as the window paces them. Beside each median wall time, the processor
// time a frame took in all the program's threads, the software device's included, which the load of other programs
// barely changes. Needs a display.

namespace corvane::bench {
namespace {

constexpr double default_frames = 120;
constexpr std::chrono::nanoseconds frame_interval{16'666'667};
/// How far the dragged layer goes from where it was grabbed, in window points.
constexpr float drag_radius = 40;
/// How far the circle's centre travels over the drag. Wherever the circle stands at the last frame, the pointer ends
/// at least one radius from where it was pressed, far beyond the reach of snapping, which would put a layer dropped
/// near its start back there and leave the drag unmeasured.
constexpr float drag_travel = 2 * drag_radius;
/// Points tried before the bench gives up on selecting a layer: each takes three frames, and a grid of points where
/// no click selects would otherwise hold it for minutes.
constexpr std::size_t most_grab_attempts = 12;

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::ranges::sort(values);
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Grab {
    ui::UiVec2 point;
    editor_canvas::EntityHit hit;
};

/// Where the canvas shows a layer in edit mode: its position in the project evaluated at its start.
std::optional<document::Position> shown_position(const document::Project& project, document::HierarchyNode node) {
    const document::Project shown = document::evaluate_project_at(project, 0);
    if (const auto entity = node.entity()) {
        const document::Entity* found = shown.entities.find(*entity);
        return found ? std::optional(found->transform.position) : std::nullopt;
    }
    const document::Group* found = shown.groups.find(*node.group());
    return found ? std::optional(found->transform.position) : std::nullopt;
}

/// Whether moving the layer moves its picture on the canvas, as a user dragging it would see.
bool move_shows(const document::Project& project, document::HierarchyNode node) {
    document::Project moved = project;
    document::Transform* transform = nullptr;
    if (const auto entity = node.entity()) {
        if (document::Entity* found = moved.entities.find(*entity)) transform = &found->transform;
    } else if (document::Group* found = moved.groups.find(*node.group())) {
        transform = &found->transform;
    }
    if (!transform) return false;
    transform->position.x += drag_radius;
    return shown_position(moved, node) != shown_position(project, node);
}

/// Window points over the canvas's first project where a layer is hit, nearest the middle of what shows first.
std::vector<Grab> grab_points(const shell::App& app, const shell::CanvasView& view) {
    const document::ProjectMap& projects = app.editor.scene().projects;
    const document::Project* project = projects.find(view.project_id);
    if (!project || view.rect.x1 <= view.rect.x0 || project->frame.width() <= 0) return {};
    const float zoom = (view.rect.x1 - view.rect.x0) / project->frame.width();
    const ui::UiRect shown{std::max(view.rect.x0, view.clip.x0), std::max(view.rect.y0, view.clip.y0),
                           std::min(view.rect.x1, view.clip.x1), std::min(view.rect.y1, view.clip.y1)};
    const ui::UiVec2 middle{(shown.x0 + shown.x1) / 2, (shown.y0 + shown.y1) / 2};
    std::vector<Grab> grabs;
    constexpr int steps = 48;
    // Far enough inside that the circle of the drag stays over the canvas.
    const float inset = drag_radius + 8;
    for (int row = 0; row <= steps; ++row) {
        for (int column = 0; column <= steps; ++column) {
            const ui::UiVec2 point{shown.x0 + inset + (shown.x1 - shown.x0 - 2 * inset) * column / steps,
                                   shown.y0 + inset + (shown.y1 - shown.y0 - 2 * inset) * row / steps};
            const document::Position world{project->frame.min.x + (point.x - view.rect.x0) / zoom,
                                           project->frame.min.y + (point.y - view.rect.y0) / zoom};
            if (const auto hit = editor_canvas::hit_test_entity_at_point(zoom, projects, world))
                grabs.push_back({point, *hit});
        }
    }
    const auto distance = [&](const Grab& grab) {
        return std::hypot(grab.point.x - middle.x, grab.point.y - middle.y);
    };
    std::ranges::sort(grabs, {}, distance);
    return grabs;
}

/// The point over `entity` nearest the middle of where it is hit, so that a press there takes the layer itself and
/// none of the handles round its box.
std::optional<ui::UiVec2> point_over(const std::vector<Grab>& grabs, document::EntityID entity) {
    ui::UiVec2 sum{0, 0};
    std::size_t count = 0;
    for (const Grab& grab : grabs)
        if (grab.hit.second == entity) sum = {sum.x + grab.point.x, sum.y + grab.point.y}, ++count;
    if (count == 0) return std::nullopt;
    const ui::UiVec2 middle{sum.x / static_cast<float>(count), sum.y / static_cast<float>(count)};
    std::optional<ui::UiVec2> nearest;
    for (const Grab& grab : grabs)
        if (grab.hit.second == entity && (!nearest || std::hypot(grab.point.x - middle.x, grab.point.y - middle.y) <
                                                          std::hypot(nearest->x - middle.x, nearest->y - middle.y)))
            nearest = grab.point;
    return nearest;
}

Result<std::string> editor(const Arguments& arguments) {
    const std::filesystem::path file = CORVANE_TRY(arguments.positional(0));
    const auto frames = static_cast<std::size_t>(CORVANE_TRY(arguments.number("--frames", default_frames)));
    if (frames == 0) return fail(std::string("--frames must be at least 1"));
    const std::optional<std::string> shots = arguments.option("--shots");
    const auto shot = [&](std::string_view name) -> Result<> {
        if (!shots) return {};
        return save_screen(std::filesystem::path(*shots) / fmt::format("{}.png", name));
    };
    const std::unique_ptr<BenchProgram> program = CORVANE_TRY(start_bench_program(file));
    const std::unique_ptr<window::EventLoop>& loop = program->loop;
    shell::App& app = program->app;
    if (app.editor.hub.visible || app.editor.scene().projects.empty())
        return fail(fmt::format("'{}' did not open as a document", file.string()));
    const auto send = [&](const window::Event& event) { shell::handle_app_event(app, event, *loop); };

    std::chrono::steady_clock::time_point last_start{};
    const auto timed_frame = [&] {
        // As the window paces them: never sooner than a frame interval after the last one started.
        std::this_thread::sleep_until(last_start + frame_interval);
        last_start = std::chrono::steady_clock::now();
        const Stopwatch watch;
        shell::update_frame(app);
        return watch.seconds() * 1000;
    };
    // The view is fitted and the tiles drawn before anything is measured.
    app.window->must_present = true;
    for (int settle = 0; settle < 10; ++settle) timed_frame();

    // The processor time of each phase's frames, in milliseconds a frame.
    double phase_cpu_start = 0;
    const auto start_phase = [&] { phase_cpu_start = process_cpu_ms(); };
    const auto phase_cpu = [&] { return (process_cpu_ms() - phase_cpu_start) / static_cast<double>(frames); };

    std::vector<double> idle;
    start_phase();
    for (std::size_t frame = 0; frame < frames; ++frame) idle.push_back(timed_frame());
    const double idle_cpu = phase_cpu();
    CORVANE_TRY(shot("rest"));

    // Where the canvas shows the first project, from a frame that is not drawn.
    const auto& fonts = app.window->ui_renderer->fonts();
    const float scale = app.scale_factor;
    const ui::UiVec2 viewport{static_cast<float>(app.window->surface_size.width) / scale,
                              static_cast<float>(app.window->surface_size.height) / scale};
    const auto first_view = [&]() -> Result<shell::CanvasView> {
        auto shown = shell::run_editor_frame(app, fonts, viewport, scale);
        app.frame_input.events.clear();
        if (!shown) return fail(editor::format_editor_frame_error(shown.error()));
        if (shown->canvas_views.empty()) return fail(std::string("the canvas shows no project"));
        return shown->canvas_views.front();
    };
    const shell::CanvasView view = CORVANE_TRY(first_view());
    const auto to_window = [&](ui::UiVec2 point) { return Point{double{point.x} * scale, double{point.y} * scale}; };
    const auto project_now = [&] { return app.editor.scene().projects.find(view.project_id); };

    // A click selects the layer under the pointer; the first one whose move would show is grabbed.
    std::optional<editor_core::LayerItem> selected;
    std::optional<document::EntityID> pressed;
    std::size_t attempts = 0;
    for (const Grab& grab : grab_points(app, view)) {
        if (attempts == most_grab_attempts) break;
        if (!move_shows(*project_now(), grab.hit.second)) continue;
        ++attempts;
        send(window::PointerMoved{to_window(grab.point)});
        timed_frame();
        send(window::ButtonInput{window::Button::Left, true});
        timed_frame();
        send(window::ButtonInput{window::Button::Left, false});
        timed_frame();
        const editor_core::SelectionItem picked = editor_core::primary_item(app.editor.selection);
        const auto* layer = std::get_if<editor_core::LayerItem>(&picked);
        if (layer && move_shows(*project_now(), layer->node)) {
            selected = *layer;
            pressed = grab.hit.second;
            break;
        }
    }
    if (!selected) return fail(std::string("no click on the canvas selected a layer whose move shows"));
    // The panels that a selection opens can narrow the canvas, which fits the project to it again.
    const shell::CanvasView narrowed = CORVANE_TRY(first_view());
    const std::optional<ui::UiVec2> grabbed = point_over(grab_points(app, narrowed), *pressed);
    if (!grabbed) return fail(std::string("the selected layer no longer shows on the canvas"));
    send(window::PointerMoved{to_window(*grabbed)});
    timed_frame();
    const std::optional<document::Position> shown_before = shown_position(*project_now(), selected->node);

    // The press that grabs must not make a double click of the one that selected.
    std::this_thread::sleep_for(std::chrono::duration<double>(2 * editor_canvas::double_click_seconds));
    send(window::ButtonInput{window::Button::Left, true});
    timed_frame();
    std::vector<double> drag;
    start_phase();
    // Towards the middle of the canvas, where there is room for it.
    const float travel = grabbed->x <= (narrowed.clip.x0 + narrowed.clip.x1) / 2 ? drag_travel : -drag_travel;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const double angle = 2 * std::numbers::pi * static_cast<double>(frame) / 60;
        const float travelled = travel * static_cast<float>(frame + 1) / static_cast<float>(frames);
        const ui::UiVec2 at{grabbed->x + travelled + drag_radius * static_cast<float>(std::sin(angle)),
                            grabbed->y + drag_radius * static_cast<float>(1 - std::cos(angle))};
        send(window::PointerMoved{to_window(at)});
        drag.push_back(timed_frame());
        if (frame == frames / 2) CORVANE_TRY(shot("drag"));
    }
    const double drag_cpu = phase_cpu();
    send(window::ButtonInput{window::Button::Left, false});
    timed_frame();
    if (shown_position(*project_now(), selected->node) == shown_before)
        return fail(std::string("the drag did not move the selected layer"));

    // Animate mode, playing the first project from its start.
    app.editor.settings.mode = editor_core::EditorMode::Animate;
    const double duration = app.editor.scene().projects.find(view.project_id)->timeline->settings.duration_seconds;
    editor::restart_project_playback(app.editor.playback, view.project_id, duration);
    timed_frame();
    if (!editor::is_project_playing(app.editor.playback, view.project_id))
        return fail(std::string("the first project does not play"));
    std::vector<double> play;
    start_phase();
    // A short piece ends before the frames do; it starts again, so that every frame measured is one of playing.
    for (std::size_t frame = 0; frame < frames; ++frame) {
        if (!editor::is_project_playing(app.editor.playback, view.project_id))
            editor::restart_project_playback(app.editor.playback, view.project_id, duration);
        if (shots) {
            // Pictures of two builds match only at the same playhead: the clock plays, but from the same time and
            // without a step each frame.
            app.editor.playback.clocks[view.project_id].time = duration * 0.4;
            app.editor.playback.last_frame_time.reset();
        }
        play.push_back(timed_frame());
        if (frame == frames / 2) CORVANE_TRY(shot("play"));
    }
    const double play_cpu = phase_cpu();

    std::size_t entities = 0;
    for (const auto& [id, each] : app.editor.scene().projects) entities += each.entities.size();
    return fmt::format(R"({{"idle_ms":{:.2f},"drag_ms":{:.2f},"play_ms":{:.2f},"idle_cpu_ms":{:.2f},)"
                       R"("drag_cpu_ms":{:.2f},"play_cpu_ms":{:.2f},"frames":{},"entities":{},"size":[{},{}]}})",
                       median(idle), median(drag), median(play), idle_cpu, drag_cpu, play_cpu, frames, entities,
                       app.window->surface_size.width, app.window->surface_size.height);
}

// `--shots DIR` saves the screen at rest, mid-drag and while playing (its playhead held still) as PNGs there.
const Command command("editor", "FILE [--frames N] [--shots DIR]", editor);

} // namespace
} // namespace corvane::bench
