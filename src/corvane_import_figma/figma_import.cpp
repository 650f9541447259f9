#include "corvane_import_figma/figma_import.hpp"

#include "corvane_base/file.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_document/scene/project_admission.hpp"
#include "corvane_import_figma/bundle_assets.hpp"
#include "corvane_import_figma/node_converter.hpp"
#include "corvane_json/parser.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace corvane::import_figma {
namespace {

using document::ImportOutcome;

constexpr std::string_view bundle_format = "lumenfold-figma";
constexpr std::string_view default_project_name = "Imported Figma bundle";

std::string parse_failure(std::string_view text, const json::Error& error) {
    const json::TextPosition end = json::locate(text, utf8::trim_end(text).size());
    const bool at_end =
        error.kind == json::ErrorKind::Syntax &&
        (error.position.line > end.line || (error.position.line == end.line && error.position.column >= end.column));
    if (error.kind == json::ErrorKind::RecursionLimit)
        return fmt::format("the Figma bundle nests its layers more deeply than can be read ({})",
                           json::describe(error));
    if (at_end)
        return fmt::format("the Figma bundle ends early, at line {}, column {}; it may be cut short ({})",
                           error.position.line, error.position.column, error.message);
    return fmt::format("the Figma bundle is not valid JSON: {}", json::describe(error));
}

std::string project_name_of(json::Value envelope, std::string_view source_name) {
    if (const auto name = envelope["name"].as_string(); name && !utf8::is_blank(*name)) return std::string(*name);
    std::string_view stem = utf8::trim(source_name);
    if (const std::size_t dot = stem.rfind('.'); dot != std::string_view::npos && dot > 0) stem = stem.substr(0, dot);
    if (utf8::is_blank(stem) || !utf8::is_valid(stem)) return std::string(default_project_name);
    return std::string(stem);
}

/// The box that the node's size covers in `space`.
Rect placed_box(json::Value node, const Affine& space) {
    const Vec2 size = node_size(node);
    return (space * relative_transform(node)).map_bounds(Rect{0, 0, size.x, size.y});
}

/// The page to import when the root is a whole file.
Result<json::Value> page_of(json::Value root, document::ImportReport& report) {
    if (root["type"].as_string() != "DOCUMENT") return root;
    std::optional<json::Value> page;
    for (const json::Value child : root["children"].elements()) {
        if (child["type"].as_string() != "CANVAS") continue;
        if (!page) {
            page = child;
            continue;
        }
        report.note(ImportOutcome::Skipped, "figma_page_skipped",
                    child["id"].as_string().transform([](std::string_view id) { return std::string(id); }),
                    fmt::format("The page \"{}\" was left out; a bundle becomes one project from its first page",
                                child["name"].as_string().value_or("")));
    }
    if (!page) return fail(std::string("the Figma bundle's document has no page"));
    return *page;
}

} // namespace

