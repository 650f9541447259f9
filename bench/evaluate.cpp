#include "command.hpp"
#include "document_input.hpp"

#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_document/scene/scene_operation.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <numbers>

namespace corvane::bench {
namespace {

using namespace document;

constexpr double default_frames = 240;

/// Shapes in a grid, each turning, sliding, fading and changing colour about its centre, as a busy scene does.
Project animated_grid(std::size_t count) {
    Project project = new_project("grid", Frame{{0, 0}, {1920, 1080}});
    IdSource ids(1);
    ClipMap& clips = project.timeline.edit().clips;
    for (std::size_t index = 0; index < count; ++index) {
        const EntityID id = ids.next<EntityID>();
        Entity entity = new_shape_entity(Shape{.geometry = RectangleGeometry{.size = {40, 20}, .corner_radius = 4},
                                               .fill = WireFill{.color = {0.2f, 0.4f, 0.8f, 1}}});
        entity.transform.position = {static_cast<float>(index % 40) * 48, static_cast<float>(index / 40) * 24};
        project.entities.insert(id, std::move(entity));
        project.hierarchy.push_back(id);

        const auto keyframes = [&](KeyframeValue from, KeyframeValue to) {
            return std::vector<Keyframe>{
                {ids.next<KeyframeID>(), 0, std::move(from), CubicBezierEasing{0.4f, 0, 0.2f, 1}},
                {ids.next<KeyframeID>(), 1, std::move(to), LinearEasing{}}};
        };
        AnimationClip clip{.name = "drift", .target = id, .start_seconds = 0.001 * index, .duration_seconds = 2};
        clip.repeat = {RepeatInfinite{}, true};
        clip.tracks = {
            {ids.next<TrackID>(), PropertyKind::Rotation, TrackBlend::Replace,
             keyframes(0.0f, std::numbers::pi_v<float>)},
            {ids.next<TrackID>(), PropertyKind::PositionY, TrackBlend::Add, keyframes(0.0f, 12.0f)},
            {ids.next<TrackID>(), PropertyKind::Opacity, TrackBlend::Multiply, keyframes(1.0f, 0.4f)},
            {ids.next<TrackID>(), PropertyKind::FillColor, TrackBlend::Replace,
             keyframes(Color{0.2f, 0.4f, 0.8f, 1}, Color{0.9f, 0.3f, 0.2f, 1})},
        };
        clips.insert(ids.next<ClipID>(), std::move(clip));
    }
    project.timeline.edit().settings = {.duration_seconds = 4, .playback = TimelinePlayback::Loop};
    return project;
}

Result<Project> project_to_evaluate(const Arguments& arguments) {
    if (const auto count = arguments.option("--entities")) return animated_grid(std::stoul(*count));
    const std::string path = CORVANE_TRY(arguments.positional(0));
    const DocumentFile file = CORVANE_TRY(read_document(path));
    // The project with the most clips is the one whose evaluation matters.
    const auto& projects = file.scene.projects;
    if (projects.empty()) return fail(std::string("the document has no project"));
    const auto busiest = std::ranges::max_element(projects, {}, [](const auto& entry) {
        return entry.second.timeline->clips.size() + entry.second.entities.size();
    });
    return busiest->second;
}

/// Evaluates the project at evenly spaced times across its timeline.
Result<std::string> evaluate(const Arguments& arguments) {
    const Project project = CORVANE_TRY(project_to_evaluate(arguments));
    const auto frames = static_cast<std::size_t>(CORVANE_TRY(arguments.number("--frames", default_frames)));
    const double duration = project.timeline->settings.duration_seconds;
    std::size_t entities_seen = 0;
    const Stopwatch stopwatch;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const Project evaluated = evaluate_project_at(project, duration * static_cast<double>(frame) / frames);
        entities_seen += evaluated.entities.size();
    }
    const double seconds = stopwatch.seconds();
    return fmt::format(R"({{"seconds_per_frame":{:.6f},"frames":{},"entities":{},"clips":{}}})", seconds / frames,
                       frames, entities_seen / std::max<std::size_t>(frames, 1), project.timeline->clips.size());
}

/// Replaces the project with a copy in which one entity has moved, as each step of a drag through a whole-project
/// edit does, and undoes it again.
Result<std::string> replace(const Arguments& arguments) {
    const ProjectID id = IdSource(2).next<ProjectID>();
    Scene scene;
    scene.projects.insert(id, CORVANE_TRY(project_to_evaluate(arguments)));
    const auto steps = static_cast<std::size_t>(CORVANE_TRY(arguments.number("--steps", 100)));
    const Stopwatch stopwatch;
    for (std::size_t step = 0; step < steps; ++step) {
        Project moved = scene.projects.at(id);
        if (!moved.entities.empty()) moved.entities.entry_at(0).second.transform.position.x += 1;
        const auto inverse = invert_scene_operation(scene, ReplaceProject{id, moved});
        if (!inverse || !apply_scene_operation(scene, ReplaceProject{id, std::move(moved)}))
            return fail(std::string("the project was refused"));
    }
    return fmt::format(R"({{"seconds_per_step":{:.6f},"steps":{},"entities":{}}})", stopwatch.seconds() / steps, steps,
                       scene.projects.at(id).entities.size());
}

const Command evaluate_command("evaluate", "FILE | --entities N [--frames N]", evaluate);
const Command replace_command("replace", "FILE | --entities N [--steps N]", replace);

} // namespace
} // namespace corvane::bench
