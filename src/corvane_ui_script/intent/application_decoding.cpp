#include "corvane_intent/script_words.hpp"
#include "corvane_ui_script/intent/intent_decoders.hpp"
#include "corvane_ui_script/intent/intent_fields.hpp"

#include <fmt/format.h>

// The shell's intents: history, tools, modes, theme, language, the hub, files, imports, fonts, templates, export.
namespace corvane::ui_script {
namespace {

using namespace intent;

constexpr std::size_t max_identifier_bytes = 128;
constexpr std::size_t max_font_family_bytes = 1024;
constexpr std::size_t max_font_subset_bytes = 64;
constexpr std::uint16_t max_font_weight = 1000;
constexpr std::size_t max_template_text_bytes = 16384;
constexpr std::size_t max_template_replacements = 64;
constexpr std::uint32_t max_export_side = 16384;
constexpr std::uint16_t max_ray_samples = 1024;
constexpr std::uint16_t max_ray_bounces = 16;
constexpr std::uint16_t default_ray_samples = 4;
constexpr std::uint16_t default_ray_bounces = 3;

Intent decode_set_tool(const LuaTable& table) {
    return SetTool{.tool = read_word(table, "tool", editor_core::tool_words, "tool")};
}

Intent decode_set_spatial_gizmo_mode(const LuaTable& table) {
    return SetSpatialGizmoMode{
        .mode = read_word(table, "mode", editor_core::spatial_gizmo_mode_words, "spatial gizmo mode")};
}

Intent decode_set_spatial_transform_space(const LuaTable& table) {
    return SetSpatialTransformSpace{
        .local = read_word(table, "space", spatial_transform_space_words, "spatial transform space")};
}

Intent decode_set_spatial_helpers_visible(const LuaTable& table) {
    return SetSpatialHelpersVisible{.visible = read_flag(table, "visible")};
}

Intent decode_set_editor_mode(const LuaTable& table) {
    return SetEditorMode{.mode = read_word(table, "mode", editor_core::editor_mode_words, "editor mode")};
}

Intent decode_set_language(const LuaTable& table) {
    return SetLanguage{.language = read_word(table, "language", editor_core::language_words, "language")};
}

Intent decode_open_recent_document(const LuaTable& table) {
    return OpenRecentDocument{.recent = read_bounded_text(table, "recent", "recent document ID", max_identifier_bytes)};
}

Intent decode_instantiate_showcase_project(const LuaTable& table) {
    return InstantiateShowcaseProject{
        .showcase = read_bounded_text(table, "showcase", "showcase project ID", max_identifier_bytes)};
}

template <class Kind>
Intent decode_material_texture(const LuaTable& table) {
    Kind kind;
    kind.project = read_handle(table, "project");
    kind.entity = read_handle(table, "entity");
    kind.slot = read_non_blank_text(table, "slot", "material texture slot");
    return kind;
}

template <class Kind>
Intent decode_environment(const LuaTable& table) {
    Kind kind;
    kind.project = read_handle(table, "project");
    return kind;
}

Intent decode_download_font(const LuaTable& table) {
    DownloadFont font;
    font.id = read_bounded_text(table, "id", "font ID", max_identifier_bytes);
    font.family = read_bounded_text(table, "family", "font family", max_font_family_bytes);
    font.subset = read_bounded_text(table, "subset", "font subset", max_font_subset_bytes);
    font.weight = read_integer_u16(table, "weight", "font weight", 1, max_font_weight);
    font.style = read_word(table, "style", document::font_style_words, "text font style");
    return font;
}

Intent decode_instantiate_template(const LuaTable& table) {
    return InstantiateTemplate{.template_id = read_non_blank_text(table, "template", "template identifier")};
}

TemplateReplacement decode_template_replacement(const LuaTable& table) {
    TemplateReplacement replacement;
    replacement.slot = read_bounded_text(table, "slot", "template slot", max_identifier_bytes);
    const std::string kind = read_required_string(table, "kind");
    if (kind == "color")
        replacement.value = read_colour(table, "color", "template color");
    else if (kind == "text")
        replacement.value = read_optional_bounded_text(table, "text", "template text", max_template_text_bytes);
    else
        reject_unknown("template replacement kind", kind);
    return replacement;
}

Intent decode_instantiate_template_with_replacements(const LuaTable& table) {
    InstantiateTemplateWithReplacements instantiate;
    instantiate.template_id = read_bounded_text(table, "template", "template identifier", max_identifier_bytes);
    instantiate.replacements = read_table(table, "replacements").decode_each(decode_template_replacement);
    if (instantiate.replacements.size() > max_template_replacements)
        reject(fmt::format("template replacement list exceeds {} values", max_template_replacements));
    return instantiate;
}

Intent decode_start_export(const LuaTable& table) {
    StartExport request;
    request.format = read_word(table, "format", export_format_words, "export format");
    request.width = read_integer_u32(table, "width", 1, max_export_side);
    request.height = read_integer_u32(table, "height", 1, max_export_side);
    request.fps = read_positive_f64(table, "fps", "export FPS");
    request.start_seconds = read_non_negative_f64(table, "start_seconds");
    request.end_seconds = read_positive_f64(table, "end_seconds", "export end time");
    request.loop_playback = read_optional_flag(table, "loop_playback").value_or(true);
    request.ray_tracing = read_optional_flag(table, "ray_tracing").value_or(false);
    request.ray_samples =
        read_optional_integer_u16(table, "ray_samples", "ray tracing samples", max_ray_samples, default_ray_samples);
    request.ray_bounces =
        read_optional_integer_u16(table, "ray_bounces", "ray tracing bounces", max_ray_bounces, default_ray_bounces);
    request.ray_denoise = read_optional_flag(table, "ray_denoise").value_or(true);
    return request;
}

constexpr IntentDecoder decoders[] = {
    plain_intent<Undo>(),
    plain_intent<Redo>(),
    plain_intent<ToggleTheme>(),
    plain_intent<StartWindowDrag>(),
    plain_intent<OpenDocument>(),
    plain_intent<ShowProjectHub>(),
    plain_intent<HideProjectHub>(),
    plain_intent<SaveDocument>(),
    plain_intent<SaveDocumentAs>(),
    plain_intent<ExportReviewPackage>(),
    plain_intent<ImportImage>(),
    plain_intent<ImportMesh3d>(),
    plain_intent<ImportMedia>(),
    plain_intent<ImportFont>(),
    plain_intent<LoadFontCatalog>(),
    plain_intent<ImportSvg>(),
    plain_intent<ImportFigmaBundle>(),
    plain_intent<CancelExport>(),
    decoded_intent<SetTool>(decode_set_tool),
    decoded_intent<SetSpatialGizmoMode>(decode_set_spatial_gizmo_mode),
    decoded_intent<SetSpatialTransformSpace>(decode_set_spatial_transform_space),
    decoded_intent<SetSpatialHelpersVisible>(decode_set_spatial_helpers_visible),
    decoded_intent<SetEditorMode>(decode_set_editor_mode),
    decoded_intent<SetLanguage>(decode_set_language),
    decoded_intent<OpenRecentDocument>(decode_open_recent_document),
    decoded_intent<InstantiateShowcaseProject>(decode_instantiate_showcase_project),
    decoded_intent<ImportMaterialTexture3d>(decode_material_texture<ImportMaterialTexture3d>),
    decoded_intent<ClearMaterialTexture3d>(decode_material_texture<ClearMaterialTexture3d>),
    decoded_intent<ImportEnvironment3d>(decode_environment<ImportEnvironment3d>),
    decoded_intent<ClearEnvironment3d>(decode_environment<ClearEnvironment3d>),
    decoded_intent<DownloadFont>(decode_download_font),
    decoded_intent<InstantiateTemplate>(decode_instantiate_template),
    decoded_intent<InstantiateTemplateWithReplacements>(decode_instantiate_template_with_replacements),
    decoded_intent<StartExport>(decode_start_export),
};

} // namespace

std::span<const IntentDecoder> application_intent_decoders() { return decoders; }

} // namespace corvane::ui_script
