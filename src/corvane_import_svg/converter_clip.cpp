#include "corvane_import_svg/converter.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace corvane::import_svg {
namespace {

using document::ImportOutcome;

Affine bounding_box_map(const Rect& box) {
    return Affine::translate(box.origin()) * Affine::scale(box.width(), box.height());
}

std::size_t point_count(const document::PathGeometry& path) {
    std::size_t count = 0;
    for (const auto& subpath : path.subpaths) count += subpath.nodes.size() * 3;
    return count;
}

/// Luminance of straight sRGB values, as a mask reads its content.
double luminance(const document::Color& color) { return 0.2125 * color.r + 0.7154 * color.g + 0.0721 * color.b; }

/// A frame around both outlines with `shape` as its hole: everything of `kept` but where `shape` lies. None when
/// the shape's own outlines cross, so that no hole can follow them.
std::optional<BezierPath> keep_all_but(const BezierPath& shape, const BezierPath& kept) {
    const auto shape_box = shape.bounds(), kept_box = kept.bounds();
    if (!shape_box || !kept_box) return std::nullopt;
    constexpr double margin = 1;
    const Rect frame{std::min(shape_box->x0, kept_box->x0) - margin, std::min(shape_box->y0, kept_box->y0) - margin,
                     std::max(shape_box->x1, kept_box->x1) + margin, std::max(shape_box->y1, kept_box->y1) + margin};
    BezierPath result = BezierPath::rectangle(frame);
    result.append(shape);
    if (!reorient_for_nonzero(result, true)) return std::nullopt;
    return result;
}

/// The words of a basic shape's arguments, commas apart.
std::vector<std::string_view> shape_words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == ',' || text[at] == '\t' || text[at] == '\n')) ++at;
        const std::size_t start = at;
        while (at < text.size() && text[at] != ' ' && text[at] != ',' && text[at] != '\t' && text[at] != '\n') ++at;
        if (at > start) words.push_back(text.substr(start, at - start));
    }
    return words;
}

/// A length or a percentage of `reference`.
std::optional<double> shape_length(std::string_view word, double reference, const LengthContext& lengths) {
    if (word.ends_with('%')) {
        const auto fraction = parse_fraction(word);
        return fraction ? std::optional(*fraction * reference) : std::nullopt;
    }
    return parse_length(word, lengths, LengthAxis::Horizontal);
}

/// A position of `circle()` and `ellipse()`: keywords or lengths, the box's centre by default.
std::optional<Point> shape_position(std::span<const std::string_view> words, const Rect& box,
                                    const LengthContext& lengths) {
    Point at{(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2};
    bool horizontal_set = false;
    for (const std::string_view word : words) {
        if (word == "left" || word == "right") {
            at.x = word == "left" ? box.x0 : box.x1;
            horizontal_set = true;
        } else if (word == "top" || word == "bottom") {
            at.y = word == "top" ? box.y0 : box.y1;
        } else if (word == "center") {
            horizontal_set = true;
        } else if (!horizontal_set) {
            const auto x = shape_length(word, box.width(), lengths);
            if (!x) return std::nullopt;
            at.x = box.x0 + *x;
            horizontal_set = true;
        } else {
            const auto y = shape_length(word, box.height(), lengths);
            if (!y) return std::nullopt;
            at.y = box.y0 + *y;
        }
    }
    return at;
}

/// A radius of `circle()` or `ellipse()` about `center`; `span` is what a percentage is of.
std::optional<double> shape_radius(std::string_view word, double near, double far, double span,
                                   const LengthContext& lengths) {
    if (word == "closest-side") return near;
    if (word == "farthest-side") return far;
    return shape_length(word, span, lengths);
}

} // namespace

