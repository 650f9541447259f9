#include "corvane_export/lottie/lottie_export.hpp"

#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_export/content_losses.hpp"
#include "corvane_export/publish.hpp"

namespace corvane::exporting {
namespace {

using namespace document;
using namespace export_errors;

/// The entities in paint order, without those that only the 3D scene draws.
std::vector<EntityID> layer_list(const Project& project) {
    std::vector<EntityID> layers;
    for (const EntityPlacement& placement : entities_in_paint_order(project))
        if (!drawn_only_in_3d(project, placement.id)) layers.push_back(placement.id);
    return layers;
}

/// Appends one sample a layer for the project at `seconds`. The lists grow as frames come, so that a long
/// export of many layers asks for its memory only as it goes.
void sample_frame(const Project& project, double seconds, std::span<const EntityID> layers, LottieSampleMap& samples) {
    const Project evaluated = evaluate_project_at(project, seconds);
    const std::vector<EntityPlacement> placements = flatten_visible_entities(evaluated);
    std::unordered_map<EntityID, const EntityPlacement*> placed;
    placed.reserve(placements.size());
    for (const EntityPlacement& placement : placements) placed.emplace(placement.id, &placement);
    for (const EntityID id : layers) {
        const auto found = placed.find(id);
        samples[id].push_back(
            sample_lottie_entity(evaluated.entities.find(id), found == placed.end() ? nullptr : found->second));
    }
}

} // namespace

ExportResult<ExportOutcome> run_lottie_export(const export_requests::Lottie& request, const CancelFlag& cancel,
                                              const ExportEvents& events) {
    if (request.job.render_mode) return fail(UnsupportedRenderMode{"Lottie"});
    const ValidatedExportJob job = CORVANE_TRY(validate_export_job(request.job));
    const std::uint64_t frames = job.frame_count;
    std::vector<ExportWarning> warnings = collect_lottie_warnings(request.project);
    if (is_cancelled(cancel)) return fail(Cancelled{0, frames});

    const std::vector<EntityID> layers = layer_list(request.project);
    LottieSampleMap samples;
    for (const EntityID id : layers) samples.try_emplace(id);
    for (std::uint64_t i = 0; i < frames; ++i) {
        if (is_cancelled(cancel)) return fail(Cancelled{i, frames});
        const double seconds = static_cast<double>(i) / job.settings.fps + job.settings.start_seconds;
        sample_frame(request.project, seconds, layers, samples);
        if (is_cancelled(cancel)) return fail(Cancelled{i, frames});
        events.progress({i + 1, frames, seconds, 0, ExportStage::Encode});
    }

    text_layout::TextLayoutContext text = text_layout::new_text_layout_context();
    const LottieTextPlacements texts = place_lottie_texts(request.project, text);
    const LottieValue document = write_lottie_document(request.project, job, layers, samples, texts);
    samples.clear();
    auto encoded = encode_lottie_text(document);
    if (!encoded) return fail(LottieEncode{std::move(encoded.error())});
    CORVANE_TRY(validate_lottie_document(*encoded));
    if (is_cancelled(cancel)) return fail(Cancelled{frames, frames});
    CORVANE_TRY(publish_export_file(request.destination, bytes_of(*encoded)));
    return ExportOutcome{request.destination, std::move(warnings), frames};
}

} // namespace corvane::exporting
