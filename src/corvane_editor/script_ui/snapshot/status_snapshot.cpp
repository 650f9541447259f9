#include "corvane_editor/script_ui/snapshot/status_snapshot.hpp"
#include "corvane_base/numeric.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_editor/script_ui/snapshot/value_tables.hpp"
#include "corvane_intent/reference.hpp"
#include "corvane_intent/script_words.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::editor::snapshot {
namespace {

using namespace document;

constexpr float preview_offset_scale = 100;
constexpr float min_preview_scale = 0.25f;
constexpr float max_preview_scale = 2;
constexpr float max_preview_rotation_degrees = 360;

/// Exact comparison, so a NaN component always differs.
bool same_color(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

void write_slot(TableWriter& row, const TemplateSlotValue& slot) {
    row.set("id", slot.id);
    row.set("name", slot.name);
    std::visit(Overloaded{
                   [&](const TemplateMediaValue& media) {
                       row.set("kind", "media");
                       row.set("format", intent::script_image_format_words.text(media.format));
                       row.set("intrinsic_width", media.intrinsic_size.width);
                       row.set("intrinsic_height", media.intrinsic_size.height);
                       row.set("display_width", media.display_size.width);
                       row.set("display_height", media.display_size.height);
                   },
                   [&](const TemplateColorValue& color) {
                       row.set("kind", "color");
                       row.set("target_count", color.targets.size());
                       const bool mixed = std::ranges::adjacent_find(color.targets, [](const Color& a, const Color& b) {
                                              return !same_color(a, b);
                                          }) != color.targets.end();
                       row.set("mixed", mixed);
                       if (!color.targets.empty()) row.set_table("value", color.targets.front(), write_color);
                   },
                   [&](const TemplateTextValue& text) {
                       row.set("kind", "text");
                       row.set("value", text.text);
                       row.set("max_characters", text.max_characters);
                   },
               },
               slot.value);
}

/// A track counts when its first and last keyframes hold numbers.
std::optional<std::pair<float, float>> scalar_ends(const PropertyTrack& track) {
    if (track.keyframes.empty()) return std::nullopt;
    const auto* first = std::get_if<float>(&track.keyframes.front().value);
    const auto* last = std::get_if<float>(&track.keyframes.back().value);
    if (!first || !last) return std::nullopt;
    return std::pair{*first, *last};
}

void apply_track_hint(MotionPresetPreview& preview, const PropertyTrack& track) {
    const auto ends = scalar_ends(track);
    if (!ends) return;
    const auto [first, last] = *ends;
    switch (track.property.kind) {
    case PropertyKind::PositionX:
        preview.offset.x = std::clamp((last - first) / preview_offset_scale, -1.0f, 1.0f);
        break;
    case PropertyKind::PositionY:
        preview.offset.y = std::clamp((last - first) / preview_offset_scale, -1.0f, 1.0f);
        break;
    case PropertyKind::ScaleX:
    case PropertyKind::ScaleY:
    case PropertyKind::Scale: preview.scale = std::clamp(last, min_preview_scale, max_preview_scale); break;
    case PropertyKind::Rotation:
        preview.rotation_degrees =
            std::clamp(to_degrees(last - first), -max_preview_rotation_degrees, max_preview_rotation_degrees);
        break;
    case PropertyKind::Opacity: preview.opacity = std::clamp(std::min(first, last), 0.0f, 1.0f); break;
    default: break;
    }
}

} // namespace

MotionPresetSummary summarize_motion_preset(Uuid id, std::string name, std::string description, bool favorite,
                                            PresetCompatibility compatibility, std::span<const PresetClipView> clips) {
    MotionPresetSummary summary{std::move(id), std::move(name), std::move(description),
                                favorite,      compatibility,   clips.size()};
    for (const PresetClipView& clip : clips) {
        const double end = clip.start_offset_seconds + clip.duration_seconds;
        if (!std::isnan(end)) summary.duration_seconds = std::max(summary.duration_seconds, end);
        for (const PropertyTrack& track : clip.tracks) apply_track_hint(summary.preview, track);
    }
    return summary;
}

void write_export_status(TableWriter& table, const ExportStatus& status) {
    table.set("state", export_state_words.text(status.state));
    table.set("format", status.format);
    table.set("stage", status.stage);
    table.set("completed_frames", status.completed_frames);
    table.set("total_frames", status.total_frames);
    table.set("current_frame_progress", status.current_frame_progress);
    table.set("destination", status.destination);
    table.set("diagnostic_code", status.diagnostic_code);
    table.set("message", status.message);
    table.set_list("warnings", status.warnings);
    if (status.target) {
        // A closed document's job names its project only by the name it had, since ids may recur in the next.
        if (status.target->of_open_document) {
            table.set("project", intent::reference_string(status.target->project));
        } else {
            table.set("closed_project_name", status.target->name);
        }
        table.set("composition", status.target->composition);
    }
    if (status.slower_rate) {
        table.set("rate_asked", status.slower_rate->asked);
        table.set("rate_written", status.slower_rate->written);
    }
}

void write_export_presets(TableWriter& list, std::span<const ExportPreset> presets) {
    for (const ExportPreset& preset : presets)
        list.append([&](TableWriter& row) {
            row.set("id", preset.id);
            row.set("name", preset.name);
            row.set("category", preset.category);
            row.set("width", preset.width);
            row.set("height", preset.height);
            row.set("fps", preset.fps);
            row.set("fixed_duration_seconds", preset.fixed_duration_seconds);
            row.set("supports_alpha", preset.supports_alpha);
            row.set("supports_looping", preset.supports_looping);
        });
}

void write_templates(TableWriter& list, std::span<const TemplateSummary> templates) {
    for (const TemplateSummary& summary : templates)
        list.append([&](TableWriter& row) {
            row.set("id", summary.slug);
            row.set("name", summary.name);
            row.set("description", summary.description);
            row.set("category", template_category_words.text(summary.category));
            row.set("aspect_ratio", template_aspect_ratio_words.text(summary.aspect_ratio));
            row.set("duration_seconds", summary.duration_seconds);
            row.set_list("tags", summary.tags);
            row.set("preview", [&](TableWriter& preview) {
                preview.set("start_seconds", summary.preview.start_seconds);
                preview.set("duration_seconds", summary.preview.duration_seconds);
                preview.set("poster_time_seconds", summary.preview.poster_time_seconds);
                preview.set("fps", summary.preview.frames_per_second);
                preview.set("looping", summary.preview.looping);
            });
            row.set_rows("replacement_fields", summary.slots, write_slot);
        });
}

void write_import_report(TableWriter& table, const ImportReport& report) {
    table.set("generation", report.generation);
    table.set("source_name", report.source_name);
    table.set("native_count", report.native);
    table.set("approximated_count", report.approximated);
    table.set("flattened_count", report.flattened);
    table.set("skipped_count", report.skipped);
    table.set("missing_font_count", report.missing_font);
    table.set("missing_asset_count", report.missing_asset);
    table.set_rows("entries", report.entries, [](TableWriter& row, const ImportReportEntry& entry) {
        row.set("outcome", entry.outcome);
        row.set("code", entry.code);
        row.set("source_id", entry.source_id);
        row.set("message", entry.message);
    });
}

void write_generation(TableWriter& table, const GenerationStatus& status) {
    table.set("generation", status.generation);
    table.set("state", status.state);
    table.set("provider", status.provider);
    table.set("stage", status.stage);
    table.set("completed_steps", status.completed_steps);
    table.set("total_steps", status.total_steps);
    table.set("message", status.message);
    table.set_rows("diagnostics", status.diagnostics, [](TableWriter& row, const GenerationDiagnostic& diagnostic) {
        row.set("code", diagnostic.code);
        row.set("message", diagnostic.message);
    });
}

void write_font_catalog(TableWriter& table, const FontCatalogState& catalog) {
    table.set("state", catalog.state);
    table.set("message", catalog.message);
    table.set("downloading_id", catalog.downloading_id);
    table.set_rows("fonts", catalog.fonts, [](TableWriter& row, const CatalogFont& font) {
        row.set("id", font.id);
        row.set("family", font.family);
        row.set("category", font.category);
        row.set("subset", font.subset);
        row.set_list("weights", font.weights);
        row.set_list("styles", font.styles);
    });
}

void write_motion_presets(TableWriter& list, std::span<const MotionPresetSummary> presets) {
    for (const MotionPresetSummary& preset : presets)
        list.append([&](TableWriter& row) {
            row.set("id", preset.id.to_string());
            row.set("name", preset.name);
            row.set("description", preset.description);
            row.set("favorite", preset.favorite);
            row.set("compatibility", preset_compatibility_words.text(preset.compatibility));
            row.set("clip_count", preset.clip_count);
            row.set("duration_seconds", preset.duration_seconds);
            row.set("preview", [&](TableWriter& preview) {
                preview.set("waveform", "sweep");
                preview.set_table("offset", preset.preview.offset, write_point);
                if (preset.preview.scale)
                    preview.set("scale", [&](TableWriter& scale) {
                        scale.set("x", *preset.preview.scale);
                        scale.set("y", *preset.preview.scale);
                    });
                preview.set("rotation", preset.preview.rotation_degrees);
                preview.set("opacity", preset.preview.opacity);
            });
        });
}

} // namespace corvane::editor::snapshot
