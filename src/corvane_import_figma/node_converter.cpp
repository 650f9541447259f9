#include "corvane_import_figma/node_converter.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_import_figma/figma_paint.hpp"
#include "corvane_import_svg/path_data.hpp"
#include "corvane_import_svg/placement.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace corvane::import_figma {
namespace {

using document::ImportOutcome;

/// Figma's own defaults for a star's points and the depth of its notches.
constexpr std::uint16_t default_star_points = 5;
constexpr double default_star_inner_ratio = 0.382;
constexpr std::uint16_t most_polygon_points = 1000;
constexpr double full_turn = 2 * std::numbers::pi;
constexpr std::size_t most_name_bytes = 1024;

bool is_frame_like(std::string_view type) {
    return type == "FRAME" || type == "COMPONENT" || type == "COMPONENT_SET" || type == "INSTANCE" || type == "SECTION";
}

std::string_view type_of(json::Value node) { return node["type"].as_string().value_or(""); }

/// The node's own name when it has a usable one.
std::string name_of(json::Value node, std::string_view fallback) {
    const auto name = node["name"].as_string();
    if (!name || name->empty() || name->size() > most_name_bytes) return std::string(fallback);
    return std::string(*name);
}

float narrow(double value) { return static_cast<float>(value); }

/// A rectangle whose corners may each have their own radius, clockwise from the top left.
BezierPath rounded_rectangle(Vec2 size, std::array<double, 4> radii) {
    const double most = std::min(size.x, size.y) / 2;
    for (double& radius : radii) radius = std::clamp(radius, 0.0, most);
    const auto [tl, tr, br, bl] = radii;
    BezierPath path;
    const auto corner = [&](double radius, Point to) {
        if (radius > 0) import_svg::append_svg_arc(path, path.current_point(), {radius, radius}, 0, false, true, to);
    };
    path.move_to({tl, 0});
    path.line_to({size.x - tr, 0});
    corner(tr, {size.x, tr});
    path.line_to({size.x, size.y - br});
    corner(br, {size.x - br, size.y});
    path.line_to({bl, size.y});
    corner(bl, {0, size.y - bl});
    path.line_to({0, tl});
    corner(tl, {tl, 0});
    path.close();
    return path;
}

std::string_view geometry_data(json::Value entry) {
    if (const auto data = entry["data"].as_string()) return *data;
    return entry["path"].as_string().value_or("");
}

/// The outlines of a vector or boolean node in its own space, joined so that each keeps its own fill.
std::optional<BezierPath> node_outline(json::Value node, bool& partial, bool& crossing, bool& too_many) {
    // A vector's own paths keep open ends for its stroke; the filled geometry is what a boolean result has.
    json::Value list = node["vectorPaths"];
    if (list.elements().empty()) list = node["fillGeometry"];
    if (list.elements().empty()) list = node["strokeGeometry"];
    BezierPath joined;
    std::size_t read = 0;
    for (const json::Value entry : list.elements()) {
        if (++read > max_paints) {
            too_many = true;
            break;
        }
        auto parsed = import_svg::parse_path_data(geometry_data(entry));
        if (!parsed.complete) partial = true;
        if (parsed.path.empty()) continue;
        const bool even_odd = entry["windingRule"].as_string().value_or("NONZERO") == "EVENODD";
        if (!import_svg::reorient_for_nonzero(parsed.path, even_odd)) crossing = true;
        import_svg::orient_clockwise(parsed.path);
        joined.append(parsed.path);
    }
    if (joined.empty() || !joined.is_finite()) return std::nullopt;
    return joined;
}

bool has_closed_subpath(const document::PathGeometry& path) {
    return std::ranges::any_of(path.subpaths, [](const document::PathSubpath& subpath) { return subpath.closed; });
}

struct ImageBox {
    Point origin;
    Vec2 size;
    bool overflows = false;
};

/// Where an image paint puts the picture in a box of `box` by its scale mode.
ImageBox image_box(std::string_view mode, Vec2 box, Vec2 picture) {
    const double fit = std::min(box.x / picture.x, box.y / picture.y);
    const double cover = std::max(box.x / picture.x, box.y / picture.y);
    if (mode == "FIT") {
        const Vec2 size = picture * fit;
        return {(box - size) / 2, size, false};
    }
    if (mode == "STRETCH") return {{0, 0}, box, false};
    const Vec2 size = picture * cover;
    return {(box - size) / 2, size, size.x > box.x * 1.0001 || size.y > box.y * 1.0001};
}

} // namespace