std::optional<BezierPath> Converter::basic_shape(std::string_view text, pugi::xml_node element,
                                                 const ComputedStyle& style) {
    text = trim_space(text);
    const std::size_t open = text.find('('), close = text.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
    const std::string_view function = trim_space(text.substr(0, open));
    const std::vector<std::string_view> arguments = shape_words(text.substr(open + 1, close - open - 1));
    const std::string_view box_word = trim_space(text.substr(close + 1));
    // The reference box: the element's own box by default, grown by half its stroke, or its viewport.
    const auto own = user_bounds(element, viewport_, 0);
    if (!own) return BezierPath{};
    Rect box = *own;
    if (box_word == "stroke-box" && style.stroke.kind != SvgPaint::Kind::None)
        box = box.inflated(style.stroke_width / 2);
    if (box_word == "view-box") box = {0, 0, viewport_.viewport_width, viewport_.viewport_height};
    const LengthContext& lengths = viewport_;
    const auto split = std::ranges::find(arguments, std::string_view("at"));
    const std::span<const std::string_view> sizes(arguments.begin(), split);
    const std::span<const std::string_view> place =
        split == arguments.end() ? std::span<const std::string_view>() : std::span(split + 1, arguments.end());
    if (function == "circle" || function == "ellipse") {
        const auto center = shape_position(place, box, lengths);
        if (!center) return std::nullopt;
        const double near_x = std::min(center->x - box.x0, box.x1 - center->x);
        const double far_x = std::max(center->x - box.x0, box.x1 - center->x);
        const double near_y = std::min(center->y - box.y0, box.y1 - center->y);
        const double far_y = std::max(center->y - box.y0, box.y1 - center->y);
        Vec2 radii;
        if (function == "circle") {
            if (sizes.size() > 1) return std::nullopt;
            const double diagonal = std::hypot(box.width(), box.height()) / std::sqrt(2.0);
            const auto r = shape_radius(sizes.empty() ? "closest-side" : sizes[0], std::min(near_x, near_y),
                                        std::max(far_x, far_y), diagonal, lengths);
            if (!r) return std::nullopt;
            radii = {*r, *r};
        } else {
            if (sizes.size() != 0 && sizes.size() != 2) return std::nullopt;
            const auto rx =
                shape_radius(sizes.empty() ? "closest-side" : sizes[0], near_x, far_x, box.width(), lengths);
            const auto ry =
                shape_radius(sizes.empty() ? "closest-side" : sizes[1], near_y, far_y, box.height(), lengths);
            if (!rx || !ry) return std::nullopt;
            radii = {*rx, *ry};
        }
        if (!(radii.x > 0 && radii.y > 0)) return BezierPath{};
        return BezierPath::ellipse(Rect::from_center_size(*center, radii * 2));
    }
    if (function == "inset") {
        std::vector<double> sides;
        for (const std::string_view word : arguments) {
            if (word == "round") {
                note(ImportOutcome::Approximated, "svg_clip_shape_corners", element,
                     "The rounded corners of an inset clip were left square");
                break;
            }
            const auto length = shape_length(word, sides.size() % 2 == 0 ? box.height() : box.width(), lengths);
            if (!length) return std::nullopt;
            sides.push_back(*length);
        }
        if (sides.empty() || sides.size() > 4) return std::nullopt;
        const double top = sides[0], right = sides.size() > 1 ? sides[1] : top,
                     bottom = sides.size() > 2 ? sides[2] : top, left = sides.size() > 3 ? sides[3] : right;
        const Rect inner{box.x0 + left, box.y0 + top, box.x1 - right, box.y1 - bottom};
        return inner.is_empty() ? BezierPath{} : BezierPath::rectangle(inner);
    }
    if (function == "polygon") {
        std::vector<Point> points;
        std::size_t first = 0;
        if (!arguments.empty() && (arguments[0] == "nonzero" || arguments[0] == "evenodd")) first = 1;
        if ((arguments.size() - first) % 2 != 0) return std::nullopt;
        for (std::size_t i = first; i + 1 < arguments.size(); i += 2) {
            const auto x = shape_length(arguments[i], box.width(), lengths);
            const auto y = shape_length(arguments[i + 1], box.height(), lengths);
            if (!x || !y) return std::nullopt;
            points.push_back({box.x0 + *x, box.y0 + *y});
        }
        if (points.size() < 3) return BezierPath{};
        BezierPath path = BezierPath::polygon(points);
        if (!reorient_for_nonzero(path, first == 1 && arguments[0] == "evenodd"))
            note(ImportOutcome::Approximated, "svg_fill_rule_approximated", element,
                 "Crossing outlines of an even-odd clip were clipped by the non-zero rule");
        orient_clockwise(path);
        return path;
    }
    return std::nullopt;
}

