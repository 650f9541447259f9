#pragma once

#include "corvane_ai/generation_request.hpp"
#include "corvane_base/cancel_flag.hpp"
#include "corvane_base/result.hpp"
#include "corvane_document/scene/scene.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The local project generator: a prompt and a seed become a finished, editable project, the same one every time.
// It runs in four stages, reports each, and stops between steps once it is cancelled. It touches nothing but its
// arguments, so it may run on any thread.
namespace corvane::ai {

inline constexpr std::string_view local_provider_name = "Local generator";

enum class GenerationStage : std::uint8_t { Validate, Plan, Generate, Finalize };
inline constexpr std::uint32_t generation_stage_count = 4;

struct GenerationProgress {
    GenerationStage stage = GenerationStage::Validate;
    std::uint32_t completed_steps = 0;
    std::uint32_t total_steps = 0;
    bool operator==(const GenerationProgress&) const = default;
};
/// Called on the generating thread.
using ProgressSink = std::function<void(const GenerationProgress&)>;

struct GenerationDiagnostic {
    std::string code;
    std::string message;
    bool operator==(const GenerationDiagnostic&) const = default;
};

struct GeneratedProject {
    document::Scene scene; ///< Holds the primary project.
    document::ProjectID primary_project;
    std::vector<GenerationDiagnostic> diagnostics;
};

struct RequestInvalid {
    std::vector<GenerationIssue> issues;
};
struct GenerationCancelled {};
struct ProviderFailed {
    std::string provider;
    std::string code;
    std::string message;
};
/// What the generator made did not pass its own checks.
struct ResultInvalid {
    std::vector<std::string> problems;
};
using GenerationError = std::variant<RequestInvalid, GenerationCancelled, ProviderFailed, ResultInvalid>;

/// The sentence the user is shown for the error.
std::string describe(const GenerationError& error);

/// The id the project made for this request gets: a hash of the request id, so a new request id gives a new one.
document::ProjectID generated_project_id(std::string_view request_id);

Result<GeneratedProject, GenerationError> generate_project(const GenerationRequest& request, const CancelFlag& cancel,
                                                           const ProgressSink& progress);

/// What is wrong with a generated scene for its request: the primary project is missing, its canvas, length or
/// frame rate is not the one asked for, a clip runs past the end, a text overflows its box or the canvas, or the
/// scene does not read back from its file as written. Empty when it is sound.
std::vector<std::string> check_generated_scene(const GenerationRequest& request, const document::Scene& scene,
                                               document::ProjectID primary);

} // namespace corvane::ai