struct NodeConverter::Shaped {
    document::ShapeGeometry geometry;
    document::Transform transform;
    Affine full;             ///< The node's space in the project's.
    Affine node_to_geometry; ///< From the node's space to its geometry's.
    Vec2 size;
    bool encloses = true; ///< False for a line or an open path: it cannot cut a picture or be a mask.
    bool is_line = false; ///< A line takes no fill; an open path is filled as if closed, as Figma does.
};

Affine relative_transform(json::Value node) {
    const auto rows = node["relativeTransform"].elements();
    if (rows.size() == 2 && rows[0].elements().size() == 3 && rows[1].elements().size() == 3) {
        const auto at = [&](std::size_t row, std::size_t column) {
            return rows[row].elements()[column].as_double().value_or(row == column ? 1 : 0);
        };
        return {at(0, 0), at(1, 0), at(0, 1), at(1, 1), at(0, 2), at(1, 2)};
    }
    return Affine::translate({node["x"].as_double().value_or(0), node["y"].as_double().value_or(0)});
}

Vec2 node_size(json::Value node) {
    const json::Value size = node["size"];
    if (size.is_object())
        return {std::max(size["x"].as_double().value_or(0), 0.0), std::max(size["y"].as_double().value_or(0), 0.0)};
    const json::Value box = node["absoluteBoundingBox"];
    return {std::max(box["width"].as_double().value_or(0), 0.0), std::max(box["height"].as_double().value_or(0), 0.0)};
}

NodeConverter::NodeConverter(const FigmaImportOptions& options, const BundleAssets& assets, IdSource& ids,
                             document::Project& project, document::ImportReport& report)
    : options_(options), assets_(assets), ids_(ids), project_(project), report_(report) {}

Result<void> NodeConverter::convert(json::Value root, const Affine& parent_space,
                                    std::vector<document::HierarchyNode>& out) {
    node(root, parent_space, out, 0);
    if (failure_) return fail(*failure_);
    return {};
}

void NodeConverter::note(ImportOutcome outcome, std::string_view code, std::string message) {
    report_.note(outcome, code, current_id_, std::move(message));
}

bool NodeConverter::take_node() {
    if (failure_) return false;
    if (++nodes_ > max_nodes) {
        failure_ = fmt::format("the bundle holds more than {} layers", max_nodes);
        return false;
    }
    return true;
}

void NodeConverter::node(json::Value node, const Affine& parent_space, std::vector<document::HierarchyNode>& out,
                         std::size_t depth) {
    if (failure_) return;
    if (!node.is_object()) return;
    if (depth > max_node_depth) {
        failure_ = fmt::format("the bundle's layers are nested more than {} deep", max_node_depth);
        return;
    }
    if (!take_node()) return;
    current_id_ = node["id"].as_string().transform([](std::string_view id) { return std::string(id); });
    const std::size_t entries_before = report_.entries.size();
    const std::string_view type = type_of(node);
    const Affine full = parent_space * relative_transform(node);
    if (is_frame_like(type)) {
        frame(node, full, out, depth, entries_before);
        return;
    }
    if (type == "GROUP") {
        group(node, parent_space, out, depth, entries_before);
        return;
    }
    if (type == "TEXT") {
        text(node, full, out);
    } else if (type == "SLICE") {
        note(ImportOutcome::Skipped, "figma_slice_skipped", "An export slice was left out; it draws nothing");
    } else if (type == "RECTANGLE" || type == "ELLIPSE" || type == "LINE" || type == "STAR" ||
               type == "REGULAR_POLYGON" || type == "VECTOR" || type == "BOOLEAN_OPERATION") {
        leaf(node, full, out);
    } else {
        note(ImportOutcome::Skipped, "figma_node_skipped", fmt::format("A layer of type \"{}\" was left out", type));
    }
    if (report_.entries.size() == entries_before) report_.count_native();
}

