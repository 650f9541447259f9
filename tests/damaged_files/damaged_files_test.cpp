#include "damaged_run.hpp"

#include "corvane/files/texture_file.hpp"
#include "corvane/user_files/preferences.hpp"
#include "corvane_base/embedded_files.hpp"
#include "corvane_base/file.hpp"
#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_document/format/clipboard_text.hpp"
#include "corvane_document/format/document_file.hpp"
#include "corvane_document/fragment/fragment_selection.hpp"
#include "corvane_editor/dispatch/editor_frame.hpp"
#include "corvane_editor/operations/imports.hpp"
#include "corvane_editor/operations/imports_3d.hpp"
#include "corvane_editor/state/editor_application.hpp"
#include "corvane_export/svg/svg_export.hpp"
#include "corvane_font_catalog/catalog_formats.hpp"
#include "corvane_font_catalog/font_inspection.hpp"
#include "corvane_image/decode.hpp"
#include "corvane_image/png_encoder.hpp"
#include "corvane_import_figma/bundle_fixture.hpp"
#include "corvane_import_model/model_import.hpp"
#include "corvane_import_svg/raster_image.hpp"
#include "corvane_import_svg/svg_import.hpp"
#include "corvane_media/gif/animated_gif.hpp"
#include "corvane_motion_presets/preset_library.hpp"
#include "corvane_path_tracer/path_traced_frame.hpp"
#include "corvane_project_store/project_file.hpp"
#include "corvane_project_store/recent/recent_projects.hpp"
#include "corvane_renderer/headless.hpp"
#include "corvane_renderer/render_error.hpp"
#include "corvane_showcase/showcase.hpp"
#include "corvane_templates/builtins.hpp"
#include "corvane_templates/instantiation.hpp"
#include "corvane_text_layout/glyph_layout.hpp"
#include "corvane_text_layout/text_layout_context.hpp"
#include "corvane_three_d/frame_builder.hpp"
#include "support/cube_model.hpp"
#include "support/rich_document.hpp"
#include "support/scratch_folder.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