std::optional<Rect> Converter::mask_region(pugi::xml_node mask, pugi::xml_node target, const LengthContext& lengths) {
    const auto value = [&](const char* name, const char* fallback) {
        const pugi::xml_attribute attribute = mask.attribute(name);
        return std::string_view(attribute ? attribute.value() : fallback);
    };
    Rect region;
    if (value("maskUnits", "objectBoundingBox") == "userSpaceOnUse") {
        const auto length = [&](const char* name, const char* fallback, LengthAxis axis) {
            return parse_length(value(name, fallback), lengths, axis).value_or(0);
        };
        region.x0 = length("x", "-10%", LengthAxis::Horizontal);
        region.y0 = length("y", "-10%", LengthAxis::Vertical);
        region.x1 = region.x0 + length("width", "120%", LengthAxis::Horizontal);
        region.y1 = region.y0 + length("height", "120%", LengthAxis::Vertical);
    } else {
        const auto box = user_bounds(target, lengths, 0);
        if (!box || !(box->width() > 0 && box->height() > 0)) return std::nullopt;
        // A length in box units is a number of boxes, and a percentage a share of one.
        const LengthContext unit_box{.viewport_width = 1, .viewport_height = 1, .font_size = lengths.font_size};
        const auto fraction = [&](const char* name, const char* fallback) {
            return parse_length(value(name, fallback), unit_box).value_or(0);
        };
        region.x0 = box->x0 + fraction("x", "-10%") * box->width();
        region.y0 = box->y0 + fraction("y", "-10%") * box->height();
        region.x1 = region.x0 + fraction("width", "120%") * box->width();
        region.y1 = region.y0 + fraction("height", "120%") * box->height();
    }
    if (region.is_empty()) return std::nullopt;
    return region;
}

std::optional<BezierPath> Converter::clip_outline(pugi::xml_node clip, pugi::xml_node target,
                                                  const LengthContext& lengths) {
    Affine base = own_transform(clip, lengths);
    if (std::string_view(clip.attribute("clipPathUnits").value()) == "objectBoundingBox") {
        const auto box = user_bounds(target, lengths, 0);
        if (!box || !(box->width() > 0 && box->height() > 0)) return BezierPath{};
        base = base * bounding_box_map(*box);
    }
    if (clip.attribute("clip-path") || !style_in_place(clip, lengths).clip_path.empty())
        note(ImportOutcome::Approximated, "svg_clip_path_nested", clip,
             "A clip path that is itself clipped was used without its own clip");
    BezierPath result;
    for (const pugi::xml_node child : clip.children()) {
        if (child.type() != pugi::node_element || !svg_or_noted(child) || !passes_conditions(child)) continue;
        pugi::xml_node shape = child;
        const ComputedStyle style = noted_style_in_place(child, lengths, child);
        if (!style.displayed || !style.visible) continue;
        if (!style.clip_path.empty())
            note(ImportOutcome::Approximated, "svg_clip_path_nested", clip,
                 "A shape of a clip path that is itself clipped was used unclipped");
        Affine placed = base * element_transform(child, style).value_or(Affine{});
        if (element_name(child) == "use") {
            const auto id = local_reference(href_of(child));
            shape = id ? find_id(*id) : pugi::xml_node();
            if (!shape) continue;
            const double x = parse_length(child.attribute("x").value(), lengths, LengthAxis::Horizontal).value_or(0);
            const double y = parse_length(child.attribute("y").value(), lengths, LengthAxis::Vertical).value_or(0);
            placed = placed * Affine::translate({x, y}) * own_transform(shape, lengths);
        }
        if (element_name(shape) == "text") {
            note(ImportOutcome::Skipped, "svg_clip_text_skipped", clip,
                 "Text inside a clip path was left out of the clip");
            continue;
        }
        check_attributes(shape, lengths, clip);
        auto outline = outline_of(shape, lengths);
        if (!outline) continue;
        const ComputedStyle shape_style = shape == child ? style : style_in_place(shape, lengths);
        BezierPath path = outline->path;
        if (!reorient_for_nonzero(path, shape_style.clip_even_odd))
            note(ImportOutcome::Approximated, "svg_fill_rule_approximated", clip,
                 "Crossing outlines of an even-odd clip were clipped by the non-zero rule");
        orient_clockwise(path);
        result.append(path.transformed(placed));
    }
    return result;
}