void NodeConverter::children(json::Value node, const Affine& space, std::vector<document::HierarchyNode>& out,
                             std::size_t depth) {
    // A mask hides what lies above it in its parent; each further mask nests inside the one before.
    std::optional<document::GroupID> masked_by;
    // Looked up afresh each time: adding a group may move the others.
    const auto target = [&]() -> std::vector<document::HierarchyNode>& {
        return masked_by ? project_.groups.find(*masked_by)->children : out;
    };
    for (const json::Value child : node["children"].elements()) {
        if (failure_) return;
        if (child["isMask"].as_bool() == true) {
            current_id_ = child["id"].as_string().transform([](std::string_view id) { return std::string(id); });
            const auto shaped = shape_of(child, space * relative_transform(child));
            auto mask = shaped ? document::new_group_mask(ids_.next<document::MaskID>(), document::MaskMode::Vector,
                                                          shaped->geometry, shaped->transform, 1)
                               : std::unexpected(document::GroupMaskError::InvalidMaskGeometry);
            if (!mask || !shaped->encloses || !take_node()) {
                if (!failure_)
                    note(ImportOutcome::Skipped, "figma_mask_skipped",
                         "A mask without a closed outline was left out; what it masked is drawn whole");
                continue;
            }
            document::Group masked;
            masked.name = name_of(child, "Mask group");
            masked.masks.push_back(std::move(*mask));
            masked_by = add_group(std::move(masked), target());
            report_.count_native();
            continue;
        }
        std::vector<document::HierarchyNode> made;
        this->node(child, space, made, depth + 1);
        auto& members = target();
        members.insert(members.end(), made.begin(), made.end());
    }
}

void NodeConverter::frame(json::Value node, const Affine& full, std::vector<document::HierarchyNode>& out,
                          std::size_t depth, std::size_t entries_before) {
    document::Group group;
    group.name = name_of(node, "Frame");
    group.visible = node["visible"].as_bool().value_or(true);
    group.transform.opacity = narrow(std::clamp(node["opacity"].as_double().value_or(1), 0.0, 1.0));
    const Note noted = [this](ImportOutcome outcome, std::string_view code, std::string message) {
        note(outcome, code, std::move(message));
    };
    if (blend_mode_of(node, noted) != document::BlendMode::Normal)
        note(ImportOutcome::Approximated, "figma_group_blend_mode", "The frame's blend mode was left out");
    auto shaped = shape_of(node, full);
    if (shaped && node["clipsContent"].as_bool() == true) {
        document::WireGroupClip clip{shaped->geometry, shaped->transform};
        if (document::validate_group_clip(clip)) group.clip = std::move(clip);
    }
    std::vector<document::HierarchyNode> members;
    const bool painted =
        !visible_paints(node["fills"], noted).empty() || !visible_paints(node["strokes"], noted).empty();
    if (shaped && painted) {
        paint_shape(node, *shaped, members);
    } else if (!node["effects"].elements().empty()) {
        note(ImportOutcome::Skipped, "figma_frame_effect_skipped",
             "The effects of a frame without fill or stroke were left out");
    }
    if (report_.entries.size() == entries_before) report_.count_native();
    children(node, full, members, depth);
    group.children = std::move(members);
    add_group(std::move(group), out);
}

void NodeConverter::group(json::Value node, const Affine& parent_space, std::vector<document::HierarchyNode>& out,
                          std::size_t depth, std::size_t entries_before) {
    document::Group group;
    group.name = name_of(node, "Group");
    group.visible = node["visible"].as_bool().value_or(true);
    group.transform.opacity = narrow(std::clamp(node["opacity"].as_double().value_or(1), 0.0, 1.0));
    const Note noted = [this](ImportOutcome outcome, std::string_view code, std::string message) {
        note(outcome, code, std::move(message));
    };
    if (blend_mode_of(node, noted) != document::BlendMode::Normal)
        note(ImportOutcome::Approximated, "figma_group_blend_mode", "The group's blend mode was left out");
    if (!node["effects"].elements().empty())
        note(ImportOutcome::Skipped, "figma_group_effect_skipped", "The effects of a group were left out");
    if (report_.entries.size() == entries_before) report_.count_native();
    std::vector<document::HierarchyNode> members;
    // A group has no space of its own: its children are placed in the space of the frame around it.
    children(node, parent_space, members, depth);
    group.children = std::move(members);
    add_group(std::move(group), out);
}

