#include "corvane_ai/provider.hpp"

#include "corvane_ai/design_plan.hpp"
#include "corvane_ai/project_layouts.hpp"
#include "corvane_base/fnv.hpp"
#include "corvane_base/overloaded.hpp"
#include "corvane_document/format/document_file.hpp"
#include "corvane_text_layout/text_layout_context.hpp"

#include <fmt/format.h>

#include <cmath>

namespace corvane::ai {

using namespace document;

namespace {

// Ids made from a text are of the version for ids of one's own making.
constexpr unsigned derived_uuid_version = 8;
// Layout and floats round; a text may reach this far past its box or the canvas.
constexpr float fit_tolerance = 0.5f;
constexpr double time_tolerance = 1e-9;

class Stages {
public:
    Stages(const CancelFlag& cancel, const ProgressSink& progress) : cancel_(cancel), progress_(progress) {}

    /// Reports the stage as begun; false once the generation is cancelled.
    bool begin(GenerationStage stage) {
        report({stage, static_cast<std::uint32_t>(stage), generation_stage_count});
        return !cancel_.is_cancelled();
    }
    void finish() { report({GenerationStage::Finalize, generation_stage_count, generation_stage_count}); }

private:
    void report(const GenerationProgress& progress) const {
        if (progress_) progress_(progress);
    }