bool Converter::attach_clip_and_masks(document::Group& group, pugi::xml_node element, const ComputedStyle& style,
                                      const Affine& user_to_group, const Affine& user_to_canvas,
                                      std::vector<PictureCut>& cuts) {
    // What group clips and masks would only approximate is cut from a picture instead, when one can be drawn.
    std::vector<HeldNote> held;
    const auto holding = [&](auto&& make) {
        held.clear();
        std::vector<HeldNote>* outer = std::exchange(held_notes_, &held);
        auto made = make();
        held_notes_ = outer;
        return made;
    };
    const auto settle = [&](pugi::xml_node source) {
        if (held.empty() || !can_picture()) {
            for (HeldNote& entry : held) note(entry.outcome, entry.code, entry.element, std::move(entry.message));
            return false;
        }
        cuts.push_back({source, element, user_to_canvas});
        return true;
    };
    if (!style.clip_path.empty()) {
        const auto id = local_reference(style.clip_path);
        const pugi::xml_node clip = id ? find_id(*id) : pugi::xml_node();
        if (const auto shape = id ? std::nullopt : basic_shape(style.clip_path, element, style)) {
            if (shape->empty()) return false;
            document::WireGroupClip wire{to_path_geometry(shape->transformed(user_to_group)), {}};
            if (!document::validate_group_clip(wire)) return false;
            group.clip = std::move(wire);
        } else if (!clip || element_name(clip) != "clipPath") {
            note(ImportOutcome::Skipped, "svg_reference_missing", element,
                 clip ? fmt::format("The clip path \"{}\" is a <{}>, not a clip path; the element is drawn unclipped",
                                    style.clip_path, element_name(clip))
                      : fmt::format("The clip path \"{}\" does not exist; the element is drawn unclipped",
                                    style.clip_path));
        } else {
            check_attributes(clip, viewport_);
            const auto outline = holding([&] { return clip_outline(clip, element, viewport_); });
            if (!settle(clip)) {
                if (!outline || outline->empty()) return false;
                document::WireGroupClip wire{to_path_geometry(outline->transformed(user_to_group)), {}};
                if (!document::validate_group_clip(wire)) return false;
                group.clip = std::move(wire);
            }
        }
    }
    if (!style.mask.empty()) {
        const auto id = local_reference(style.mask);
        const pugi::xml_node mask = id ? find_id(*id) : pugi::xml_node();
        if (!mask || element_name(mask) != "mask") {
            note(ImportOutcome::Skipped, "svg_reference_missing", element,
                 mask ? fmt::format("The mask \"{}\" is a <{}>, not a mask; the element is drawn unmasked", style.mask,
                                    element_name(mask))
                      : fmt::format("The mask \"{}\" does not exist; the element is drawn unmasked", style.mask));
        } else {
            check_attributes(mask, viewport_);
            auto masks = holding([&] { return masks_of(mask, element, user_to_group); });
            if (settle(mask)) return true;
            if (!masks) return false;
            group.masks = std::move(*masks);
        }
    }
    return true;
}