std::optional<NodeConverter::Shaped> NodeConverter::shape_of(json::Value node, const Affine& full) {
    const std::string_view type = type_of(node);
    const Vec2 size = node_size(node);
    Shaped shaped;
    shaped.full = full;
    shaped.size = size;
    Affine geometry_to_node;
    std::optional<BezierPath> outline;
    if (type == "RECTANGLE" || is_frame_like(type)) {
        if (!(size.x > 0 && size.y > 0)) return std::nullopt;
        const double radius = node["cornerRadius"].as_double().value_or(0);
        std::array<double, 4> radii{radius, radius, radius, radius};
        const auto corners = node["rectangleCornerRadii"].elements();
        if (corners.size() == 4)
            for (std::size_t i = 0; i < 4; ++i) radii[i] = corners[i].as_double().value_or(radius);
        if (std::ranges::all_of(radii, [&](double r) { return r == radii[0]; }))
            shaped.geometry = document::RectangleGeometry{
                {narrow(size.x), narrow(size.y)}, narrow(std::clamp(radii[0], 0.0, std::min(size.x, size.y) / 2))};
        else
            outline = rounded_rectangle(size, radii);
    } else if (type == "ELLIPSE") {
        if (!(size.x > 0 && size.y > 0)) return std::nullopt;
        const json::Value arc = node["arcData"];
        const double start = arc["startingAngle"].as_double().value_or(0);
        const double end = arc["endingAngle"].as_double().value_or(full_turn);
        const double inner = std::clamp(arc["innerRadius"].as_double().value_or(0), 0.0, 0.999);
        const double sweep = std::clamp(end - start, -full_turn, full_turn);
        if (std::abs(std::abs(sweep) - full_turn) < 1e-6 && inner == 0) {
            shaped.geometry = document::EllipseGeometry{{narrow(size.x), narrow(size.y)}};
        } else {
            shaped.geometry = document::ArcGeometry{.center = {narrow(size.x / 2), narrow(size.y / 2)},
                                                    .radii = {narrow(size.x / 2), narrow(size.y / 2)},
                                                    .start_angle_degrees = narrow(start * 180 / std::numbers::pi),
                                                    .sweep_angle_degrees = narrow(sweep * 180 / std::numbers::pi),
                                                    .inner_radius = narrow(inner)};
            if (!document::validate_arc(std::get<document::ArcGeometry>(shaped.geometry))) return std::nullopt;
        }
    } else if (type == "LINE") {
        shaped.geometry = document::LineGeometry{{0, 0}, {narrow(size.x), 0}};
        shaped.encloses = false;
        shaped.is_line = true;
    } else if (type == "STAR" || type == "REGULAR_POLYGON") {
        if (!(size.x > 0 && size.y > 0)) return std::nullopt;
        const auto count = static_cast<std::uint16_t>(std::clamp<std::uint64_t>(
            node["pointCount"].as_u64().value_or(type == "STAR" ? default_star_points : 3), 3, most_polygon_points));
        if (type == "STAR") {
            // A star is drawn in a square and stretched to the node's box.
            const double radius = size.x / 2;
            const double ratio =
                std::clamp(node["innerRadius"].as_double().value_or(default_star_inner_ratio), 0.001, 0.999);
            shaped.geometry = document::StarGeometry{.center = {narrow(radius), narrow(radius)},
                                                     .outer_radius = narrow(radius),
                                                     .inner_radius = narrow(radius * ratio),
                                                     .point_count = count,
                                                     .rotation_degrees = -90};
            geometry_to_node = Affine::scale(1, size.y / size.x);
        } else {
            document::PolygonGeometry polygon;
            for (std::uint16_t i = 0; i < count; ++i) {
                const double angle = -std::numbers::pi / 2 + full_turn * i / count;
                polygon.points.push_back(
                    {narrow(size.x / 2 * (1 + std::cos(angle))), narrow(size.y / 2 * (1 + std::sin(angle)))});
            }
            shaped.geometry = std::move(polygon);
        }
    } else {
        bool partial = false, crossing = false, too_many = false;
        outline = node_outline(node, partial, crossing, too_many);
        if (!outline) return std::nullopt;
        if (too_many)
            note(ImportOutcome::Skipped, "figma_too_many_paths",
                 fmt::format("Paths beyond the first {} of the layer were left out", max_paints));
        if (partial)
            note(ImportOutcome::Approximated, "figma_path_data_error",
                 "The vector's path data has an error part way; the path is drawn up to it");
        if (crossing)
            note(ImportOutcome::Approximated, "figma_fill_rule_approximated",
                 "Crossing outlines of an even-odd fill are filled by the non-zero rule");
        if (type == "BOOLEAN_OPERATION")
            note(ImportOutcome::Flattened, "figma_boolean_flattened",
                 "The boolean operation became one path; its parts are no longer separate");
    }
    const import_svg::SplitTransform split = import_svg::split_transform(full * geometry_to_node);
    if (split.has_shear()) {
        if (outline)
            *outline = outline->transformed(split.shear);
        else
            note(ImportOutcome::Approximated, "figma_skew_dropped", "The shape's skew was left out");
    }
    shaped.transform = split.transform;
    const auto inverse = geometry_to_node.inverse();
    shaped.node_to_geometry = (outline && split.has_shear() ? split.shear : Affine{}) * inverse.value_or(Affine{});
    if (outline) {
        auto path = import_svg::to_path_geometry(*outline);
        shaped.encloses = has_closed_subpath(path);
        shaped.geometry = std::move(path);
    }
    if (!document::validate_shape_values(shaped.geometry) || !document::is_finite(shaped.transform))
        return std::nullopt;
    return shaped;
}