Result<FigmaImport> convert_figma_bundle(std::string_view text, std::string_view source_name,
                                         const FigmaImportOptions& options) {
    if (text.size() > max_bundle_bytes)
        return fail(fmt::format("the Figma bundle is {} bytes; the maximum is {}", text.size(), max_bundle_bytes));
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (utf8::is_blank(text)) return fail(std::string("the Figma bundle is empty"));
    const auto tree = json::parse(text);
    if (!tree) return fail(parse_failure(text, tree.error()));
    const json::Value envelope = tree->root();
    if (!envelope.is_object() || envelope["format"].as_string() != bundle_format)
        return fail(fmt::format("the file is not a Figma bundle: it lacks \"format\": \"{}\"", bundle_format));
    const auto version = envelope["version"].as_u64();
    if (!version) return fail(std::string("the Figma bundle has no version number"));
    if (*version != bundle_version)
        return fail(
            fmt::format("the Figma bundle has version {}; this build reads version {}", *version, bundle_version));
    if (!envelope["root"].is_object()) return fail(std::string("the Figma bundle has no \"root\" node"));

    FigmaImport result;
    result.report.source_name = std::string(source_name);
    const json::Value root = CORVANE_TRY(page_of(envelope["root"], result.report));
    BundleAssets assets = CORVANE_TRY(read_bundle_assets(envelope));
    for (const auto& [key, why] : assets.refused_images)
        result.report.note(ImportOutcome::MissingAsset, "figma_image_unreadable", key,
                           fmt::format("The image \"{}\" could not be used: {}", key, why));
    for (const auto& [key, why] : assets.refused_fonts)
        result.report.note(ImportOutcome::MissingFont, "figma_font_unreadable", std::nullopt,
                           fmt::format("The font \"{}\" could not be used: {}", key, why));

    // A page becomes a canvas around everything on it; a single frame or layer becomes a canvas of its size.
    const bool page = root["type"].as_string() == "CANVAS";
    Affine place;
    Rect extent{0, 0, 0, 0};
    if (page) {
        std::optional<Rect> bounds;
        for (const json::Value child : root["children"].elements()) {
            const Rect box = placed_box(child, {});
            bounds = bounds ? Rect{std::min(bounds->x0, box.x0), std::min(bounds->y0, box.y0),
                                   std::max(bounds->x1, box.x1), std::max(bounds->y1, box.y1)}
                            : box;
        }
        if (!bounds) return fail(std::string("the Figma bundle's page is empty"));
        place = Affine::translate({-bounds->x0, -bounds->y0});
        extent = {0, 0, bounds->width(), bounds->height()};
    } else {
        const Vec2 size = node_size(root);
        extent = {0, 0, size.x, size.y};
        // The root stands upright at the canvas's origin, whatever turn it had on its page.
        place = relative_transform(root).inverse().value_or(Affine{});
    }
    // A canvas beyond a project's sides is scaled within them with its content, keeping its aspect.
    const auto fit = document::scale_within_project_sides(extent.width(), extent.height());
    if (!fit)
        return fail(fmt::format("the bundle's size {} × {} cannot be a project's frame, which is {} to {} units a side",
                                extent.width(), extent.height(), document::min_project_side,
                                document::max_project_side));
    place = Affine::scale(*fit) * place;
    const auto side = [&](double length) {
        return static_cast<float>(std::clamp(length * *fit, document::min_project_side, document::max_project_side));
    };
    IdSource own_ids;
    IdSource& ids = options.ids ? *options.ids : own_ids;
    result.project = document::new_project(project_name_of(envelope, source_name),
                                           {{0, 0}, {side(extent.width()), side(extent.height())}});
    if (!document::is_valid_frame(result.project.frame))
        return fail(
            fmt::format("the bundle's size {} × {} cannot be a project's frame", extent.width(), extent.height()));
    if (*fit != 1)
        result.report.note(ImportOutcome::Approximated, "figma_size_scaled", std::nullopt,
                           fmt::format("Scaled with its content from {} × {} to {} × {}, as a project is {} to {} "
                                       "units a side",
                                       extent.width(), extent.height(), result.project.frame.width(),
                                       result.project.frame.height(), document::min_project_side,
                                       document::max_project_side));
    result.project.background_color = {1, 1, 1, 0};
    result.project.fonts = assets.fonts;

    NodeConverter converter(options, assets, ids, result.project, result.report);
    if (page) {
        for (const json::Value child : root["children"].elements())
            CORVANE_TRY(converter.convert(child, place, result.project.hierarchy));
    } else {
        CORVANE_TRY(converter.convert(root, place, result.project.hierarchy));
    }
    if (const auto admitted = document::validate_incoming_project({}, ids.next<document::ProjectID>(), result.project);
        !admitted)
        return fail(fmt::format("the bundle could not be made into a valid project: {} is out of range",
                                document::refused_import_part(admitted.error().kind)));
    return result;
}

Result<FigmaImport> import_figma_bundle_file(const std::filesystem::path& path, const FigmaImportOptions& options) {
    auto bytes = read_file(path, max_bundle_bytes);
    if (!bytes) {
        if (bytes.error().is_too_large())
            return fail(
                fmt::format("the Figma bundle is {} bytes; the maximum is {}", bytes.error().size, max_bundle_bytes));
        return fail(fmt::format("could not read the Figma bundle: {}", bytes.error().cause.message()));
    }
    const std::string file_name = path.filename().string();
    const std::string source_name = utf8::is_valid(file_name) ? file_name : std::string(default_project_name);
    return convert_figma_bundle(text_of(*bytes), source_name, options);
}

} // namespace corvane::import_figma
