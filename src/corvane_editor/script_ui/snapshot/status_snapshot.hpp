#pragma once

#include "corvane_base/uuid.hpp"
#include "corvane_document/import/import_report.hpp"
#include "corvane_document/types/entity.hpp"
#include "corvane_document/types/ids.hpp"
#include "corvane_document/types/property_track.hpp"
#include "corvane_motion_presets/preset_library.hpp"
#include "corvane_templates/template_package.hpp"
#include "corvane_ui_script/lua/table_writer.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

// What the snapshot shows of exports, templates, imports, generation, notices, the font catalogue and the motion
// preset library. Each is given as the record the panels read; the work that produces it fills it.
namespace corvane::editor::snapshot {

using ui_script::TableWriter;

enum class ExportState : std::uint8_t { Idle, Running, Finished, Failed, Cancelled };
inline constexpr auto export_state_words = word_table<ExportState>({
    {ExportState::Idle, "idle"},
    {ExportState::Running, "running"},
    {ExportState::Finished, "finished"},
    {ExportState::Failed, "failed"},
    {ExportState::Cancelled, "cancelled"},
});

/// What an export is made of: one project, or the chain of linked projects that starts at it.
struct ExportTarget {
    document::ProjectID project;
    bool composition = false;
    /// The project's name when the export was asked for, which names a job whose document has been closed.
    std::string name;
    /// False once another document has taken the place of the one the export was asked in: its outcome is then
    /// shown beside no project, whatever ids the new document shares with the old.
    bool of_open_document = true;

    bool operator==(const ExportTarget&) const = default;
};

/// A finished file that plays slower than it was asked to, as a GIF above 50 frames a second.
struct ExportSlowerRate {
    double asked = 0;
    double written = 0;

    bool operator==(const ExportSlowerRate&) const = default;
};

/// The current or last export job. Texts it does not hold are empty.
struct ExportStatus {
    ExportState state = ExportState::Idle;
    std::string format;
    std::string stage;
    std::uint64_t completed_frames = 0;
    std::uint64_t total_frames = 0;
    float current_frame_progress = 0;
    std::string destination;
    std::string diagnostic_code;
    std::string message;
    std::vector<std::string> warnings;
    /// What the job or the refused request was for; its outcome is shown only beside that target.
    std::optional<ExportTarget> target;
    std::optional<ExportSlowerRate> slower_rate;

    bool operator==(const ExportStatus&) const = default;
};

/// A built-in delivery preset of the export panel.
struct ExportPreset {
    std::string id;
    std::string name;
    std::string category;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t fps = 0;
    std::optional<std::uint16_t> fixed_duration_seconds; ///< None: the timeline's duration.
    bool supports_alpha = false;
    bool supports_looping = false;

    bool operator==(const ExportPreset&) const = default;
};

using templates::template_aspect_ratio_words;
using templates::template_category_words;
using templates::TemplateAspectRatio;
using templates::TemplateCategory;

struct TemplatePreviewTiming {
    double start_seconds = 0;
    double duration_seconds = 0;
    double poster_time_seconds = 0;
    double frames_per_second = 0;
    bool looping = false;

    bool operator==(const TemplatePreviewTiming&) const = default;
};

/// The current value of one slot of a template.
struct TemplateMediaValue {
    document::ImageFormat format = document::ImageFormat::Png;
    document::Size intrinsic_size;
    document::Size display_size;
    bool operator==(const TemplateMediaValue&) const = default;
};
struct TemplateColorValue {
    std::vector<document::Color> targets;
    bool operator==(const TemplateColorValue&) const = default;
};
struct TemplateTextValue {
    std::string text;
    std::uint32_t max_characters = 0;
    bool operator==(const TemplateTextValue&) const = default;
};
struct TemplateSlotValue {
    std::string id;
    std::string name;
    std::variant<TemplateMediaValue, TemplateColorValue, TemplateTextValue> value;
    bool operator==(const TemplateSlotValue&) const = default;
};

/// A built-in component template. `slots` is empty when the template failed its checks or a slot's value could
/// not be resolved.
struct TemplateSummary {
    std::string slug;
    std::string name;
    std::string description;
    TemplateCategory category = TemplateCategory::Logo;
    TemplateAspectRatio aspect_ratio = TemplateAspectRatio::Landscape;
    double duration_seconds = 0;
    std::vector<std::string> tags;
    TemplatePreviewTiming preview;
    std::vector<TemplateSlotValue> slots;

    bool operator==(const TemplateSummary&) const = default;
};

/// The compatibility report of the last import, as the importers fill it.
using ImportReport = document::ImportReport;
using ImportReportEntry = document::ImportReportEntry;

struct GenerationDiagnostic {
    std::string code;
    std::string message;
    bool operator==(const GenerationDiagnostic&) const = default;
};

/// The status of the last project generation.
struct GenerationStatus {
    std::uint64_t generation = 0;
    std::string state;
    std::string provider;
    std::string stage;
    std::uint32_t completed_steps = 0;
    std::uint32_t total_steps = 0;
    std::string message;
    std::vector<GenerationDiagnostic> diagnostics;
};

struct CatalogFont {
    std::string id;
    std::string family;
    std::string category;
    std::string subset;
    std::vector<std::int64_t> weights;
    std::vector<std::string> styles;

    bool operator==(const CatalogFont&) const = default;
};

/// The web font catalogue. `downloading_id` names the font being downloaded, empty when none is.
struct FontCatalogState {
    std::string state;
    std::string message;
    std::string downloading_id;
    std::vector<CatalogFont> fonts;

    bool operator==(const FontCatalogState&) const = default;
};

using motion_presets::preset_compatibility_words;
using motion_presets::PresetCompatibility;

/// One clip of a motion preset, as the summary reads it.
struct PresetClipView {
    double start_offset_seconds = 0;
    double duration_seconds = 0;
    std::span<const document::PropertyTrack> tracks;
};

/// How a preset's tile moves: where it goes, and how it scales, turns and fades.
struct MotionPresetPreview {
    document::Position offset;
    std::optional<float> scale;
    std::optional<float> rotation_degrees;
    std::optional<float> opacity;
};

struct MotionPresetSummary {
    Uuid id;
    std::string name;
    std::string description;
    bool favorite = false;
    PresetCompatibility compatibility = PresetCompatibility::Any;
    std::size_t clip_count = 0;
    double duration_seconds = 0;
    MotionPresetPreview preview;
};

/// The length and the tile hints of a preset, from its clips in order.
MotionPresetSummary summarize_motion_preset(Uuid id, std::string name, std::string description, bool favorite,
                                            PresetCompatibility compatibility, std::span<const PresetClipView> clips);

void write_export_status(TableWriter& table, const ExportStatus& status);
void write_export_presets(TableWriter& list, std::span<const ExportPreset> presets);
void write_templates(TableWriter& list, std::span<const TemplateSummary> templates);
void write_import_report(TableWriter& table, const ImportReport& report);
void write_generation(TableWriter& table, const GenerationStatus& status);
void write_font_catalog(TableWriter& table, const FontCatalogState& catalog);
void write_motion_presets(TableWriter& list, std::span<const MotionPresetSummary> presets);

} // namespace corvane::editor::snapshot
