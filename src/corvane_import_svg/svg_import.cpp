#include "corvane_import_svg/svg_import.hpp"

#include "corvane_base/file.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_document/scene/project_admission.hpp"
#include "corvane_import_svg/converter.hpp"
#include "corvane_import_svg/document_entities.hpp"
#include "corvane_import_svg/drawn_extent.hpp"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

namespace corvane::import_svg {
namespace {

/// What a replaced element measures when nothing says otherwise.
constexpr double default_width = assumed_drawing_width, default_height = assumed_drawing_height;

std::pair<std::size_t, std::size_t> line_and_column(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t line = static_cast<std::size_t>(std::ranges::count(before, '\n')) + 1;
    const std::size_t line_start = before.rfind('\n');
    const std::size_t column = offset - (line_start == std::string_view::npos ? 0 : line_start + 1) + 1;
    return {line, column};
}

std::string parse_failure(std::string_view text, const pugi::xml_parse_result& result) {
    const auto offset = std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0)), text.size());
    const auto [line, column] = line_and_column(text, offset);
    // When no markup starts after the fault, the file stopped inside its last tag or before closing its elements.
    const std::size_t last_open = text.rfind('<');
    const bool unfinished_tag =
        last_open != std::string_view::npos && text.find('>', last_open) == std::string_view::npos;
    const bool nothing_after = utf8::is_blank(text.substr(offset));
    const bool in_last_tag = result.status != pugi::status_end_element_mismatch &&
                             text.find('<', std::min(offset + 1, text.size())) == std::string_view::npos;
    if (unfinished_tag || nothing_after || in_last_tag)
        return fmt::format("the SVG file ends before its elements are closed, at line {}, column {}; it may be cut "
                           "short ({})",
                           line, column, result.description());
    return fmt::format("the SVG file is not well-formed XML: {} at line {}, column {}", result.description(), line,
                       column);
}

/// A side of the root as given: none when absent, "auto" or unreadable (which the attribute checks name); a
/// percentage as a fraction of `reference`, ems of the root's own font size.
std::optional<double> root_length(pugi::xml_node root, const char* name, double reference, double font_size) {
    const pugi::xml_attribute attribute = root.attribute(name);
    if (!attribute) return std::nullopt;
    const std::string_view text = trim_space(attribute.value());
    if (text == "auto") return std::nullopt;
    return parse_length(text,
                        {.viewport_width = reference,
                         .viewport_height = reference,
                         .font_size = font_size,
                         .root_font_size = font_size},
                        LengthAxis::Horizontal);
}

/// A side that SVG draws nothing for, or holds an error, refuses the drawing: a project cannot be empty.
Result<void> check_root_side(std::string_view side, std::string_view given, double length) {
    if (!std::isfinite(length))
        return fail(fmt::format("the drawing's {} \"{}\" is too large to be measured", side, given));
    if (length == 0)
        return fail(fmt::format("the drawing's {} is zero, and SVG draws nothing of a drawing without size", side));
    if (length < 0)
        return fail(fmt::format("the drawing's {} \"{}\" is negative, which SVG holds an error", side, given));
    return {};
}

/// What the drawing draws, in its own units, with lengths in percent of `percent_basis`: its layers made once for
/// their extent alone, without pictures.
Result<std::optional<Rect>> measure_drawn_extent(pugi::xml_node root, const SvgImportOptions& options,
                                                 std::string_view text, Vec2 percent_basis) {
    SvgImportOptions measuring = options;
    measuring.painter = {};
    IdSource ids(0);
    document::Project project = document::new_project("measured", {{0, 0}, {1, 1}});
    document::ImportReport report;
    Converter converter(root, measuring, ids, project, report, text);
    const LengthContext viewport{.viewport_width = percent_basis.x,
                                 .viewport_height = percent_basis.y,
                                 .root_width = percent_basis.x,
                                 .root_height = percent_basis.y};
    CORVANE_TRY(converter.convert(Affine{}, viewport));
    return drawn_extent(project);
}

std::string project_name_of(std::string_view source_name) {
    std::string_view name = utf8::trim(source_name);
    if (name.size() > 4 && equals_ignoring_case(name.substr(name.size() - 4), ".svg")) name.remove_suffix(4);
    if (utf8::is_blank(name) || !utf8::is_valid(name)) return "Imported SVG";
    return std::string(name);
}

} // namespace

