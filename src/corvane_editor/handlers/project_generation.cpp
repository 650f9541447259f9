#include "corvane_editor/handlers/project_generation.hpp"

#include "corvane_ai/provider.hpp"
#include "corvane_base/overloaded.hpp"
#include "corvane_editor/canvas/canvas_interaction.hpp"
#include "corvane_editor/handlers/project_intents.hpp"

#include <fmt/format.h>

#include <array>
#include <limits>
#include <optional>

namespace corvane::editor {

using namespace document;

namespace {

constexpr std::array<std::string_view, ai::generation_stage_count> stage_words{"validate", "plan", "generate",
                                                                               "finalize"};

ai::GenerationRequest request_for(const intent::GenerateProject& settings, std::uint64_t counter) {
    return {.request_id = fmt::format("local-{}-{}", settings.seed, counter),
            .prompt = settings.prompt,
            .output_name = settings.name,
            .width = settings.width,
            .height = settings.height,
            .duration_seconds = settings.duration_seconds,
            .frames_per_second = settings.frames_per_second,
            .seed = settings.seed};
}

std::vector<snapshot::GenerationDiagnostic> diagnostics_of(const ai::GenerationError& error) {
    const std::string text = ai::describe(error);
    return std::visit(Overloaded{
                          [](const ai::RequestInvalid& invalid) {
                              std::vector<snapshot::GenerationDiagnostic> list;
                              for (const ai::GenerationIssue& issue : invalid.issues)
                                  list.push_back({std::string(ai::issue_code_names.text(issue.code)),
                                                  fmt::format("{}: {}", issue.path, issue.message)});
                              return list;
                          },
                          [&](const ai::GenerationCancelled&) {
                              return std::vector<snapshot::GenerationDiagnostic>{{"cancelled", text}};
                          },
                          [](const ai::ResultInvalid& invalid) {
                              std::vector<snapshot::GenerationDiagnostic> list;
                              for (const std::string& problem : invalid.problems)
                                  list.push_back({"invalid_result", problem});
                              return list;
                          },
                          [](const ai::ProviderFailed& failed) {
                              return std::vector<snapshot::GenerationDiagnostic>{{failed.code, failed.message}};
                          },
                      },
                      error);
}

void start_report(snapshot::GenerationStatus& status) {
    status.state = "running";
    status.provider = std::string(ai::local_provider_name);
    status.stage = stage_words[0];
    status.message = "Generating editable project";
    status.diagnostics.clear();
    status.completed_steps = 0;
    status.total_steps = ai::generation_stage_count;
    status.generation = next_generation_counter(status.generation);
}

void fail_report(snapshot::GenerationStatus& status, std::string message,
                 std::vector<snapshot::GenerationDiagnostic> diagnostics) {
    status.state = "failed";
    status.message = std::move(message);
    status.diagnostics = std::move(diagnostics);
}

} // namespace

std::uint64_t next_generation_counter(std::uint64_t counter) {
    return counter == std::numeric_limits<std::uint64_t>::max() ? 1 : counter + 1;
}

void run_local_generation(EditContext& edit, const intent::GenerateProject& settings) {
    ProjectGeneration& generation = edit.app.generation;
    if (generation.awaited) return;
    snapshot::GenerationStatus& status = generation.status;
    start_report(status);

    // The generator never hears of a cancellation here: it runs to its end within the frame.
    const CancelFlag never_cancelled;
    std::optional<ai::GenerationProgress> last_progress;
    const ai::ProgressSink record = [&](const ai::GenerationProgress& progress) { last_progress = progress; };
    const Scene& scene = edit.projected_scene();
    std::uint64_t counter = status.generation;
    auto result = ai::generate_project(request_for(settings, counter), never_cancelled, record);
    // A request id that gives the id of a project already on the board is passed over for the next.
    while (result && scene.projects.contains(result->primary_project)) {
        counter = next_generation_counter(counter);
        result = ai::generate_project(request_for(settings, counter), never_cancelled, record);
    }

    if (last_progress) {
        status.stage = stage_words[static_cast<std::size_t>(last_progress->stage)];
        status.completed_steps = last_progress->completed_steps;
        status.total_steps = last_progress->total_steps;
    }
    if (!result) return fail_report(status, ai::describe(result.error()), diagnostics_of(result.error()));
    Project* generated = result->scene.projects.find(result->primary_project);
    if (!generated)
        return fail_report(status, "Local generator returned no primary project",
                           {{"missing_primary_project", "The validated result did not contain its primary project"}});

    Project project = std::move(*generated);
    const Position corner = new_project_corner(scene);
    project.frame = {corner, {corner.x + project.frame.width(), corner.y + project.frame.height()}};
    const std::size_t layer_count = project.entities.size();
    const std::size_t index = scene.projects.size();
    edit.record_separate(InsertProject{std::move(project), result->primary_project, index, std::nullopt});
    generation.awaited = AwaitedGeneratedProject{result->primary_project, layer_count};
    status.message = "Adding generated project";
    status.diagnostics.clear();
    for (const ai::GenerationDiagnostic& diagnostic : result->diagnostics)
        status.diagnostics.push_back({diagnostic.code, diagnostic.message});
}

void handle(const intent::GenerateProject& intent, EditContext& edit) {
    finish_canvas_gesture(edit);
    run_local_generation(edit, intent);
}

} // namespace corvane::editor