void NodeConverter::leaf(json::Value node, const Affine& full, std::vector<document::HierarchyNode>& out) {
    auto shaped = shape_of(node, full);
    if (!shaped) {
        note(ImportOutcome::Skipped, "figma_geometry_missing",
             fmt::format("A layer of type \"{}\" has no geometry that can be drawn", type_of(node)));
        return;
    }
    paint_shape(node, std::move(*shaped), out);
}

document::Entity NodeConverter::entity_for(json::Value node, document::EntityKind kind,
                                           const document::Transform& transform) {
    document::Entity entity = match(
        std::move(kind), [](document::Shape shape) { return document::new_shape_entity(std::move(shape)); },
        [](document::ImageEntity image) { return document::new_image_entity(std::move(image)); },
        [](document::TextEntity text) { return document::new_text_entity(std::move(text)); });
    entity.name = name_of(node, entity.name);
    entity.transform = transform;
    // A frame's own fill lies inside the frame's group, which already carries its opacity and visibility.
    if (is_frame_like(type_of(node))) return entity;
    entity.transform.opacity = narrow(std::clamp(node["opacity"].as_double().value_or(1), 0.0, 1.0));
    entity.visible = node["visible"].as_bool().value_or(true);
    const Note noted = [this](ImportOutcome outcome, std::string_view code, std::string message) {
        note(outcome, code, std::move(message));
    };
    entity.blend_mode = blend_mode_of(node, noted);
    return entity;
}

void NodeConverter::paint_shape(json::Value node, Shaped shaped, std::vector<document::HierarchyNode>& out) {
    const Note noted = [this](ImportOutcome outcome, std::string_view code, std::string message) {
        note(outcome, code, std::move(message));
    };
    const auto paints = visible_paints(node["fills"], noted);
    std::optional<document::WireFill> fill;
    std::optional<std::size_t> fill_index, image_index;
    std::size_t colours = 0, images = 0;
    for (std::size_t i = paints.size(); i-- > 0;) {
        if (paints[i]["type"].as_string() == "IMAGE") {
            if (images++ == 0) image_index = i;
            continue;
        }
        ++colours;
        if (fill || shaped.is_line) continue;
        fill = fill_of_paint(paints[i], shaped.size.x, shaped.size.y, shaped.node_to_geometry, noted);
        if (fill) fill_index = i;
    }
    if (colours > 1 && !shaped.is_line)
        note(ImportOutcome::Approximated, "figma_fills_combined", "Of the layer's fills only the topmost was kept");
    if (images > 1)
        note(ImportOutcome::Approximated, "figma_image_fills_combined",
             "Of the layer's image fills only the topmost was kept");
    auto stroke = stroke_of(node, noted);
    auto effects = effects_of(node, ids_, noted);
    note_boxed_shadows(effects, std::holds_alternative<document::RectangleGeometry>(shaped.geometry));

    const auto shape_entity = [&](std::optional<document::WireFill> with_fill,
                                  std::optional<document::WireStroke> with_stroke, bool with_effects) {
        document::Shape shape{
            .geometry = shaped.geometry, .fill = std::move(with_fill), .stroke = std::move(with_stroke)};
        document::Entity entity = entity_for(node, std::move(shape), shaped.transform);
        if (with_effects) entity.effects = std::move(effects);
        add_entity(std::move(entity), out);
    };
    if (image_index && !shaped.encloses)
        note(ImportOutcome::Skipped, "figma_image_fill_skipped",
             "The image fill of a line or an open path was left out");
    if (!image_index || !shaped.encloses) {
        shape_entity(std::move(fill), std::move(stroke), true);
        return;
    }
    const json::Value image = paints[*image_index];
    if (fill && *fill_index > *image_index) {
        add_image(node, image, shaped, out);
        shape_entity(std::move(fill), std::move(stroke), true);
        return;
    }
    // The picture lies over the colour and under the stroke.
    const bool base = fill || !effects.empty();
    if (base) shape_entity(std::move(fill), std::nullopt, true);
    add_image(node, image, shaped, out);
    if (stroke) shape_entity(std::nullopt, std::move(stroke), false);
}

