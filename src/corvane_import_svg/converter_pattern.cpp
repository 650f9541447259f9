#include "corvane_import_svg/converter.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace corvane::import_svg {
namespace {

using document::ImportOutcome;

/// A pattern takes what it lacks from the pattern it refers to, as gradients do.
constexpr std::size_t max_pattern_references = 8;
/// More tiles than this over one shape are not made; the pattern is left out and reported.
constexpr std::size_t max_pattern_tiles = 1024;

Affine transform_of(pugi::xml_node element, const char* name) {
    if (const auto parsed = parse_transform_list(element.attribute(name).value())) return *parsed;
    return {};
}

bool covers(const Rect& outer, const Rect& inner) {
    constexpr double slack = 1e-6;
    const double margin = slack * std::max({outer.width(), outer.height(), 1.0});
    return outer.x0 <= inner.x0 + margin && outer.y0 <= inner.y0 + margin && outer.x1 >= inner.x1 - margin &&
           outer.y1 >= inner.y1 - margin;
}

} // namespace

pugi::xml_node Converter::pattern_attribute_source(pugi::xml_node pattern, const char* name) const {
    pugi::xml_node at = pattern;
    for (std::size_t step = 0; at && step < max_pattern_references; ++step) {
        if (at.attribute(name)) return at;
        const auto id = local_reference(href_of(at));
        at = id ? find_id(*id) : pugi::xml_node();
        if (at && element_name(at) != "pattern") break;
    }
    return pattern;
}

pugi::xml_node Converter::pattern_content_holder(pugi::xml_node pattern) const {
    pugi::xml_node holder = pattern;
    for (std::size_t step = 0; holder && step < max_pattern_references; ++step) {
        if (holder.find_child([](pugi::xml_node child) { return child.type() == pugi::node_element; })) break;
        const auto id = local_reference(href_of(holder));
        holder = id ? find_id(*id) : pugi::xml_node();
        if (holder && element_name(holder) != "pattern") holder = {};
    }
    return holder;
}

Rect Converter::pattern_tile(pugi::xml_node pattern, const Rect& box, const LengthContext& lengths) const {
    const auto value = [&](const char* name) {
        return std::string_view(pattern_attribute_source(pattern, name).attribute(name).value());
    };
    const bool box_units = value("patternUnits") != "userSpaceOnUse";
    const auto tile_length = [&](const char* name, LengthAxis axis) {
        const std::string_view text = value(name);
        if (box_units) {
            // A length in box units is a number of boxes, and a percentage a share of one.
            const LengthContext unit_box{.viewport_width = 1, .viewport_height = 1, .font_size = lengths.font_size};
            const double fraction = parse_length(text, unit_box, axis).value_or(0);
            return axis == LengthAxis::Horizontal ? fraction * box.width() : fraction * box.height();
        }
        return parse_length(text, lengths, axis).value_or(0);
    };
    Rect tile{tile_length("x", LengthAxis::Horizontal), tile_length("y", LengthAxis::Vertical), 0, 0};
    if (box_units) tile = tile.translated({box.x0, box.y0});
    tile.x1 = tile.x0 + tile_length("width", LengthAxis::Horizontal);
    tile.y1 = tile.y0 + tile_length("height", LengthAxis::Vertical);
    return tile;
}

pugi::xml_node Converter::pattern_of(const SvgPaint& paint) const {
    if (paint.kind != SvgPaint::Kind::Reference || paint.outside) return {};
    const pugi::xml_node found = find_id(paint.reference);
    return found && element_name(found) == "pattern" ? found : pugi::xml_node();
}

std::optional<Converter::PatternSpace> Converter::pattern_space(const SvgPaint& paint, const Affine& full,
                                                                const ShapeOutline& outline, const Place& place) const {
    if (!paint.context_space) return PatternSpace{full, outline};
    const auto to_place = place.to_canvas.inverse();
    if (!to_place) return std::nullopt;
    PatternSpace space{*to_place * *paint.context_space, {}};
    if (paint.context_bounds) space.boxed.path = BezierPath::rectangle(*paint.context_bounds);
    return space;
}