std::optional<std::vector<document::GroupMask>> Converter::masks_of(pugi::xml_node mask, pugi::xml_node target,
                                                                    const Affine& user_to_group) {
    const LengthContext& lengths = viewport_;
    Affine base;
    if (std::string_view(mask.attribute("maskContentUnits").value()) == "objectBoundingBox") {
        const auto box = user_bounds(target, lengths, 0);
        if (!box || !(box->width() > 0 && box->height() > 0)) return std::nullopt;
        base = bounding_box_map(*box);
    }
    const auto region = mask_region(mask, target, lengths);
    if (!region) return std::nullopt;
    const bool by_alpha = style_in_place(mask, lengths).alpha_mask;
    if (style_in_place(mask, lengths).linear_rgb)
        note(ImportOutcome::Approximated, "svg_mask_linear_rgb", mask,
             "The mask's colours were read as they are written rather than in linear RGB");
    if (!style_in_place(mask, lengths).mask.empty())
        note(ImportOutcome::Approximated, "svg_mask_masked", mask, "A mask that is itself masked was used unmasked");
    // What the mask's content paints, in order and in the group's space: black paints the mask away again.
    struct Painted {
        BezierPath path;
        double alpha;
    };
    std::vector<Painted> painted;
    bool approximated = false;
    for (const pugi::xml_node child : mask.children()) {
        if (child.type() != pugi::node_element || !svg_or_noted(child) || !passes_conditions(child)) continue;
        const ComputedStyle style = noted_style_in_place(child, lengths, child);
        if (!style.displayed || !style.visible) continue;
        if (!style.mask.empty() || !style.clip_path.empty()) approximated = true;
        check_attributes(child, lengths, mask);
        const auto outline = outline_of(child, lengths);
        if (!outline) {
            approximated = true;
            continue;
        }
        std::optional<document::Color> color;
        if (style.fill.kind != SvgPaint::Kind::None)
            color = solid_color_of(child, style.fill, style.fill_opacity, "fill");
        if (style.stroke.kind != SvgPaint::Kind::None || style.fill.kind == SvgPaint::Kind::Reference)
            approximated = true;
        if (!color) continue;
        const double alpha = (by_alpha ? 1 : luminance(*color)) * color->a * style.opacity;
        BezierPath path = outline->path;
        if (!reorient_for_nonzero(path, style.fill_even_odd)) approximated = true;
        orient_clockwise(path);
        const Affine placed = base * element_transform(child, style).value_or(Affine{});
        if (const auto box = path.transformed(placed).bounds(); box && !region->contains(*box)) approximated = true;
        painted.push_back({path.transformed(user_to_group * placed), alpha});
    }
    // Black on nothing paints nothing; black over what came before cuts it out, as a mask of its own that keeps
    // everything but that shape, since a layer's masks all apply.
    BezierPath union_path;
    std::vector<double> alphas;
    std::vector<BezierPath> holes;
    for (Painted& shape : painted) {
        if (shape.alpha > 0) {
            if (!holes.empty()) approximated = true;
            union_path.append(shape.path);
            alphas.push_back(shape.alpha);
        } else if (!alphas.empty()) {
            holes.push_back(std::move(shape.path));
        }
    }
    if (alphas.empty()) {
        if (approximated)
            note(ImportOutcome::Approximated, "svg_mask_approximated", mask,
                 "The mask's content could not be read as shapes; it hides what it masks");
        return std::nullopt;
    }
    const double most = *std::ranges::max_element(alphas);
    if (std::ranges::any_of(alphas, [&](double alpha) { return std::abs(alpha - most) > 1e-3; })) approximated = true;
    if (alphas.size() > 1 && most < 1) approximated = true;
    document::PathGeometry geometry = to_path_geometry(union_path);
    if (point_count(geometry) > document::max_mask_points) {
        note(ImportOutcome::Skipped, "svg_mask_too_detailed", mask,
             "The mask has more points than a layer mask can hold and was left out");
        return std::vector<document::GroupMask>{};
    }
    std::vector<document::GroupMask> cut_outs;
    for (const BezierPath& hole : holes) {
        auto kept = keep_all_but(hole, union_path);
        if (!kept || cut_outs.size() + 1 >= document::max_group_masks) {
            approximated = true;
            continue;
        }
        document::PathGeometry outside = to_path_geometry(*kept);
        if (point_count(outside) > document::max_mask_points) {
            approximated = true;
            continue;
        }
        if (auto built = document::new_group_mask(ids_.next<document::MaskID>(), document::MaskMode::Vector,
                                                  std::move(outside), {}, 1.0f))
            cut_outs.push_back(std::move(*built));
    }
    if (approximated)
        note(ImportOutcome::Approximated, "svg_mask_approximated", mask,
             "The mask became one shape of even strength; its gradients, strokes and shades of grey are simplified");
    const bool solid = most >= 1 - 1e-3;
    auto built = document::new_group_mask(ids_.next<document::MaskID>(),
                                          solid ? document::MaskMode::Vector : document::MaskMode::Alpha,
                                          std::move(geometry), {}, solid ? 1.0f : static_cast<float>(most));
    if (!built) {
        note(ImportOutcome::Skipped, "svg_mask_skipped", mask, "The mask could not be made and was left out");
        return std::vector<document::GroupMask>{};
    }
    cut_outs.insert(cut_outs.begin(), std::move(*built));
    return cut_outs;
}

} // namespace corvane::import_svg
