#pragma once

#include "corvane_document/project/placement.hpp"
#include "corvane_document/project/project.hpp"
#include "corvane_export/export_events.hpp"
#include "corvane_export/export_request.hpp"
#include "corvane_export/lottie/lottie_value.hpp"
#include "corvane_text_layout/text_layout_context.hpp"

#include <array>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

// Lottie JSON: the timeline baked into one hold keyframe per export frame, every entity a top-level layer with its
// world transform, over a background layer.

namespace corvane::exporting {

/// The paint kinds of a sample's fill.
enum LottiePaintKind : std::uint32_t { LottieSolid = 0, LottieLinear = 1, LottieRadial = 2, LottieNoFill = 3 };

/// A gradient as its fill paint holds it; a radial one keeps its centre in `start`.
struct LottieGradientSample {
    document::Position start, end;
    float radius = 0;
    std::array<document::GradientStop, document::max_gradient_stops> stops{};
    std::uint8_t stop_count = 0;
    bool operator==(const LottieGradientSample&) const = default;
};

struct LottieStrokeSample {
    document::Color color;
    float width = 0;
    float miter_limit = 4;
    std::array<float, document::max_dash_lengths> dashes{};
    std::uint8_t dash_count = 0;
    float dash_offset = 0;
    document::StrokeAlignment alignment = document::StrokeAlignment::Center;
    document::StrokeCap cap = document::StrokeCap::Butt;
    document::StrokeJoin join = document::StrokeJoin::Miter;
    bool operator==(const LottieStrokeSample&) const = default;
};

/// One entity at one export frame: its shape paint, and where the frame's placements put it.
struct LottieFrameSample {
    std::uint32_t paint_kind = LottieNoFill;
    LottieGradientSample gradient;
    document::Color fill_color;
    std::optional<LottieStrokeSample> stroke;

    float x = 0, y = 0;
    float scale = 1, scale_x = 1, scale_y = 1;
    float rotation = 0; ///< Radians.
    float opacity = 1;
    bool visible = false;
    bool operator==(const LottieFrameSample&) const = default;
};

/// Every layer entity's samples, one a frame in frame order.
using LottieSampleMap = std::unordered_map<document::EntityID, std::vector<LottieFrameSample>>;

/// Where this program's own layout puts a text in its box: the first baseline, and the width its lines align in.
struct LottieTextPlacement {
    float first_baseline = 0;
    float width = 0;
};
using LottieTextPlacements = std::unordered_map<document::EntityID, LottieTextPlacement>;

/// The sample of an entity of the evaluated project (null when it is missing there) at its placement (null when
/// the frame has none).
LottieFrameSample sample_lottie_entity(const document::Entity* evaluated, const document::EntityPlacement* placement);

/// What a Lottie file of `project` will lose, in the order the export reports it.
std::vector<ExportWarning> collect_lottie_warnings(const document::Project& project);

/// Lays out every text entity of `project` as the renderer does.
LottieTextPlacements place_lottie_texts(const document::Project& project, text_layout::TextLayoutContext& context);

/// The document of `layers` (the stored project's entities, bottom-most first) from their samples. A text without
/// a placement is set as though its first baseline were at 0.8 of its size.
LottieValue write_lottie_document(const document::Project& project, const ValidatedExportJob& job,
                                  std::span<const document::EntityID> layers, const LottieSampleMap& samples,
                                  const LottieTextPlacements& texts);

struct LottieValidationSummary {
    std::uint64_t layers = 0, assets = 0, fonts = 0;
};

/// The checks that players and this writer rely on; the first failure is `LottieEncode` with its sentence.
ExportResult<LottieValidationSummary> validate_lottie_document(std::string_view bytes);

/// The Lottie route of the export worker: samples every frame, writes, validates and publishes the document.
ExportResult<ExportOutcome> run_lottie_export(const export_requests::Lottie& request, const CancelFlag& cancel,
                                              const ExportEvents& events);

} // namespace corvane::exporting