void NodeConverter::add_image(json::Value node, json::Value paint, const Shaped& shaped,
                              std::vector<document::HierarchyNode>& out) {
    const std::string_view reference = paint["imageRef"].as_string().value_or("");
    const auto found = assets_.images.find(reference);
    if (found == assets_.images.end()) {
        note(ImportOutcome::MissingAsset, "figma_image_missing",
             fmt::format("The image \"{}\" is not in the bundle or could not be read; the fill was left out",
                         reference));
        return;
    }
    const BundleImage& picture = found->second;
    const std::string_view mode = paint["scaleMode"].as_string().value_or("FILL");
    if (mode == "TILE")
        note(ImportOutcome::Approximated, "figma_image_tiled", "The tiled image fills the layer once instead");
    if (paint["filters"].is_object())
        note(ImportOutcome::Skipped, "figma_image_filters_skipped", "The image's colour adjustments were left out");
    const ImageBox box =
        image_box(mode, shaped.size, {static_cast<double>(picture.width), static_cast<double>(picture.height)});
    document::ImageEntity image{.bytes = picture.bytes,
                                .format = picture.format,
                                .intrinsic_size = {narrow(picture.width), narrow(picture.height)},
                                .display_size = {narrow(box.size.x), narrow(box.size.y)},
                                .opacity = narrow(std::clamp(paint["opacity"].as_double().value_or(1), 0.0, 1.0))};
    const auto placed = import_svg::split_transform(shaped.full * Affine::translate(box.origin));
    document::Entity entity = entity_for(node, std::move(image), placed.transform);
    if (!document::validate_entity_geometry(entity)) {
        note(ImportOutcome::Skipped, "figma_image_invalid", "The image fill has a size the document cannot hold");
        return;
    }
    const bool plain_box = std::holds_alternative<document::RectangleGeometry>(shaped.geometry) &&
                           std::get<document::RectangleGeometry>(shaped.geometry).corner_radius == 0;
    if (plain_box && !box.overflows) {
        add_entity(std::move(entity), out);
        return;
    }
    // The picture is cut to the layer's outline.
    if (!take_node()) return;
    document::Group clipped;
    clipped.name = entity.name;
    document::WireGroupClip clip{shaped.geometry, shaped.transform};
    if (document::validate_group_clip(clip)) clipped.clip = std::move(clip);
    add_entity(std::move(entity), clipped.children);
    add_group(std::move(clipped), out);
}

