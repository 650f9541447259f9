#include "command.hpp"

#include "corvane_editor_canvas/canvas_frame.hpp"
#include "corvane_editor_canvas/space_3d/spatial_view.hpp"

#include <fmt/format.h>

#include <chrono>

namespace corvane::bench {
namespace {

using namespace document;

/// Filled stars in a grid over one 1920 x 1080 project; in 3D, flat cards seen through the project's camera.
Scene star_field(std::size_t count, bool three_d) {
    Scene scene;
    Project project = new_project("stars", Frame{{0, 0}, {1920, 1080}});
    if (three_d)
        project.camera_3d = Camera3d{.enabled = true,
                                     .position = {960, 540, 1400},
                                     .target = {960, 540, 0},
                                     .field_of_view_degrees = 45,
                                     .near = 0.1f,
                                     .far = 100000};
    IdSource ids(1);
    for (std::size_t index = 0; index < count; ++index) {
        const EntityID id = ids.next<EntityID>();
        Entity star = new_shape_entity(
            Shape{.geometry = StarGeometry{.center = {0, 0}, .outer_radius = 14, .inner_radius = 6, .point_count = 5},
                  .fill = WireFill{.color = {0.9f, 0.7f, 0.2f, 1}}});
        star.transform.position = {16 + static_cast<float>(index % 60) * 31, 16 + static_cast<float>(index / 60) * 31};
        project.entities.insert(id, std::move(star));
        project.hierarchy.push_back(id);
        if (three_d) project.entities_3d.insert(id, Entity3d{.geometry = PlaneGeometry3d{}, .rotation_y = 20});
    }
    scene.projects.insert(ids.next<ProjectID>(), std::move(project));
    return scene;
}

/// One canvas frame per pointer move over the stars: hover, overlay and cursor, as the editor frame runs them.
double milliseconds_per_frame(const Scene& scene, int frames, bool keep_placements, bool spatial) {
    editor_canvas::CanvasState state;
    state.view = {{960, 540}, 0.8f};
    IdSource ids(7);
    if (spatial && !editor_canvas::enter_spatial_view(state, scene.projects, scene.projects.keys().front(), ids))
        return -1;
    ui::UiFrameInput frame_input;
    editor_canvas::CanvasInput input;
    input.canvas_rect = input.visible_rect = {0, 0, 1600, 900};
    input.scene = &scene;
    input.frame_input = &frame_input;
    if (keep_placements) input.project_generation = [](ProjectID) { return std::uint64_t{1}; };
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames; ++frame) {
        frame_input.events = {ui::input::PointerMoved{{static_cast<float>(frame % 1500) + 50, 450}}};
        const editor_canvas::CanvasFrameOutput output = editor_canvas::canvas_frame(state, input);
        if (output.overlay.primitives.empty()) return -1;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}

Result<std::string> canvas_hover(const Arguments& arguments) {
    const auto count = static_cast<std::size_t>(CORVANE_TRY(arguments.number("--entities", 2000)));
    const int frames = static_cast<int>(CORVANE_TRY(arguments.number("--frames", 400)));
    const bool spatial = CORVANE_TRY(arguments.number("--spatial", 0)) != 0;
    const bool three_d = spatial || CORVANE_TRY(arguments.number("--three-d", 0)) != 0;
    const Scene scene = star_field(count, three_d);
    return fmt::format(R"({{"entities":{},"three_d":{},"spatial":{},"frames":{},"ms_per_frame_fresh":{:.4f},)"
                       R"("ms_per_frame_kept":{:.4f}}})",
                       count, three_d, spatial, frames, milliseconds_per_frame(scene, frames, false, spatial),
                       milliseconds_per_frame(scene, frames, true, spatial));
}

} // namespace

const Command canvas_hover_command("canvas_hover", "[--entities N] [--frames N] [--three-d 0|1] [--spatial 0|1]",
                                   canvas_hover);

} // namespace corvane::bench