Result<SvgImport> convert_svg(std::string_view text, std::string_view source_name, const SvgImportOptions& options) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (!utf8::is_valid(text)) {
        const auto [line, column] = line_and_column(text, utf8::valid_length(text));
        return fail(fmt::format("the SVG file is not UTF-8 text (line {}, column {})", line, column));
    }
    if (utf8::is_blank(text)) return fail(std::string("the SVG file is empty"));
    pugi::xml_document document;
    // The parser reads nothing outside the text and expands no declared entity; those declared in the file itself
    // are expanded here, so the document is read again without escapes when it declares any.
    unsigned parse_options = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_doctype | pugi::parse_pi;
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), parse_options, pugi::encoding_utf8);
    if (!parsed) return fail(parse_failure(text, parsed));
    EntityDeclarations entities;
    for (const pugi::xml_node node : document.children())
        if (node.type() == pugi::node_doctype) entities = read_entity_declarations(node.value());
    document::ImportReport report;
    if (!entities.empty()) {
        parse_options &= ~pugi::parse_escapes;
        document.load_buffer(text.data(), text.size(), parse_options, pugi::encoding_utf8);
        CORVANE_TRY(resolve_entity_references(document, entities, report));
    }
    const pugi::xml_node root = document.document_element();
    mark_foreign_elements(root);
    if (const auto space = foreign_namespace(root))
        return fail(fmt::format("the file's outermost element <{}> is in the namespace \"{}\", not in SVG's",
                                root.name(), *space));
    if (element_name(root) != "svg")
        return fail(fmt::format("the file's outermost element is <{}>, not <svg>", root.name()));

    IdSource own_ids;
    IdSource& ids = options.ids ? *options.ids : own_ids;
    SvgImport result;
    result.report = std::move(report);
    result.report.source_name = std::string(source_name);
    Converter converter(root, options, ids, result.project, result.report, text);
    // A style sheet the file links to is another file, which is never read.
    for (const pugi::xml_node node : document.children())
        if (node.type() == pugi::node_pi && std::string_view(node.name()) == "xml-stylesheet")
            result.report.note(document::ImportOutcome::MissingAsset, "svg_style_sheet_outside_file", std::nullopt,
                               fmt::format("The style sheet the file links to ({}) lies outside it and is never read",
                                           trim_space(node.value())));

    std::optional<Rect> view_box;
    if (const auto box = number_list(root.attribute("viewBox").value()); box && box->size() == 4) {
        const auto& v = *box;
        if (!(v[2] > 0 && v[3] > 0))
            return fail(fmt::format("the drawing's view box \"{}\" has no area, so SVG draws nothing of it",
                                    trim_space(root.attribute("viewBox").value())));
        view_box = Rect{v[0], v[1], v[0] + v[2], v[1] + v[3]};
    }
    const double reference_width = view_box           ? view_box->width()
                                   : options.viewport ? options.viewport->width
                                                      : default_width;
    const double reference_height = view_box           ? view_box->height()
                                    : options.viewport ? options.viewport->height
                                                       : default_height;
    const double font_size = converter.root_font_size();
    auto width = root_length(root, "width", reference_width, font_size);
    auto height = root_length(root, "height", reference_height, font_size);
    if (width) CORVANE_TRY(check_root_side("width", root.attribute("width").value(), *width));
    if (height) CORVANE_TRY(check_root_side("height", root.attribute("height").value(), *height));
    // Without a view box, lengths in percent are of the drawing's own size, or of the size a drawing is assumed
    // to have along a side it does not give.
    const double percent_width = width.value_or(reference_width), percent_height = height.value_or(reference_height);
    // A side that neither a length nor a view box gives spans what the drawing draws along it, and its origin.
    Point origin{0, 0};
    if (!view_box && (!width || !height) && options.embedding_depth == 0) {
        const char* missing = !width && !height ? "size" : !width ? "width" : "height";
        const auto extent = measure_drawn_extent(root, options, text, {percent_width, percent_height});
        if (!extent) return fail(extent.error());
        if (!width && *extent && (*extent)->width() > 0) {
            origin.x = std::min(0.0, (*extent)->x0);
            width = std::max(0.0, (*extent)->x1) - origin.x;
        }
        if (!height && *extent && (*extent)->height() > 0) {
            origin.y = std::min(0.0, (*extent)->y0);
            height = std::max(0.0, (*extent)->y1) - origin.y;
        }
        const double given_width = width.value_or(default_width), given_height = height.value_or(default_height);
        result.report.note(document::ImportOutcome::Approximated, "svg_size_from_drawing", std::nullopt,
                           *extent ? fmt::format("The drawing gives no {} and no view box, so its frame spans what it "
                                                 "draws and its origin: {} × {} from ({}, {})",
                                                 missing, given_width, given_height, origin.x, origin.y)
                                   : fmt::format("The drawing gives no {} and no view box, and draws nothing; its "
                                                 "frame is {} × {}, as a drawing without a size is taken to be",
                                                 missing, given_width, given_height));
        width = given_width;
        height = given_height;
    } else if (!width && !height) {
        width = reference_width;
        height = reference_height;
    } else if (!width) {
        width = view_box ? *height * view_box->width() / view_box->height() : reference_width;
    } else if (!height) {
        height = view_box ? *width * view_box->height() / view_box->width() : reference_height;
    }
    CORVANE_TRY(check_root_side("width", fmt::format("{}", *width), *width));
    CORVANE_TRY(check_root_side("height", fmt::format("{}", *height), *height));
    const auto fit = document::scale_within_project_sides(*width, *height);
    if (!fit)
        return fail(fmt::format("the drawing is {} × {}, longer on one side than {} times the other, so no project "
                                "of {} to {} units a side can hold it",
                                *width, *height, max_frame_side / min_frame_side, min_frame_side, max_frame_side));
    // The content scales with the drawing: its view box, or its own units, maps onto the frame it is given.
    const Affine root_transform =
        Affine::scale(*fit) *
        (view_box ? viewbox_transform(*view_box, *width, *height, root.attribute("preserveAspectRatio").value())
                  : Affine::translate(Vec2{-origin.x, -origin.y}));
    const double content_width = view_box ? view_box->width() : percent_width;
    const double content_height = view_box ? view_box->height() : percent_height;
    const LengthContext viewport{.viewport_width = content_width,
                                 .viewport_height = content_height,
                                 .root_width = content_width,
                                 .root_height = content_height};

    const auto frame_side = [&](double side) {
        return static_cast<float>(std::clamp(side * *fit, min_frame_side, max_frame_side));
    };
    result.project =
        document::new_project(project_name_of(source_name), {{0, 0}, {frame_side(*width), frame_side(*height)}});
    if (!document::is_valid_frame(result.project.frame))
        return fail(fmt::format("the drawing's size {} × {} cannot be a project's frame", *width, *height));
    // A drawing has no backdrop of its own.
    result.project.background_color = {1, 1, 1, 0};
    // A drawing embedded as an image is fitted into the image's box whatever its size.
    if (*fit != 1 && options.embedding_depth == 0)
        result.report.note(document::ImportOutcome::Approximated, "svg_size_scaled", std::nullopt,
                           fmt::format("Scaled with its content from {} × {} to {} × {}, as a project is {} to {} "
                                       "units a side",
                                       *width, *height, result.project.frame.width(), result.project.frame.height(),
                                       min_frame_side, max_frame_side));

    CORVANE_TRY(converter.convert(root_transform, viewport));

    if (const auto admitted = document::validate_incoming_project({}, ids.next<document::ProjectID>(), result.project);
        !admitted)
        return fail(fmt::format("the drawing could not be made into a valid project: {} is out of range",
                                document::refused_import_part(admitted.error().kind)));
    return result;
}

Result<SvgImport> import_svg_file(const std::filesystem::path& path, const SvgImportOptions& options) {
    auto bytes = read_file(path, max_svg_file_bytes);
    if (!bytes) {
        if (bytes.error().is_too_large())
            return fail(fmt::format("SVG file is {} bytes; the maximum is {}", bytes.error().size, max_svg_file_bytes));
        return fail(fmt::format("could not read SVG file: {}", bytes.error().cause.message()));
    }
    const std::string file_name = path.filename().string();
    const std::string source_name = utf8::is_valid(file_name) ? file_name : std::string("Imported SVG");
    return convert_svg(text_of(*bytes), source_name, options);
}

} // namespace corvane::import_svg