bool Converter::has_box_for(pugi::xml_node pattern, const PatternSpace& space) const {
    const bool box_units =
        std::string_view(pattern_attribute_source(pattern, "patternUnits").attribute("patternUnits").value()) !=
        "userSpaceOnUse";
    if (!box_units) return true;
    const auto box = space.boxed.path.bounds();
    return box && box->width() > 0 && box->height() > 0;
}

void Converter::pattern_tiles(pugi::xml_node element, const Affine& full, const Place& place, const PatternSpace& space,
                              pugi::xml_node pattern, const Rect& painted, document::Group& group) {
    // What is painted, in the space the tiles are laid in.
    const auto to_space = space.user_to_place.inverse();
    if (!to_space) return;
    const Rect reach = (*to_space * full).map_bounds(painted);
    if (!image_pattern(space.user_to_place, place, space.boxed, pattern, reach, group))
        tiled_pattern(element, space.user_to_place, place, space.boxed, pattern, reach, group);
}

void Converter::pattern_paint(pugi::xml_node element, const ComputedStyle& style, const Affine& full,
                              const Place& place, const PatternSpace& space, pugi::xml_node pattern,
                              const PatternArea& area) {
    if (!take_node()) return;
    BezierPath clip = area.path;
    reorient_for_nonzero(clip, area.even_odd);
    document::WireGroupClip wire{to_path_geometry(clip.transformed(full)), {}};
    if (!document::validate_group_clip(wire)) return;
    document::Group group;
    group.name = name_of(element, "Pattern");
    group.transform.opacity = static_cast<float>(area.opacity);
    group.visible = style.visible;
    group.clip = std::move(wire);
    const auto painted = area.path.bounds();
    if (!painted) return;
    pattern_tiles(element, full, place, space, pattern, *painted, group);
    if (failure_ || group.children.empty()) return;
    // Tiles whose content only meets at the cells' edges stay layers: their smoothed edges barely show the seam.
    const bool fades_over_overlaps = area.opacity < 1 && layers_may_overlap(group.children, false);
    const document::BlendMode blend = style.blend_mode.value_or(document::BlendMode::Normal);
    const document::GroupID id = ids_.next<document::GroupID>();
    project_.groups.insert(id, std::move(group));
    place.out->push_back(id);
    if (!fades_over_overlaps && blend == document::BlendMode::Normal) return;
    if (can_picture()) {
        picture_of_group(id, place, {}, blend, element,
                         fades_over_overlaps ? "pattern's opacity over overlapping layers" : "pattern's blend mode");
    } else if (fades_over_overlaps) {
        note(ImportOutcome::Approximated, "svg_group_opacity", element,
             "The pattern's opacity applies to each of its layers, so where they overlap they show through each "
             "other");
    }
}

bool Converter::image_pattern(const Affine& full, const Place& place, const ShapeOutline& outline,
                              pugi::xml_node pattern, const Rect& painted, document::Group& group) {
    // The content: the first pattern along the references that has any, and it must be one image.
    const pugi::xml_node holder = pattern_content_holder(pattern);
    if (!holder) return false;
    pugi::xml_node content;
    for (const pugi::xml_node child : holder.children()) {
        if (child.type() != pugi::node_element || !is_svg_element(child)) continue;
        if (content) return false;
        content = child;
    }
    if (!content) return false;
    Affine content_map = own_transform(content, place.lengths);
    pugi::xml_node picture = content;
    if (element_name(content) == "use") {
        const auto id = local_reference(href_of(content));
        picture = id ? find_id(*id) : pugi::xml_node();
        const double x = parse_length(content.attribute("x").value(), place.lengths).value_or(0);
        const double y = parse_length(content.attribute("y").value(), place.lengths).value_or(0);
        content_map = content_map * Affine::translate({x, y}) * own_transform(picture, place.lengths);
    }
    if (!picture || element_name(picture) != "image") return false;
    const auto box = outline.path.bounds();
    if (!box || !(box->width() > 0 && box->height() > 0)) return false;

    // The tile, in the shape's user space before the pattern's own transform.
    const auto value = [&](const char* name) {
        return std::string_view(pattern_attribute_source(pattern, name).attribute(name).value());
    };
    const Rect tile = pattern_tile(pattern, *box, place.lengths);
    if (!(tile.width() > 0 && tile.height() > 0)) return false;
    Affine tile_content = Affine::translate(tile.origin());
    const pugi::xml_node view_box_source = pattern_attribute_source(pattern, "viewBox");
    if (const auto view_box = number_list(view_box_source.attribute("viewBox").value());
        view_box && view_box->size() == 4 && (*view_box)[2] > 0 && (*view_box)[3] > 0) {
        const auto& v = *view_box;
        tile_content = tile_content * viewbox_transform({v[0], v[1], v[0] + v[2], v[1] + v[3]}, tile.width(),
                                                        tile.height(), value("preserveAspectRatio"));
    } else if (value("patternContentUnits") == "objectBoundingBox") {
        tile_content = Affine::translate(box->origin()) * Affine::scale(box->width(), box->height());
    }
    const Affine pattern_transform =
        transform_of(pattern_attribute_source(pattern, "patternTransform"), "patternTransform");
    // One image that covers the shape is the picture itself; a repeated one is tiled as any pattern is.
    if (!covers(tile, painted) || !(pattern_transform == Affine{})) return false;

    std::vector<document::HierarchyNode> members;
    Place inner = place;
    inner.out = &members;
    inner.depth = place.depth + 1;
    this->image(picture, style_in_place(picture, place.lengths), full * pattern_transform * tile_content * content_map,
                inner);
    if (members.empty()) return false;
    group.children = std::move(members);
    return true;
}

