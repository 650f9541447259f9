#include "corvane/frame/import_effects.hpp"

#include "corvane/dialogs/localized_text.hpp"
#include "corvane/dialogs/shell_platform.hpp"
#include "corvane/events/input_queue.hpp"
#include "corvane/files/texture_file.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_editor/operations/imports.hpp"
#include "corvane_editor/operations/imports_3d.hpp"
#include "corvane_editor_core/selection/selection.hpp"
#include "corvane_font_catalog/font_inspection.hpp"
#include "corvane_import_figma/figma_import.hpp"
#include "corvane_import_model/model_import.hpp"
#include "corvane_import_svg/raster_image.hpp"
#include "corvane_import_svg/svg_import.hpp"
#include "corvane_media/media_import.hpp"
#include "corvane_project_store/package/package_assembly.hpp"
#include "corvane_renderer/headless.hpp"

#include <cmath>

namespace corvane::shell {
namespace {

constexpr LocalizedText import_media_title{{
    "Import media",
    "Importar medios",
    "Importer un média",
    "Medien importieren",
}};
constexpr LocalizedText replace_media_title{{
    "Replace media",
    "Reemplazar medios",
    "Remplacer le média",
    "Medien ersetzen",
}};
constexpr LocalizedText media_filter{{
    "Time-based media",
    "Medios temporales",
    "Médias temporels",
    "Zeitbasierte Medien",
}};
constexpr LocalizedText import_font_title{{
    "Import font",
    "Importar fuente",
    "Importer une police",
    "Schrift importieren",
}};
constexpr LocalizedText font_filter{{
    "OpenType fonts",
    "Fuentes OpenType",
    "Polices OpenType",
    "OpenType-Schriften",
}};
constexpr LocalizedText media_import_failed{{
    "Could not import media",
    "No se pudieron importar los medios",
    "Impossible d’importer le média",
    "Medien konnten nicht importiert werden",
}};
constexpr LocalizedText media_replace_failed{{
    "Could not replace media",
    "No se pudieron reemplazar los medios",
    "Impossible de remplacer le média",
    "Medien konnten nicht ersetzt werden",
}};
constexpr LocalizedText media_shortened_title{{
    "Media shortened on the timeline",
    "Medios acortados en la línea de tiempo",
    "Média raccourci dans la timeline",
    "Medien in der Zeitleiste gekürzt",
}};
// {0} is the file's name, {1} its length and {2} the longest timeline, both as hours, minutes and seconds.
constexpr LocalizedText media_shortened_message{{
    "'{0}' is {1} long. The timeline plays its first {2}, the longest a timeline can be; the rest is neither played "
    "nor exported.",
    "«{0}» dura {1}. La línea de tiempo reproduce solo sus primeros {2}, la duración máxima de una línea de tiempo; "
    "el resto no se reproduce ni se exporta.",
    "« {0} » dure {1}. La timeline n’en lit que le début ({2}), la durée maximale d’une timeline ; le reste "
    "n’est ni lu ni exporté.",
    "„{0}“ ist {1} lang. Die Zeitleiste spielt nur die ersten {2}, die größte Länge einer Zeitleiste; der Rest wird "
    "weder abgespielt noch exportiert.",
}};
constexpr LocalizedText font_import_failed{{
    "Could not import font",
    "No se pudo importar la fuente",
    "Impossible d’importer la police",
    "Schrift konnte nicht importiert werden",
}};

constexpr LocalizedText import_image_title{{
    "Import image",
    "Importar imagen",
    "Importer une image",
    "Bild importieren",
}};
constexpr LocalizedText replace_image_title{{
    "Replace image",
    "Reemplazar imagen",
    "Remplacer l’image",
    "Bild ersetzen",
}};
constexpr LocalizedText image_filter{{
    "Images",
    "Imágenes",
    "Images",
    "Bilder",
}};
constexpr LocalizedText import_svg_title{{
    "Import SVG",
    "Importar SVG",
    "Importer un SVG",
    "SVG importieren",
}};
constexpr LocalizedText svg_filter{{
    "Scalable Vector Graphics",
    "Gráficos vectoriales escalables",
    "Graphiques vectoriels adaptables",
    "Skalierbare Vektorgrafiken",
}};
constexpr LocalizedText import_model_title{{
    "Import 3D model",
    "Importar modelo 3D",
    "Importer un modèle 3D",
    "3D-Modell importieren",
}};
constexpr LocalizedText model_import_failed{{
    "Could not import 3D model",
    "No se pudo importar el modelo 3D",
    "Impossible d’importer le modèle 3D",
    "3D-Modell konnte nicht importiert werden",
}};
constexpr LocalizedText model_import_warned{{
    "3D model imported with warnings",
    "Modelo 3D importado con avisos",
    "Modèle 3D importé avec avertissements",
    "3D-Modell mit Warnungen importiert",
}};
constexpr std::size_t shown_model_warnings = 20;
constexpr LocalizedText import_figma_title{{
    "Import Figma bundle",
    "Importar paquete de Figma",
    "Importer un paquet Figma",
    "Figma-Paket importieren",
}};
constexpr LocalizedText figma_filter{{
    "Lumenfold Figma bundle",
    "Paquete Figma de Lumenfold",
    "Paquet Figma Lumenfold",
    "Lumenfold-Figma-Paket",
}};
constexpr std::string_view image_import_failed = "Could not import image";
constexpr std::string_view image_replace_failed = "Could not replace image";
const std::vector<std::string> image_extensions{"png", "jpg", "jpeg", "webp", "gif"};
constexpr std::string_view svg_import_failed = "Could not import SVG";
constexpr std::string_view figma_import_failed = "Could not import Figma bundle";

const std::vector<std::string> media_extensions{"gif", "mp4", "webm", "mov", "mp3", "wav", "m4a", "aac", "ogg", "flac"};

std::filesystem::path document_folder(const App& app) {
    const auto& path = app.editor.file.document_path;
    if (!path || !path->has_parent_path()) return {};
    return path->parent_path();
}

/// The file the user picks, or none when there is no window or the dialog was cancelled.
std::optional<std::filesystem::path> choose(App& app, std::string_view title, std::string_view filter,
                                            std::vector<std::string> extensions, bool from_document_folder) {
    ShellPlatform* platform = shell_platform(app);
    if (!platform) return std::nullopt;
    return platform->choose_file_to_open({
        .title = std::string(title),
        .filters = {{std::string(filter), std::move(extensions)}},
        .folder = from_document_folder ? document_folder(app) : std::filesystem::path(),
    });
}

void show_error(App& app, std::string_view title, std::string_view message) {
    if (ShellPlatform* platform = shell_platform(app)) platform->show_error(title, message);
}

editor_core::Language language(const App& app) { return app.editor.settings.language; }

/// An imported drawing becomes a project beside the others, which the view frames.
void show_imported_project(App& app) {
    const auto project = editor_core::project_of(editor_core::primary_item(app.editor.selection));
    if (project) editor::frame_project_in_view(app.editor, *project);
}

editor::ImportedMedia editor_media(const std::filesystem::path& path, media::ImportedMedia imported) {
    const std::string stem = path.stem().string();
    editor::ImportedMedia media{
        .name = utf8::is_valid(stem) ? stem : std::string("Imported media"),
        .asset = std::move(imported.asset),
        .waveform = std::move(imported.waveform),
    };
    if (imported.poster)
        media.poster = editor::MediaPoster{.format = document::ImageFormat::Png,
                                           .bytes = std::move(imported.poster->png),
                                           .width = imported.poster->width,
                                           .height = imported.poster->height};
    return media;
}

std::string_view kind_words(document::MediaKind kind) {
    switch (kind) {
    case document::MediaKind::Video: return "video";
    case document::MediaKind::AnimatedGif: return "an animated GIF";
    case document::MediaKind::Audio: return "sound";
    }
    return "media";
}

/// What the editor did not take and why, about the file the user chose.
std::string media_refusal_text(const editor::MediaRefusal& refusal, const std::filesystem::path& path,
                               document::MediaKind kind, bool replacing) {
    using enum editor::MediaRefusal::Reason;
    const std::string file = utf8::repaired(path.filename().native());
    switch (refusal.reason) {
    case NotInEditMode:
    case NoProject:
        return replacing ? "The selected track is no longer available."
                         : "Select a project in Edit mode before "
                           "importing media.";
    case WrongKind: return "Choose media of the same visual or audio kind as the selected track.";
    case HeldAsOtherKind:
        return fmt::format("'{}' has the same content as media that this project already holds as another kind, so "
                           "it cannot be added as {}.",
                           file, kind_words(kind));
    case NotTaken: break;
    }
    if (refusal.detail.empty()) return fmt::format("'{}' could not be added to the project.", file);
    return fmt::format("'{}' could not be added to the project: {}.", file, refusal.detail);
}

/// Why the picture in `path` was not read, about the file the user chose.
std::string image_refusal_text(const std::filesystem::path& path, std::string_view reason) {
    return fmt::format("'{}' could not be imported: {}.", utf8::repaired(path.filename().native()), reason);
}

/// A picture read from a file, as the editor takes it in.
editor::ImportedImage imported_image(import_svg::RasterImage image) {
    return {.name = std::move(image.name),
            .bytes = std::move(image.bytes),
            .width = image.width,
            .height = image.height,
            .format = image.format};
}

} // namespace

void read_missing_waveforms(App& app) {
    auto& cache = app.editor.waveform_cache;
    // A document in place of another has no history that could bring the other's sounds back.
    std::erase_if(cache, [&](const auto& entry) {
        return std::ranges::none_of(app.editor.scene().projects.values(), [&](const document::Project& project) {
            return std::ranges::any_of(project.media,
                                       [&](const document::MediaAsset& asset) { return asset.id == entry.first; });
        });
    });
    for (const document::Project& project : app.editor.scene().projects.values()) {
        for (const document::MediaAsset& asset : project.media) {
            if (!asset.metadata.audio || cache.contains(asset.id)) continue;
            if (auto peaks = media::waveform_of(asset); !peaks.empty()) cache[asset.id] = std::move(peaks);
        }
    }
}

void import_image_file(App& app, const std::filesystem::path& path) {
    auto image = import_svg::read_raster_image_file(path);
    if (!image) return show_error(app, image_import_failed, image_refusal_text(path, image.error()));
    if (!editor::add_imported_image(app.editor, imported_image(std::move(*image))))
        return show_error(app, image_import_failed, "Select a project in Edit mode before importing an image.");
    request_frame(app);
}

Result<editor::ImportedModel> read_model_3d(const std::filesystem::path& path) {
    const std::string stem = path.stem().string();
    const bool named = utf8::is_valid(stem) && !utf8::is_blank(stem);
    const auto document = CORVANE_TRY(import_model::read_gltf_file(path));
    auto model = CORVANE_TRY(import_model::import_gltf_model(document, named ? stem : "Imported mesh"));
    editor::ImportedModel imported{
        .name = named ? stem : "Imported model", .mesh = std::move(model.mesh), .textures = std::move(model.textures)};
    for (const auto& warning : model.warnings) imported.warnings.push_back(warning.code + ": " + warning.message);
    return imported;
}

std::string model_warning_message(const std::vector<std::string>& lines) {
    std::string message;
    for (std::size_t i = 0; i < std::min(lines.size(), shown_model_warnings); ++i)
        message += (i ? "\n" : "") + lines[i];
    if (lines.size() > shown_model_warnings)
        message += fmt::format("\n… and {} more diagnostics", lines.size() - shown_model_warnings);
    return message;
}

void import_model_3d_file(App& app, const std::filesystem::path& path) {
    const std::string_view failed = model_import_failed.in(language(app));
    auto model = read_model_3d(path);
    if (!model) return show_error(app, failed, model.error());
    const std::vector<std::string> warnings = model->warnings;
    if (!editor::add_imported_model_3d(app.editor, std::move(*model)))
        return show_error(app, failed, "Select a project in Edit mode before importing a 3D model.");
    request_frame(app);
    if (warnings.empty()) return;
    if (ShellPlatform* platform = shell_platform(app))
        platform->show_warning(model_import_warned.in(language(app)), model_warning_message(warnings));
}

void perform(App& app, const editor::effect::ImportModel3d&) {
    const auto path = choose(app, import_model_title.in(language(app)), "glTF", {"gltf", "glb"}, true);
    if (path) import_model_3d_file(app, *path);
}

void import_svg_file(App& app, const std::filesystem::path& path) {
    // Masks and blending the document cannot hold as layers are drawn into pictures as the canvas would draw them.
    const import_svg::SvgImportOptions options{.ids = &app.editor.environment.ids,
                                               .font_families = app.font_families,
                                               .text = &app.text_layout,
                                               .painter = renderer::project_painter()};
    auto drawing = import_svg::import_svg_file(path, options);
    if (!drawing) return show_error(app, svg_import_failed, drawing.error());
    if (!editor::insert_imported_fragment(app.editor, {std::move(drawing->project), std::move(drawing->report)}))
        return show_error(app, svg_import_failed, "Switch to Edit mode before importing an SVG.");
    project_store::record_import_source(app.store.retained, "svg", path);
    show_imported_project(app);
    request_frame(app);
}

void import_figma_bundle(App& app, const std::filesystem::path& path) {
    const import_figma::FigmaImportOptions options{.ids = &app.editor.environment.ids,
                                                   .font_families = app.font_families};
    auto bundle = import_figma::import_figma_bundle_file(path, options);
    if (!bundle) return show_error(app, figma_import_failed, bundle.error());
    if (!editor::insert_imported_fragment(app.editor, {std::move(bundle->project), std::move(bundle->report)}))
        return show_error(app, figma_import_failed, "Switch to Edit mode before importing a Figma bundle.");
    project_store::record_import_source(app.store.retained, "figma-plugin", path);
    show_imported_project(app);
    request_frame(app);
}

void perform(App& app, const editor::effect::ImportImage&) {
    const auto path =
        choose(app, import_image_title.in(language(app)), image_filter.in(language(app)), image_extensions, true);
    if (path) import_image_file(app, *path);
}

void perform(App& app, const editor::effect::ReplaceImage& effect) {
    const auto path =
        choose(app, replace_image_title.in(language(app)), image_filter.in(language(app)), image_extensions, true);
    if (!path) return;
    auto image = import_svg::read_raster_image_file(*path);
    if (!image) return show_error(app, image_replace_failed, image_refusal_text(*path, image.error()));
    if (!editor::replace_image_asset(app.editor, effect.project, effect.entity, imported_image(std::move(*image))))
        return show_error(app, image_replace_failed, "The image layer is no longer available in Edit mode.");
    request_frame(app);
}

void perform(App& app, const editor::effect::ImportSvg&) {
    const auto path = choose(app, import_svg_title.in(language(app)), svg_filter.in(language(app)), {"svg"}, true);
    if (path) import_svg_file(app, *path);
}

void perform(App& app, const editor::effect::ImportFigmaBundle&) {
    const auto path = choose(app, import_figma_title.in(language(app)), figma_filter.in(language(app)),
                             {"lumenfold-figma", "corvane-figma", "json"}, true);
    if (path) import_figma_bundle(app, *path);
}

void perform(App& app, const editor::effect::ImportMaterialTexture& effect) {
    const auto path = choose(app, "Choose material texture", "Textures", {"png", "jpg", "jpeg", "webp"}, false);
    if (!path) return;
    auto texture = load_texture_file(*path, false);
    if (!texture) return show_error(app, "Could not import texture", texture.error());
    if (!editor::assign_material_texture(app.editor, effect.project, effect.entity, effect.slot, std::move(*texture)))
        return show_error(app, "Could not assign texture",
                          "The selected layer or material slot is no longer available.");
    request_frame(app);
}

void perform(App& app, const editor::effect::ImportEnvironment& effect) {
    const auto path = choose(app, "Choose HDR environment", "Radiance HDR", {"hdr"}, false);
    if (!path) return;
    auto texture = load_texture_file(*path, true);
    if (!texture) return show_error(app, "Could not import environment", texture.error());
    if (!editor::assign_environment_map(app.editor, effect.project, std::move(*texture)))
        return show_error(app, "Could not assign environment", "The selected project is no longer available.");
    request_frame(app);
}

/// Hours, minutes and seconds, as 10:00:00.
std::string clock_text(double seconds) {
    const auto whole = static_cast<std::uint64_t>(std::max(std::floor(seconds), 0.0));
    return fmt::format("{}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
}

/// Says so when the timeline cannot hold the whole of what was just imported.
void warn_when_shortened(App& app, const std::filesystem::path& path, const document::MediaAsset& asset) {
    const double kept = editor::timeline_seconds_of(asset);
    if (!(kept < asset.metadata.duration_seconds)) return;
    ShellPlatform* platform = shell_platform(app);
    if (!platform) return;
    const std::string message =
        fmt::format(fmt::runtime(media_shortened_message.in(language(app))), utf8::repaired(path.filename().native()),
                    clock_text(asset.metadata.duration_seconds), clock_text(kept));
    platform->show_warning(media_shortened_title.in(language(app)), message);
}

void perform(App& app, const editor::effect::ImportMedia&) {
    const auto path =
        choose(app, import_media_title.in(language(app)), media_filter.in(language(app)), media_extensions, true);
    if (!path) return;
    const std::string_view title = media_import_failed.in(language(app));
    auto imported = media::import_media_file(*path);
    if (!imported) return show_error(app, title, imported.error());
    const document::MediaAsset asset = imported->asset;
    if (auto added = editor::add_imported_media(app.editor, editor_media(*path, std::move(*imported))); !added)
        return show_error(app, title, media_refusal_text(added.error(), *path, asset.metadata.kind, false));
    request_frame(app);
    warn_when_shortened(app, *path, asset);
}

void perform(App& app, const editor::effect::ReplaceMedia& effect) {
    const auto path =
        choose(app, replace_media_title.in(language(app)), media_filter.in(language(app)), media_extensions, true);
    if (!path) return;
    const std::string_view title = media_replace_failed.in(language(app));
    auto imported = media::import_media_file(*path);
    if (!imported) return show_error(app, title, imported.error());
    const document::MediaKind kind = imported->asset.metadata.kind;
    if (auto replaced = editor::replace_media_asset(app.editor, effect.project, effect.media_track,
                                                    editor_media(*path, std::move(*imported)));
        !replaced)
        return show_error(app, title, media_refusal_text(replaced.error(), *path, kind, true));
    request_frame(app);
}

void perform(App& app, const editor::effect::ImportFont&) {
    const auto path =
        choose(app, import_font_title.in(language(app)), font_filter.in(language(app)), {"ttf", "otf"}, true);
    if (!path) return;
    const std::string_view title = font_import_failed.in(language(app));
    auto font = font_catalog::import_font_file(*path);
    if (!font) return show_error(app, title, font_catalog::describe(font.error()));
    document::FontAsset asset{.id = font->content_id,
                              .family = std::move(font->family),
                              .weight = font->weight,
                              .style = font->style,
                              .bytes = std::move(font->bytes)};
    if (!editor::apply_imported_font(app.editor, std::move(asset)))
        return show_error(app, title, "Select a project in Edit mode before importing a font.");
    request_frame(app);
}

} // namespace corvane::shell
