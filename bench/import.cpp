#include "command.hpp"

#include "corvane/frame/import_effects.hpp"
#include "corvane_base/atomic_write.hpp"
#include "corvane_editor/dispatch/editor_frame.hpp"
#include "corvane_editor/operations/imports.hpp"
#include "corvane_editor/operations/imports_3d.hpp"
#include "corvane_image/png_encoder.hpp"
#include "corvane_import_figma/figma_import.hpp"
#include "corvane_import_svg/raster_image.hpp"
#include "corvane_import_svg/svg_import.hpp"
#include "corvane_project_store/atomic_store.hpp"
#include "corvane_project_store/package/package_assembly.hpp"
#include "corvane_project_store/project_file.hpp"
#include "corvane_renderer/headless.hpp"
#include "corvane_text_layout/text_layout_context.hpp"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <filesystem>

namespace corvane::bench {
namespace {

constexpr document::Frame model_frame{{0, 0}, {1920, 1080}};

bool is_model_file(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    return extension == ".gltf" || extension == ".glb";
}

// A model goes into the selected project of an empty document, as the editor's import does.
Result<void> import_model(editor::EditorApplication& app, const std::string& path) {
    auto model = CORVANE_TRY(shell::read_model_3d(path));
    for (const std::string& warning : model.warnings) fmt::print(stderr, "warning {}\n", warning);
    const auto id = app.environment.ids.next<document::ProjectID>();
    editor::apply_history_command(app, history::Apply{document::AddProject{id, model.name, model_frame}});
    app.selection = {id};
    if (!editor::add_imported_model_3d(app, std::move(model)))
        return fail(std::string("the editor refused the imported model"));
    return {};
}

bool is_raster_image(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg" || extension == ".webp" ||
           extension == ".gif" || extension == ".bmp";
}

// An image goes into the selected project of an empty document, as the editor's import does.
Result<void> import_image(editor::EditorApplication& app, const std::string& path) {
    auto image = CORVANE_TRY(import_svg::read_raster_image_file(path));
    const auto id = app.environment.ids.next<document::ProjectID>();
    editor::apply_history_command(app, history::Apply{document::AddProject{id, image.name, model_frame}});
    app.selection = {id};
    if (!editor::add_imported_image(app, {.name = std::move(image.name),
                                          .bytes = std::move(image.bytes),
                                          .width = image.width,
                                          .height = image.height,
                                          .format = image.format}))
        return fail(std::string("the editor refused the imported image"));
    return {};
}

bool is_figma_bundle(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".lumenfold-figma" || extension == ".corvane-figma" || extension == ".json";
}

// Imports a drawing, a Figma bundle, a model or an image into an empty document as the editor does, and saves that
// document.
Result<std::string> import_drawing(const Arguments& arguments) {
    const std::string path = CORVANE_TRY(arguments.positional(0));
    const std::string out = CORVANE_TRY(arguments.positional(1));
    if (is_model_file(path) || is_raster_image(path)) {
        editor::EditorApplication app;
        const Stopwatch importing;
        if (is_model_file(path)) {
            CORVANE_TRY(import_model(app, path));
        } else {
            CORVANE_TRY(import_image(app, path));
        }
        const double import_seconds = importing.seconds();
        const auto folder = project_store::resolve_project_directory(out);
        if (!folder) return fail(describe(folder.error()));
        const auto encoded = project_store::encode_project_file(app.scene(), {}, out);
        if (!encoded) return fail(describe(encoded.error()));
        if (auto written = project_store::write_project_atomically(out, *folder, bytes_of(*encoded)); !written)
            return fail(describe(written.error()));
        const document::Project& project = app.scene().projects.entry_at(0).second;
        if (project.meshes_3d.empty())
            return fmt::format(R"({{"import_seconds":{:.6f},"entities":{}}})", import_seconds, project.entities.size());
        std::size_t vertices = 0, triangles = 0;
        for (const auto& primitive : *project.meshes_3d.front().primitives) {
            vertices += primitive.vertices.size();
            triangles += primitive.indices.size() / 3;
        }
        return fmt::format(R"({{"import_seconds":{:.6f},"entities":{},"vertices":{},"triangles":{},"textures":{}}})",
                           import_seconds, project.entities.size(), vertices, triangles, project.textures_3d.size());
    }
    text_layout::TextLayoutContext text = text_layout::new_text_layout_context();
    editor::EditorApplication app;
    const bool bundle = is_figma_bundle(path);
    const Stopwatch importing;
    auto imported = [&]() -> Result<editor::ImportedProject> {
        if (bundle) {
            import_figma::FigmaImportOptions options{.ids = &app.environment.ids,
                                                     .font_families = text.fonts.family_names()};
            auto made = CORVANE_TRY(import_figma::import_figma_bundle_file(path, options));
            return editor::ImportedProject{std::move(made.project), std::move(made.report)};
        }
        import_svg::SvgImportOptions options{.ids = &app.environment.ids,
                                             .font_families = text.fonts.family_names(),
                                             .text = &text,
                                             .painter = renderer::project_painter()};
        auto made = CORVANE_TRY(import_svg::import_svg_file(path, options));
        return editor::ImportedProject{std::move(made.project), std::move(made.report)};
    }();
    if (!imported) return fail(imported.error());
    const double import_seconds = importing.seconds();
    if (!editor::insert_imported_fragment(app, {std::move(imported->project), std::move(imported->report)}))
        return fail(std::string("the editor refused the imported project"));

    const auto folder = project_store::resolve_project_directory(out);
    if (!folder) return fail(describe(folder.error()));
    project_store::RetainedPackageFields retained;
    project_store::record_import_source(retained, bundle ? "figma-plugin" : "svg", path);
    const auto encoded = project_store::encode_project_file(app.scene(), retained, out);
    if (!encoded) return fail(describe(encoded.error()));
    if (auto written = project_store::write_project_atomically(out, *folder, bytes_of(*encoded)); !written)
        return fail(describe(written.error()));

    const editor::ImportReport& report = *app.import_report;
    const document::Project& project = app.scene().projects.entry_at(0).second;
    if (arguments.flag("--entries"))
        for (const auto& entry : report.entries)
            fmt::print(stderr, "{} {} {}: {}\n", entry.outcome, entry.code, entry.source_id.value_or("-"),
                       entry.message);
    // A picture of the result, to hold against other renderers.
    if (const auto picture = arguments.option("--render")) {
        const double width = CORVANE_TRY(arguments.number("--width", project.frame.width()));
        const double scale = width / project.frame.width();
        const auto w = static_cast<std::uint32_t>(std::lround(width));
        const auto h = static_cast<std::uint32_t>(std::lround(project.frame.height() * scale));
        renderer::HeadlessRenderer renderer = renderer::processor_headless_renderer();
        const auto rendered = renderer::render_frame_to_rgba(renderer, project, w, h, 0);
        if (!rendered) return fail(renderer::format_render_error(rendered.error()));
        const auto png = image::encode_png(rendered->pixels, {rendered->width, rendered->height});
        if (!png) return fail(png.error());
        if (!write_file_atomically(*picture, *png)) return fail(fmt::format("cannot write '{}'", *picture));
    }
    return fmt::format(R"({{"import_seconds":{:.6f},"entities":{},"groups":{},"native":{},"approximated":{},)"
                       R"("flattened":{},"skipped":{},"missing_font":{},"missing_asset":{},"entries":{}}})",
                       import_seconds, project.entities.size(), project.groups.size(), report.native,
                       report.approximated, report.flattened, report.skipped, report.missing_font, report.missing_asset,
                       report.entries.size());
}

const Command command("import",
                      "FILE(.svg|.lumenfold-figma|.gltf|.glb|.png|.jpg|.webp|.gif|.bmp) OUT.lumenfold [--entries] "
                      "[--render PNG [--width PIXELS]]",
                      import_drawing);

} // namespace
} // namespace corvane::bench