void Converter::tiled_pattern(pugi::xml_node element, const Affine& full, const Place& place,
                              const ShapeOutline& outline, pugi::xml_node pattern, const Rect& painted,
                              document::Group& group) {
    // The content: the first pattern along the references that has any.
    const pugi::xml_node holder = pattern_content_holder(pattern);
    const auto box = outline.path.bounds();
    if (!box) return;
    const auto value = [&](const char* name) {
        return std::string_view(pattern_attribute_source(pattern, name).attribute(name).value());
    };
    const bool box_units = value("patternUnits") != "userSpaceOnUse";
    if (box_units && !(box->width() > 0 && box->height() > 0)) return;
    const Rect tile = pattern_tile(pattern, *box, viewport_);
    // A pattern of no size, or without content, paints nothing.
    if (!(tile.width() > 0 && tile.height() > 0) || !holder) return;
    Affine content_map;
    LengthContext content_lengths = viewport_;
    const pugi::xml_node view_box_source = pattern_attribute_source(pattern, "viewBox");
    if (const auto view_box = number_list(view_box_source.attribute("viewBox").value());
        view_box && view_box->size() == 4 && (*view_box)[2] > 0 && (*view_box)[3] > 0) {
        const auto& v = *view_box;
        content_map = viewbox_transform({v[0], v[1], v[0] + v[2], v[1] + v[3]}, tile.width(), tile.height(),
                                        value("preserveAspectRatio"));
        content_lengths.viewport_width = v[2];
        content_lengths.viewport_height = v[3];
    } else if (value("patternContentUnits") == "objectBoundingBox") {
        if (!(box->width() > 0 && box->height() > 0)) return;
        content_map = Affine::scale(box->width(), box->height());
    }
    const Affine pattern_transform =
        transform_of(pattern_attribute_source(pattern, "patternTransform"), "patternTransform");
    const auto to_pattern = pattern_transform.inverse();
    if (!to_pattern) {
        note(ImportOutcome::Skipped, "svg_pattern_skipped", element,
             "The pattern's transform flattens it to nothing, so it was left out");
        return;
    }
    if (std::ranges::find(pattern_stack_, holder) != pattern_stack_.end()) {
        note(ImportOutcome::Skipped, "svg_reference_recursive", element,
             "A pattern is used inside its own tile; that use was left out");
        return;
    }
    // The tiles that meet what the pattern paints, counted in the pattern's own space.
    const Rect reach = to_pattern->map_bounds(painted);
    const auto first_column = static_cast<long>(std::floor((reach.x0 - tile.x0) / tile.width()));
    const auto last_column = static_cast<long>(std::ceil((reach.x1 - tile.x0) / tile.width()));
    const auto first_row = static_cast<long>(std::floor((reach.y0 - tile.y0) / tile.height()));
    const auto last_row = static_cast<long>(std::ceil((reach.y1 - tile.y0) / tile.height()));
    const double count = double(last_column - first_column) * double(last_row - first_row);
    // Every tile copies the content; a pattern whose copies would use up the drawing's share of layers is left out
    // rather than refusing the whole drawing.
    std::size_t content_nodes = 0;
    for (pugi::xml_node node = holder.first_child(); node && content_nodes < max_svg_nodes;
         node = next_inside(node, holder)) {
        if (node.type() == pugi::node_element) ++content_nodes;
    }
    const double layers = count * double(content_nodes + 1);
    if (!(count <= max_pattern_tiles) || !(double(nodes_) + layers <= double(max_svg_nodes) / 2)) {
        note(ImportOutcome::Skipped, "svg_pattern_too_fine", element,
             fmt::format("The pattern would repeat its tile {:.0f} times over the shape, too many to keep as layers, "
                         "and was left out",
                         count));
        return;
    }
    note(ImportOutcome::Flattened, "svg_pattern_tiled", element,
         "The pattern became copies of its tile side by side, cut to what it paints");

    const pugi::xml_node overflow_source = pattern_attribute_source(pattern, "overflow");
    const std::string overflow = style_in_place(overflow_source, viewport_).overflow;
    // A tile whose content stays inside it needs no cut, and cut edges that meet show faint seams.
    auto content_box = user_bounds(holder, content_lengths, 0);
    double widest_stroke = 0;
    for (pugi::xml_node node = holder.first_child(); node && content_box; node = next_inside(node, holder)) {
        if (node.type() == pugi::node_element) {
            const ComputedStyle look = style_in_place(node, content_lengths);
            if (look.stroke.kind != SvgPaint::Kind::None) widest_stroke = std::max(widest_stroke, look.stroke_width);
            if (look.has_markers) content_box.reset();
        }
    }
    const Rect cell{0, 0, tile.width(), tile.height()};
    const bool inside = content_box && content_box->is_finite() &&
                        covers(cell, content_map.map_bounds(content_box->inflated(widest_stroke / 2)));
    const bool shown_overflow = overflow == "visible" || overflow == "auto";
    const bool cut_tiles = !shown_overflow && !inside;
    if (shown_overflow && !inside)
        note(ImportOutcome::Approximated, "svg_pattern_overflow", overflow_source,
             "The pattern's overflow is shown: what its content draws outside its tile overlaps the tiles around it, "
             "which SVG does not define and programs draw differently");
    const ComputedStyle content_style = style_in_place(holder, viewport_);
    pattern_stack_.push_back(holder);
    std::vector<document::HierarchyNode> tiles;
    for (long row = first_row; row < last_row && !failure_; ++row)
        for (long column = first_column; column < last_column && !failure_; ++column) {
            const Point origin{tile.x0 + static_cast<double>(column) * tile.width(),
                               tile.y0 + static_cast<double>(row) * tile.height()};
            const Affine tile_space = full * pattern_transform * Affine::translate(origin);
            if (!take_node()) break;
            document::Group copy;
            copy.name = fmt::format("Tile {}, {}", column - first_column + 1, row - first_row + 1);
            if (cut_tiles) {
                const BezierPath frame = BezierPath::rectangle(Rect{0, 0, tile.width(), tile.height()});
                copy.clip = document::WireGroupClip{to_path_geometry(frame.transformed(tile_space)), {}};
            }
            std::vector<document::HierarchyNode> members;
            Place inner{.pending = tile_space * content_map,
                        .out = &members,
                        .depth = place.depth + 1,
                        .use_depth = place.use_depth,
                        .lengths = content_lengths,
                        .to_canvas = place.to_canvas};
            children(holder, content_style, inner);
            if (members.empty()) continue;
            copy.children = std::move(members);
            const document::GroupID copy_id = ids_.next<document::GroupID>();
            project_.groups.insert(copy_id, std::move(copy));
            tiles.push_back(copy_id);
        }
    pattern_stack_.pop_back();
    group.children = std::move(tiles);
}

} // namespace corvane::import_svg