void NodeConverter::text(json::Value node, const Affine& full, std::vector<document::HierarchyNode>& out) {
    const Note noted = [this](ImportOutcome outcome, std::string_view code, std::string message) {
        note(outcome, code, std::move(message));
    };
    const std::string_view characters = node["characters"].as_string().value_or("");
    if (characters.size() > max_text_bytes) {
        note(ImportOutcome::Skipped, "figma_text_too_long",
             fmt::format("A text of {} bytes was left out; the most is {}", characters.size(), max_text_bytes));
        return;
    }
    const json::Value style = node["style"];
    document::TextEntity text;
    text.content = std::string(characters);
    document::TextStyle& out_style = text.style;
    if (const auto family = style["fontFamily"].as_string(); family && !family->empty())
        out_style.font_family = std::string(*family);
    out_style.font_weight = static_cast<std::uint16_t>(
        std::clamp(std::lround(style["fontWeight"].as_double().value_or(400)), long{1}, long{1000}));
    const bool italic = style["italic"].as_bool().value_or(false) ||
                        style["fontPostScriptName"].as_string().value_or("").find("Italic") != std::string_view::npos;
    out_style.font_style = italic ? document::FontStyle::Italic : document::FontStyle::Normal;
    out_style.font_size = narrow(std::clamp(style["fontSize"].as_double().value_or(12), 0.5, 4096.0));
    out_style.line_height =
        narrow(std::clamp(style["lineHeightPx"].as_double().value_or(out_style.font_size * 1.2), 0.5, 16384.0));
    out_style.letter_spacing = narrow(std::clamp(style["letterSpacing"].as_double().value_or(0), -4096.0, 4096.0));
    const std::string_view align = style["textAlignHorizontal"].as_string().value_or("LEFT");
    out_style.alignment = align == "CENTER"      ? document::TextAlignment::Center
                          : align == "RIGHT"     ? document::TextAlignment::End
                          : align == "JUSTIFIED" ? document::TextAlignment::Justified
                                                 : document::TextAlignment::Start;
    const auto paints = visible_paints(node["fills"], noted);
    for (std::size_t i = paints.size(); i-- > 0;) {
        const auto fill = fill_of_paint(paints[i], 1, 1, {}, noted);
        if (!fill) continue;
        if (!std::holds_alternative<document::SolidPaint>(fill->paint))
            note(ImportOutcome::Approximated, "figma_text_gradient", "The text's gradient became its first colour");
        out_style.fill = fill->color;
        break;
    }
    if (paints.empty()) out_style.fill.a = 0;
    out_style.stroke = stroke_of(node, noted);
    const std::string_view sizing =
        node["style"]["textAutoResize"].as_string().value_or(node["textAutoResize"].as_string().value_or("NONE"));
    text.sizing = sizing == "WIDTH_AND_HEIGHT" ? document::TextSizing::AutoWidth
                  : sizing == "HEIGHT"         ? document::TextSizing::AutoHeight
                                               : document::TextSizing::Fixed;
    const Vec2 size = node_size(node);
    text.display_size = {narrow(std::max(size.x, 1.0)), narrow(std::max(size.y, 1.0))};
    for (const json::Value run : node["characterStyleOverrides"].elements())
        if (run.as_u64().value_or(0) != 0) {
            note(ImportOutcome::Approximated, "figma_text_style_runs",
                 "Differently styled runs of the text took the text's main style");
            break;
        }
    if (const std::string_view vertical = style["textAlignVertical"].as_string().value_or("TOP");
        vertical != "TOP" && text.sizing == document::TextSizing::Fixed)
        note(ImportOutcome::Approximated, "figma_text_vertical_align", "The text sits at the top of its box");
    if (const std::string_view text_case = style["textCase"].as_string().value_or("ORIGINAL"); text_case != "ORIGINAL")
        note(ImportOutcome::Approximated, "figma_text_case", "The text is shown as typed, without its letter case");
    if (!has_font(out_style.font_family))
        note(ImportOutcome::MissingFont, "figma_font_missing",
             fmt::format("The font \"{}\" is neither installed nor in the bundle; another font draws the text",
                         out_style.font_family));
    if (!document::validate_text_entity(text)) {
        note(ImportOutcome::Skipped, "figma_text_invalid", "A text with values the document cannot hold was left out");
        return;
    }
    document::Entity entity = entity_for(node, std::move(text), import_svg::split_transform(full).transform);
    entity.effects = effects_of(node, ids_, noted);
    note_boxed_shadows(entity.effects, false);
    add_entity(std::move(entity), out);
}

void NodeConverter::note_boxed_shadows(const std::vector<document::WireEffectInstance>& effects, bool rectangular) {
    if (rectangular) return;
    if (std::ranges::any_of(effects, [](const document::WireEffectInstance& instance) {
            return std::holds_alternative<document::DropShadowEffect>(instance.effect);
        }))
        note(ImportOutcome::Approximated, "figma_shadow_boxed",
             "The drop shadow falls from the layer's box rather than from its outline");
}

bool NodeConverter::has_font(std::string_view family) const {
    const auto same = [&](std::string_view other) {
        return std::ranges::equal(family, other, [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    return std::ranges::any_of(options_.font_families, same) ||
           std::ranges::any_of(assets_.fonts, [&](const document::FontAsset& font) { return same(font.family); });
}

void NodeConverter::add_entity(document::Entity entity, std::vector<document::HierarchyNode>& out) {
    const auto id = ids_.next<document::EntityID>();
    project_.entities.insert(id, std::move(entity));
    out.push_back(id);
}

document::GroupID NodeConverter::add_group(document::Group group, std::vector<document::HierarchyNode>& out) {
    const auto id = ids_.next<document::GroupID>();
    project_.groups.insert(id, std::move(group));
    out.push_back(id);
    return id;
}

} // namespace corvane::import_figma