// Damaged copies of the files the program reads, each fed to its reader: see damaged_run.hpp for the rules and for
// running longer.
namespace corvane::damaged_files {
namespace {

namespace fs = std::filesystem;

/// Gives the editor ids from `seed` and one selected project of 640 x 360 points, as an import goes into.
void add_selected_project(editor::EditorApplication& app, std::uint64_t seed, const std::string& name) {
    app.environment.ids = IdSource(seed);
    const auto project = app.environment.ids.next<document::ProjectID>();
    editor::apply_history_command(
        app, history::Apply{document::AddProject{project, name, document::Frame{{0, 0}, {640, 360}}}});
    app.selection = {project};
}

Bytes bytes_of_text(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::optional<Bytes> installed_file(const fs::path& path) {
    auto bytes = read_file(path, std::uint64_t{64} << 20);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

/// LUMENFOLD_MUTATION_LARGE=1 adds the good files that take long to read: every showcase piece, a large model.
bool large_files() { return environment_number("LUMENFOLD_MUTATION_LARGE", 0) != 0; }

/// A few showcase pieces spread over the hub's order, or every one of them.
std::vector<showcase::Piece> some_pieces() {
    const std::vector<showcase::Piece> pieces = showcase::showcase_pieces();
    const std::size_t wanted = large_files() ? pieces.size() : std::min<std::size_t>(4, pieces.size());
    std::vector<showcase::Piece> chosen;
    for (std::size_t index = 0; index < wanted; ++index) chosen.push_back(pieces[index * pieces.size() / wanted]);
    // A piece in 3D builds what no other does.
    for (const showcase::Piece& piece : pieces) {
        if (std::ranges::any_of(chosen, [&](const showcase::Piece& taken) { return taken.slug == piece.slug; }))
            continue;
        if (showcase::build_piece(piece).entities_3d.empty()) continue;
        chosen.push_back(piece);
        break;
    }
    return chosen;
}

document::Scene scene_of(document::Project project, std::uint64_t seed) {
    IdSource ids(seed);
    document::Scene scene;
    scene.projects.insert(ids.next<document::ProjectID>(), std::move(project));
    return scene;
}

/// A path long enough that a document reads its list of nodes from the text one node at a time, as a traced drawing
/// or a long recording of the pen holds.
document::Scene long_path_scene(std::uint64_t seed) {
    constexpr std::size_t node_count = 12'000;
    std::vector<document::PathNode> nodes;
    for (std::size_t index = 0; index < node_count; ++index) {
        const auto step = static_cast<float>(index);
        nodes.push_back({.position = {step * 0.05f, static_cast<float>(index % 37) * 9.5f},
                         .out_handle = index % 3 ? std::nullopt : std::optional<document::Position>({step, 1.25f})});
    }
    IdSource ids(seed);
    document::Project project = document::new_project("Trail", document::Frame{{0, 0}, {640, 360}});
    const auto id = ids.next<document::EntityID>();
    project.entities.insert(id, document::new_shape_entity(document::Shape{
                                    .geometry = document::PathGeometry{{{.nodes = std::move(nodes)}}},
                                    .stroke = document::WireStroke{.color = document::opaque_black, .width = 2}}));
    project.hierarchy.push_back(id);
    return scene_of(std::move(project), seed);
}

/// Scenes as the program makes them: the hand-written document with every record, showcase pieces, a template with
/// its slots, two linked projects, and imported pictures and models.
std::vector<std::pair<std::string, document::Scene>> good_scenes() {
    std::vector<std::pair<std::string, document::Scene>> scenes;
    scenes.emplace_back("rich-document", document::decode_document_file(test::rich_document_text()).value().scene);
    for (const showcase::Piece& piece : some_pieces())
        scenes.emplace_back(std::string(piece.slug), scene_of(showcase::build_piece(piece), fnv1a(piece.slug)));

    IdSource ids(7);
    const templates::TemplatePackage& package = templates::builtin_templates().front();
    auto made = templates::instantiate_template(package, {}, ids).value();
    scenes.emplace_back("template-" + package.slug, scene_of(std::move(made.project), 8));

    document::Scene linked;
    const auto first = ids.next<document::ProjectID>(), second = ids.next<document::ProjectID>();
    document::Project head = showcase::build_piece(showcase::showcase_pieces().front());
    head.next_project = second;
    linked.projects.insert(first, std::move(head));
    linked.projects.insert(second, templates::instantiate_template(package, {}, ids).value().project);
    scenes.emplace_back("linked-projects", std::move(linked));

    editor::EditorApplication app;
    add_selected_project(app, 9, "Imports");
    Bytes pixels;
    for (int at = 0; at < 16 * 8; ++at) pixels.insert(pixels.end(), {std::uint8_t(at * 2), 90, 200, 255});
    const Bytes png = image::encode_png(pixels, {16, 8}).value();
    EXPECT_TRUE(editor::add_imported_image(app, {.name = "Swatch",
                                                 .bytes = SharedBytes(Bytes(png)),
                                                 .width = 16,
                                                 .height = 8,
                                                 .format = document::ImageFormat::Png}));
    const Bytes glb = test::cube_glb();
    auto model = import_model::import_gltf_model(import_model::read_gltf_bytes(glb, {}).value(), "Cube").value();
    EXPECT_TRUE(editor::add_imported_model_3d(app, {.name = "Cube", .mesh = model.mesh, .textures = model.textures}));
    scenes.emplace_back("imported-image-and-model", app.scene());
    return scenes;
}

/// The scenes that are saved as documents, with a long path besides.
std::vector<std::pair<std::string, document::Scene>> document_scenes() {
    std::vector<std::pair<std::string, document::Scene>> scenes = good_scenes();
    scenes.emplace_back("long-path", long_path_scene(13));
    return scenes;
}

/// The 3D part of a frame as the processor builds it, and a few traced pixels of it.
void build_and_trace(const document::Project& project, renderer::HeadlessRenderer& renderer) {
    constexpr std::uint32_t width = 12, height = 8;
    (void)three_d::build_three_d_frame(document::evaluate_project_at(project, 0.5), renderer.text, 1);
    const path_tracer::TraceSettings settings{.samples_per_pixel = 2, .max_bounces = 2, .denoise = true, .threads = 2};
    renderer::RgbaFrame base{.pixels = Bytes(std::size_t{width} * height * 4), .width = width, .height = height};
    (void)path_tracer::render_path_traced_frame(
        renderer, std::move(base), project, 0.5, settings, [] { return false; }, [](float) {});
}

/// A scene that opened must save and open again as itself, its 2D projects must draw and its 3D ones be traced.
std::optional<std::string> sound_scene(const document::Scene& scene, const project_store::RetainedPackageFields& kept) {
    const fs::path path = "damaged.lumenfold";
    auto text = project_store::encode_project_file(scene, kept, path);
    if (!text) return "it opens but does not save: " + project_store::describe(text.error());
    auto again = project_store::decode_project_file(*text, path);
    if (!again) return "it saves but does not open again: " + project_store::describe(again.error());
    if (!(again->file.scene == scene)) return std::string("it opens again as another scene");
    renderer::HeadlessRenderer renderer = renderer::processor_headless_renderer();
    for (const auto& [id, project] : scene.projects) {
        if (!project.entities_3d.empty()) {
            build_and_trace(project, renderer);
            continue;
        }
        for (double seconds : {0.0, 0.7}) (void)renderer::render_frame_to_rgba(renderer, project, 48, 27, seconds);
    }
    return std::nullopt;
}

TEST(DamagedFiles, ProjectFilesOpenSoundlyOrAreRefused) {
    std::vector<GoodFile> files;
    for (const auto& [name, scene] : document_scenes())
        files.push_back({name, bytes_of_text(project_store::encode_project_file(scene, {}, name).value())});
    run_damaged_reads("project file", files, json_damage(), [](const Bytes& input, bool& accepted) {
        auto opened = project_store::decode_project_file(text_of(input), "damaged.lumenfold");
        if (!opened) {
            if (project_store::describe(opened.error()).empty()) return std::optional<std::string>("an empty error");
            return std::optional<std::string>();
        }
        accepted = true;
        return sound_scene(opened->file.scene, opened->retained());
    });
}

TEST(DamagedFiles, RecoverySnapshotsOpenSoundlyOrAreRefused) {
    std::vector<GoodFile> files;
    for (const auto& [name, scene] : document_scenes())
        files.push_back({name, bytes_of_text(document::write_document_file_json({.scene = scene}).value())});
    run_damaged_reads("document", files, json_damage(), [](const Bytes& input, bool& accepted) {
        auto file = document::decode_document_file(text_of(input));
        if (!file) return std::optional<std::string>();
        accepted = true;
        return sound_scene(file->scene, {});
    });
}

TEST(DamagedFiles, PastedTextIsTakenSoundlyOrRefused) {
    std::vector<GoodFile> files{{"rich-fragment", bytes_of_text(test::rich_fragment_text())}};
    for (const auto& [name, scene] : good_scenes()) {
        const document::Project& project = scene.projects.entry_at(0).second;
        auto fragment = document::fragment_from_roots(project, project.hierarchy);
        if (!fragment) continue;
        files.push_back({name, bytes_of_text(document::export_fragment_json(*fragment).value())});
    }
    run_damaged_reads("pasted text", files, json_damage(), [](const Bytes& input, bool& accepted) {
        auto fragment = document::parse_fragment_json(text_of(input));
        if (!fragment) return std::optional<std::string>();
        accepted = true;
        auto text = document::export_fragment_json(*fragment);
        if (!text)
            return std::optional<std::string>("a pasted fragment does not copy again: " +
                                              document::describe(text.error()));
        auto again = document::parse_fragment_json(*text);
        if (!again || !(*again == *fragment)) return std::optional<std::string>("a copied fragment pastes otherwise");
        return std::optional<std::string>();
    });
}

/// An imported project goes into the editor as the import does, and the document then saves and opens again.
std::optional<std::string> sound_import(document::Project project, document::ImportReport report) {
    editor::EditorApplication app;
    app.environment.ids = IdSource(11);
    if (!editor::insert_imported_fragment(app, {std::move(project), std::move(report)}))
        return std::optional<std::string>();
    return sound_scene(app.scene(), {});
}

/// A refused import must say why; an accepted one must be sound.
template <class Imported>
std::optional<std::string> judged_import(Imported imported, bool& accepted) {
    if (!imported) {
        if (imported.error().empty()) return std::optional<std::string>("an empty error");
        return std::optional<std::string>();
    }
    accepted = true;
    return sound_import(std::move(imported->project), std::move(imported->report));
}

TEST(DamagedFiles, DrawingsImportSoundlyOrAreRefused) {
    std::vector<GoodFile> files;
    text_layout::TextLayoutContext text = text_layout::new_text_layout_context();
    for (const auto& [name, scene] : good_scenes()) {
        const document::Project& project = scene.projects.entry_at(0).second;
        if (!project.entities_3d.empty()) continue;
        files.push_back(
            {name, bytes_of_text(exporting::write_svg_document(project, exporting::lay_out_svg_texts(project, text)))});
    }
    for (const char* icon :
         {"/usr/share/icons/hicolor/scalable/apps/gvim.svg",
          "/usr/share/icons/Adwaita/scalable/devices/camera-photo.svg", "/usr/share/icons/breeze/apps/48/kate.svg"})
        if (auto bytes = installed_file(icon)) files.push_back({fs::path(icon).filename().string(), std::move(*bytes)});
    run_damaged_reads("drawing", files, xml_damage(), [&text](const Bytes& input, bool& accepted) {
        IdSource ids(12);
        import_svg::SvgImportOptions options{.ids = &ids, .font_families = {"Roboto"}, .text = &text};
        auto imported = import_svg::convert_svg(text_of(input), "damaged", options);
        return judged_import(std::move(imported), accepted);
    });
}

TEST(DamagedFiles, FigmaBundlesImportSoundlyOrAreRefused) {
    const std::vector<GoodFile> files{{"poster", bytes_of_text(import_figma::test::poster_bundle())}};
    run_damaged_reads("figma bundle", files, json_damage(), [](const Bytes& input, bool& accepted) {
        IdSource ids(13);
        import_figma::FigmaImportOptions options{.ids = &ids, .font_families = {"Roboto"}};
        auto imported = import_figma::convert_figma_bundle(text_of(input), "damaged", options);
        return judged_import(std::move(imported), accepted);
    });
}

TEST(DamagedFiles, PicturesDecodeWithinTheirLimitsOrAreRefused) {
    std::vector<GoodFile> pngs, others;
    Bytes pixels;
    for (int at = 0; at < 9 * 7; ++at) pixels.insert(pixels.end(), {std::uint8_t(at * 4), 30, 99, std::uint8_t(at)});
    pngs.push_back({"written", image::encode_png(pixels, {9, 7}).value()});
    for (const fs::path& folder : {fs::path(CORVANE_SOURCE_DIR) / "docs/images",
                                   fs::path("/usr/share/doc/libxslt1-dev/html"), fs::path("/usr/share/pixmaps")}) {
        std::error_code error;
        std::size_t taken = 0;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (taken >= 3 || !entry.is_regular_file()) continue;
            auto bytes = installed_file(entry.path());
            if (!bytes || !image::detect_format(*bytes)) continue;
            ++taken;
            (image::detect_format(*bytes) == image::Format::Png ? pngs : others)
                .push_back({entry.path().filename().string(), std::move(*bytes)});
        }
    }
    const Read read = [](const Bytes& input, bool& accepted) {
        auto image = import_svg::check_raster_image(input, "damaged");
        if (!image) {
            if (image.error().empty()) return std::optional<std::string>("an empty error");
            return std::optional<std::string>();
        }
        accepted = true;
        if (image->width < 1 || image->height < 1 || image->width > import_svg::max_image_side ||
            image->height > import_svg::max_image_side)
            return std::optional<std::string>(fmt::format("a picture of {}×{} is taken", image->width, image->height));
        return std::optional<std::string>();
    };
    run_damaged_reads(
        "png picture", pngs, [](Mutator& mutator, Bytes good) { return mutator.png(std::move(good)); }, read);
    run_damaged_reads("picture", others, byte_damage(), read);

    std::vector<GoodFile> gifs;
    for (const GoodFile& file : others)
        if (image::detect_format(file.bytes) == image::Format::Gif) gifs.push_back(file);
    run_damaged_reads("animated gif", gifs, byte_damage(), [](const Bytes& input, bool& accepted) {
        auto gif = media::decode_animated_gif(input, {});
        if (!gif) return std::optional<std::string>();
        accepted = true;
        if (gif->frames.empty() || !(gif->duration_seconds > 0))
            return std::optional<std::string>("an animation without frames or length is taken");
        return std::optional<std::string>();
    });
}

/// A Radiance picture of 16 × 4 pixels, in run-length rows when `compressed`, else in flat ones.
Bytes radiance_picture(bool compressed) {
    constexpr int width = 16, height = 4;
    std::string text = fmt::format("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\nEXPOSURE=1.0\n\n-Y {} +X {}\n", height, width);
    for (int y = 0; y < height; ++y) {
        if (compressed) {
            text += {2, 2, 0, static_cast<char>(width)};
            // Each channel: a run of the whole row, or a literal of every pixel.
            for (int channel = 0; channel < 4; ++channel) {
                if (channel % 2 == 0) {
                    text += {static_cast<char>(128 + width), static_cast<char>(100 + y * 10 + channel)};
                } else {
                    text += static_cast<char>(width);
                    for (int x = 0; x < width; ++x) text += static_cast<char>(channel == 3 ? 128 : x * 8);
                }
            }
        } else {
            for (int x = 0; x < width; ++x) text += {static_cast<char>(x * 16), static_cast<char>(y * 60), 90, '\x81'};
        }
    }
    return bytes_of_text(text);
}

TEST(DamagedFiles, EnvironmentPicturesDecodeWithinTheirLimitsOrAreRefused) {
    const std::vector<GoodFile> files{{"flat.hdr", radiance_picture(false)},
                                      {"compressed.hdr", radiance_picture(true)}};
    test::ScratchFolder folder;
    run_damaged_reads("environment", files, byte_damage(), [&folder](const Bytes& input, bool& accepted) {
        // Through the file reader that the environment import uses, then decoded as the 3D stage does.
        const fs::path path = folder / "sky.hdr";
        write_file_atomically(path, input).value();
        auto texture = shell::load_texture_file(path, true);
        if (!texture) return std::optional<std::string>();
        const image::DecodeLimits limits{.max_dimension = 16384};
        auto size = image::read_size(texture->bytes.span(), image::Format::RadianceHdr);
        if (!size) return std::optional<std::string>();
        auto picture = image::decode_radiance_hdr(texture->bytes.span(), limits);
        if (!picture) return std::optional<std::string>();
        accepted = true;
        if (picture->size.width != size->width || picture->size.height != size->height ||
            picture->pixels.size() != std::size_t{picture->size.width} * picture->size.height * 3)
            return std::optional<std::string>("the picture is not of the size its header gives");
        return std::optional<std::string>();
    });
}

TEST(DamagedFiles, ModelsImportSoundlyOrAreRefused) {
    std::vector<GoodFile> files{{"cube.glb", test::cube_glb()}};
    const fs::path installed = "/usr/share/assimp/models/glTF2";
    std::vector<std::string> names{"BoxTextured-glTF-Binary/BoxTextured.glb",
                                   "BoxTextured-glTF-Embedded/BoxTextured.gltf"};
    if (large_files()) names.push_back("2CylinderEngine-glTF-Binary/2CylinderEngine.glb");
    for (const std::string& name : names)
        if (auto bytes = installed_file(installed / name)) files.push_back({name, std::move(*bytes)});
    run_damaged_reads(
        "model", files,
        [](Mutator& mutator, Bytes good) {
            const bool binary = good.size() >= 4 && good[0] == 'g' && good[1] == 'l' && good[2] == 'T';
            if (binary) return mutator.glb(std::move(good));
            std::string damaged = mutator.json(std::string(good.begin(), good.end()));
            return Bytes(damaged.begin(), damaged.end());
        },
        [](const Bytes& input, bool& accepted) {
            auto document = import_model::read_gltf_bytes(input, {});
            if (!document) return std::optional<std::string>();
            auto model = import_model::import_gltf_model(*document, "Damaged");
            if (!model) {
                if (model.error().empty()) return std::optional<std::string>("an empty error");
                return std::optional<std::string>();
            }
            accepted = true;
            editor::EditorApplication app;
            add_selected_project(app, 14, "Model");
            if (!editor::add_imported_model_3d(app,
                                               {.name = "Damaged", .mesh = model->mesh, .textures = model->textures}))
                return std::optional<std::string>();
            return sound_scene(app.scene(), {});
        });
}

TEST(DamagedFiles, FontsAreInspectedAndSetOrRefused) {
    std::vector<GoodFile> files{{"roboto", Bytes(embedded_text_font().begin(), embedded_text_font().end())}};
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf"})
        if (auto bytes = installed_file(path)) files.push_back({fs::path(path).filename().string(), std::move(*bytes)});
    run_damaged_reads("font", files, byte_damage(), [](const Bytes& input, bool& accepted) {
        auto font = font_catalog::inspect_font_bytes(SharedBytes(Bytes(input)));
        if (!font) return std::optional<std::string>();
        accepted = true;
        const document::FontAsset asset{.id = font->content_id,
                                        .family = font->family,
                                        .weight = font->weight,
                                        .style = font->style,
                                        .bytes = font->bytes};
        text_layout::TextLayoutContext context =
            text_layout::new_text_layout_context(text_layout::SystemFonts::Exclude);
        context.fonts.register_fonts(std::span(&asset, 1));
        document::TextEntity text{.content = "Hello, Wörld 0123 ffi AV"};
        text.style.font_family = asset.family;
        text.style.font_weight = asset.weight;
        text.style.font_style = asset.style;
        if (auto glyphs = text_layout::layout_text_glyphs(text, text.content, context))
            (void)text_layout::outline_of(glyphs->clusters).flattened(0.25);
        return std::optional<std::string>();
    });
}

// What the web font service answers, as it answers it.
TEST(DamagedFiles, WebFontAnswersAreReadOrRefused) {
    const std::vector<GoodFile> catalogue{{"catalogue", bytes_of_text(R"([
        {"id":"roboto","family":"Roboto","subsets":["latin","cyrillic"],"weights":[100,400,700],
         "styles":["normal","italic"],"defSubset":"latin","variable":true,"lastModified":"2024-01-01",
         "category":"sans-serif","type":"google"},
        {"id":"lora","family":"Lora","subsets":["latin"],"weights":[400],"styles":["normal"],"defSubset":"latin",
         "variable":false,"lastModified":"2023-06-30","category":"serif","type":"google"}])")}};
    run_damaged_reads("font catalogue", catalogue, json_damage(), [](const Bytes& input, bool& accepted) {
        auto fonts = font_catalog::parse_catalog_list(input);
        if (!fonts) return std::optional<std::string>();
        accepted = true;
        for (const font_catalog::CatalogFontSummary& font : font_catalog::summarize_catalog(std::move(*fonts)))
            if (!font_catalog::is_valid_font_id(font.id))
                return std::optional<std::string>("the catalogue lists an id that is not one: " + font.id);
        return std::optional<std::string>();
    });
    const std::vector<GoodFile> details{{"details", bytes_of_text(R"({"id":"roboto","family":"Roboto",
        "npmVersion":"5.0.8","variants":{"400":{"normal":{"latin":{"url":{"woff2":"https://a/b.woff2",
        "ttf":"https://a/b.ttf"}}},"italic":{"latin":{"url":{"ttf":"https://a/i.ttf"}}}},
        "700":{"normal":{"latin":{"url":{"ttf":"https://a/bold.ttf"}}}}}})")}};
    run_damaged_reads("font details", details, json_damage(), [](const Bytes& input, bool& accepted) {
        accepted = font_catalog::parse_font_details(input).has_value();
        return std::optional<std::string>();
    });
}

TEST(DamagedFiles, UserFilesAreReadOrRefused) {
    // The motion presets: clips captured from a showcase piece, as saving a preset does.
    motion_presets::MotionPresetLibrary library;
    const document::Project piece = showcase::build_piece(showcase::showcase_pieces().front());
    motion_presets::MotionPreset preset{
        .id = Uuid{.high = 0x1234'5678'9abc'4def, .low = 0x8000'0000'0000'0001}, .name = "Captured", .tags = {"title"}};
    for (const auto& [id, clip] : piece.timeline->clips) {
        if (preset.clips.size() >= 4 || clip.target != piece.timeline->clips.entry_at(0).second.target) continue;
        preset.clips.push_back({.name = clip.name,
                                .phase = clip.phase,
                                .anchor = clip.anchor,
                                .motion_path = clip.motion_path,
                                .duration_seconds = clip.duration_seconds,
                                .fill = clip.fill,
                                .repeat = clip.repeat,
                                .tracks = clip.tracks});
    }
    library.presets.push_back(preset);
    library.easings.push_back({.name = "Snap", .segments = {document::Easing{}}});
    const std::vector<GoodFile> presets{
        {"motion-presets.json", bytes_of_text(motion_presets::write_preset_library_json(library).value())}};
    run_damaged_reads("motion presets", presets, json_damage(), [](const Bytes& input, bool& accepted) {
        auto read = motion_presets::parse_preset_library(text_of(input));
        if (!read) return std::optional<std::string>();
        accepted = true;
        auto again = motion_presets::parse_preset_library(motion_presets::write_preset_library_json(*read).value());
        if (!again || !(*again == *read)) return std::optional<std::string>("a library that loads does not save");
        return std::optional<std::string>();
    });

    test::ScratchFolder folder;
    std::vector<project_store::RecentDocumentRecord> list;
    for (const char* name : {"a.lumenfold", "b.lumenfold", "c d.lumenfold"})
        project_store::record_recent_project(list, folder.path(), folder.path() / name,
                                             std::chrono::system_clock::time_point(std::chrono::hours(480000)),
                                             [](std::string_view) {});
    const fs::path catalogue = folder.path() / project_store::recent_catalogue_name;
    const std::vector<GoodFile> recent{{"recent-projects.json", installed_file(catalogue).value()}};
    run_damaged_reads("recent projects", recent, json_damage(), [&](const Bytes& input, bool& accepted) {
        write_file_atomically(catalogue, input).value();
        bool reported = false;
        const auto read =
            project_store::load_recent_documents(folder.path(), [&](std::string_view) { reported = true; });
        accepted = !reported;
        if (read.size() > project_store::max_recent_documents)
            return std::optional<std::string>(fmt::format("{} recent documents are kept", read.size()));
        return std::optional<std::string>();
    });

    const std::vector<GoodFile> preferences{
        {"preferences.conf", bytes_of_text(shell::preferences_text({.theme = editor_core::Theme::Light}))}};
    run_damaged_reads("preferences", preferences, byte_damage(), [](const Bytes& input, bool& accepted) {
        accepted = shell::parse_preferences(text_of(input)).has_value();
        return std::optional<std::string>();
    });
}

} // namespace
} // namespace corvane::damaged_files