    const CancelFlag& cancel_;
    const ProgressSink& progress_;
};

bool has_entity_named(const Project& project, std::string_view name) {
    for (const auto& [id, entity] : project.entities)
        if (entity.name == name) return true;
    return false;
}

std::vector<GenerationDiagnostic> design_notes(const DesignPlan& plan, const Project& project) {
    std::vector<GenerationDiagnostic> notes{
        {"design", fmt::format("{} palette, {} layout, {} motion", plan.palette.name, layout_words.text(plan.layout),
                               plan.motion.name)}};
    const auto left_out = [&](std::string_view text, std::string_view layer, std::string_view what) {
        if (!text.empty() && !has_entity_named(project, layer))
            notes.push_back({"text_left_out", fmt::format("The {} had no room at this size and was left out", what)});
    };
    left_out(plan.texts.eyebrow, "Eyebrow", "name");
    left_out(plan.texts.subline, "Subline", "rest of the prompt");
    left_out(plan.texts.headline, "Headline", "headline");
    return notes;
}

bool inside(const Frame& frame, Position at, Size size) {
    return at.x >= frame.min.x - fit_tolerance && at.y >= frame.min.y - fit_tolerance &&
           at.x + size.width <= frame.max.x + fit_tolerance && at.y + size.height <= frame.max.y + fit_tolerance;
}

// Texts are measured with the fonts they will be drawn with, the installed ones too: an installed face of a weight
// sets narrower than the embedded regular face made bold.
text_layout::TextLayoutContext measuring_context() {
    return text_layout::new_text_layout_context(text_layout::SystemFonts::Include);
}

void check_texts(const Project& project, std::vector<std::string>& problems) {
    text_layout::TextLayoutContext context = measuring_context();
    for (const auto& [id, entity] : project.entities) {
        if (const TextEntity* text = entity.text()) {
            const auto layout = text_layout::layout_text(context, text->content, text_layout::layout_request(*text));
            if (layout->width > text->display_size.width + fit_tolerance ||
                layout->height > text->display_size.height + fit_tolerance)
                problems.push_back(fmt::format("text '{}' overflows its box", entity.name));
            if (!inside(project.frame, entity.transform.position, text->display_size))
                problems.push_back(fmt::format("text '{}' leaves the canvas", entity.name));
        } else if (const ImageEntity* image = entity.image()) {
            if (!inside(project.frame, entity.transform.position, image->display_size))
                problems.push_back(fmt::format("image '{}' leaves the canvas", entity.name));
        }
    }
}

void check_timing(const GenerationRequest& request, const Project& project, std::vector<std::string>& problems) {
    const Timeline& timeline = *project.timeline;
    const TimelineSettings& settings = timeline.settings;
    if (settings.duration_seconds != request.duration_seconds)
        problems.push_back(
            fmt::format("the timeline lasts {} s, not {} s", settings.duration_seconds, request.duration_seconds));
    if (settings.frames_per_second != request.frames_per_second)
        problems.push_back(
            fmt::format("the frame rate is {}, not {}", settings.frames_per_second, request.frames_per_second));
    for (const auto& [id, clip] : timeline.clips)
        if (!(clip.start_seconds >= 0 &&
              clip.start_seconds + clip.duration_seconds <= request.duration_seconds + time_tolerance))
            problems.push_back(fmt::format("clip '{}' runs past the end of the timeline", clip.name));
}

void check_file(const Scene& scene, std::vector<std::string>& problems) {
    const DocumentFile file{.scene = scene};
    const auto text = write_document_file_json(file);
    if (!text) return problems.push_back("the scene holds a number that is not finite");
    const auto read = decode_document_file(*text);
    if (!read) return problems.push_back("the written scene does not open: " + describe(read.error()));
    if (read->scene != scene) problems.push_back("the scene does not read back as written");
}

} // namespace

std::string describe(const GenerationError& error) {
    return std::visit(
        Overloaded{
            [](const RequestInvalid&) -> std::string { return "Check prompt and output settings"; },
            [](const GenerationCancelled&) -> std::string { return "Generation cancelled"; },
            [](const ProviderFailed& failed) { return fmt::format("{} failed: {}", failed.provider, failed.message); },
            [](const ResultInvalid&) -> std::string { return "The generated project did not pass its checks"; },
        },
        error);
}

ProjectID generated_project_id(std::string_view request_id) {
    const std::uint64_t high = fnv1a(request_id, fnv1a("generated project "));
    const std::uint64_t low = fnv1a(request_id, fnv1a("generated project id "));
    return {Uuid{high, low}.with_version(derived_uuid_version)};
}

std::vector<std::string> check_generated_scene(const GenerationRequest& request, const Scene& scene,
                                               ProjectID primary) {
    std::vector<std::string> problems;
    const Project* project = scene.projects.find(primary);
    if (!project) return {"the scene does not hold its primary project"};
    if (project->name != request.output_name) problems.push_back("the project is not named as asked");
    const Frame wanted{{0, 0}, {static_cast<float>(request.width), static_cast<float>(request.height)}};
    if (project->frame != wanted)
        problems.push_back(fmt::format("the canvas is {} x {}, not {} x {}", project->frame.width(),
                                       project->frame.height(), request.width, request.height));
    check_timing(request, *project, problems);
    check_texts(*project, problems);
    check_file(scene, problems);
    return problems;
}

Result<GeneratedProject, GenerationError> generate_project(const GenerationRequest& request, const CancelFlag& cancel,
                                                           const ProgressSink& progress) {
    Stages stages(cancel, progress);
    if (!stages.begin(GenerationStage::Validate)) return fail(GenerationCancelled{});
    auto issues = validate_generation_request(request);
    if (!issues.empty()) return fail(RequestInvalid{std::move(issues)});

    if (!stages.begin(GenerationStage::Plan)) return fail(GenerationCancelled{});
    const DesignPlan plan = plan_design(request);

    if (!stages.begin(GenerationStage::Generate)) return fail(GenerationCancelled{});
    // Ids follow the request, so that the same request gives the same project and another request other ids.
    IdSource ids(fnv1a(request.request_id, fnv1a(request.prompt, request.seed)));
    text_layout::TextLayoutContext text = measuring_context();
    auto project = compose_project(plan, request, ids, text, cancel);
    if (!project) return fail(GenerationCancelled{});

    if (!stages.begin(GenerationStage::Finalize)) return fail(GenerationCancelled{});
    GeneratedProject generated{.primary_project = generated_project_id(request.request_id),
                               .diagnostics = design_notes(plan, *project)};
    generated.scene.projects.insert(generated.primary_project, std::move(*project));
    auto problems = check_generated_scene(request, generated.scene, generated.primary_project);
    if (!problems.empty()) return fail(ResultInvalid{std::move(problems)});
    stages.finish();
    return generated;
}

} // namespace corvane::ai
