#include "corvane_import_svg/converter.hpp"

#include "corvane_document/evaluation/bounds.hpp"
#include "corvane_image/png_encoder.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ranges>

// What the document cannot hold as layers is drawn by the painter into a picture: the layers are rendered as the
// editor renders them, cut by the coverage of a mask's or a clip path's content, and placed where they stood.
namespace corvane::import_svg {
namespace {

using document::HierarchyNode;
using document::ImportOutcome;

/// Pictures are drawn with this many pixels along the canvas's longer side, within the densities below.
constexpr double picture_side = 1024;
constexpr double min_density = 1, max_density = 8;
/// A picture of a very large canvas has fewer pixels than canvas units rather than more than a renderer draws.
constexpr double largest_picture_side = 4096;
/// Beyond this many layers a group's overlaps are not compared pairwise; they are assumed.
constexpr std::size_t max_compared_layers = 256;

/// Luminance of straight sRGB values, as a mask reads its content; of their linear values for a mask whose colours
/// are to be taken in linear RGB.
float luminance(const std::uint8_t* pixel, bool linear) {
    const auto channel = [&](int c) {
        const double value = pixel[c] / 255.0;
        if (!linear) return value;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return static_cast<float>(0.2125 * channel(0) + 0.7154 * channel(1) + 0.0721 * channel(2));
}

struct PixelBox {
    std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

PixelBox covered_box(const Bytes& pixels, std::uint32_t width, std::uint32_t height) {
    PixelBox box{width, height, 0, 0};
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            if (pixels[(std::size_t{y} * width + x) * 4 + 3] != 0) {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x + 1);
                box.y1 = std::max(box.y1, y + 1);
            }
    return box;
}

Bytes cropped(const Bytes& pixels, std::uint32_t width, const PixelBox& box) {
    Bytes out;
    const std::size_t row = std::size_t{box.x1 - box.x0} * 4;
    out.reserve(row * (box.y1 - box.y0));
    for (std::uint32_t y = box.y0; y < box.y1; ++y) {
        const auto start = pixels.begin() + static_cast<std::ptrdiff_t>((std::size_t{y} * width + box.x0) * 4);
        out.insert(out.end(), start, start + static_cast<std::ptrdiff_t>(row));
    }
    return out;
}

/// Sub-rows per pixel row of the coverage a clip path's outline is filled with; across a row the coverage is exact.
constexpr int coverage_rows = 4;
constexpr double flattening_tolerance = 0.1; ///< In pixels.

/// How much of each pixel the closed polylines (in pixels) cover by the even-odd rule.
std::vector<float> even_odd_coverage(std::span<const Polyline> outline, std::uint32_t width, std::uint32_t height) {
    std::vector<float> coverage(std::size_t{width} * height, 0.0f);
    std::vector<double> crossings;
    for (std::uint32_t row = 0; row < height; ++row)
        for (int sub = 0; sub < coverage_rows; ++sub) {
            const double y = row + (sub + 0.5) / coverage_rows;
            crossings.clear();
            for (const Polyline& line : outline) {
                const std::size_t count = line.points.size();
                for (std::size_t i = 0; i < count; ++i) {
                    const Point a = line.points[i], b = line.points[(i + 1) % count];
                    if ((a.y <= y) == (b.y <= y)) continue;
                    crossings.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
                }
            }
            std::ranges::sort(crossings);
            float* cells = coverage.data() + std::size_t{row} * width;
            for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
                const double x0 = std::clamp(crossings[i], 0.0, double(width));
                const double x1 = std::clamp(crossings[i + 1], 0.0, double(width));
                for (auto x = static_cast<std::uint32_t>(x0); x < width && x < x1; ++x) {
                    const double covered = std::min<double>(x + 1, x1) - std::max<double>(x, x0);
                    cells[x] += static_cast<float>(covered / coverage_rows);
                }
            }
        }
    return coverage;
}

std::optional<Rect> rect_of(const std::optional<document::Bounds>& bounds) {
    if (!bounds) return std::nullopt;
    return Rect{bounds->min.x, bounds->min.y, bounds->max.x, bounds->max.y};
}

/// Straight-alpha pixels of the canvas as an image layer in the space that `to_canvas` maps onto it, cut to what
/// they cover; none when they cover nothing.
std::optional<document::Entity> picture_entity(const Bytes& pixels, const PictureFrame& frame, const Affine& to_canvas,
                                               std::string name) {
    const PixelBox box = covered_box(pixels, frame.width, frame.height);
    const auto to_place = to_canvas.inverse();
    if (box.empty() || !to_place) return std::nullopt;
    auto png = image::encode_png(cropped(pixels, frame.width, box), {box.x1 - box.x0, box.y1 - box.y0});
    if (!png) return std::nullopt;
    document::Entity entity = png_layer(std::move(*png), box.x1 - box.x0, box.y1 - box.y0, frame.density);
    entity.name = std::move(name);
    entity.transform = similarity_part(*to_place * Affine::translate({frame.origin.x + box.x0 / frame.density,
                                                                      frame.origin.y + box.y0 / frame.density}));
    return entity;
}

using Rgb = std::array<double, 3>;

double lum(const Rgb& c) { return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]; }

Rgb clip_color(Rgb c) {
    const double l = lum(c);
    const double low = std::min({c[0], c[1], c[2]}), high = std::max({c[0], c[1], c[2]});
    for (double& v : c) {
        if (low < 0) v = l + (v - l) * l / (l - low);
        if (high > 1) v = l + (v - l) * (1 - l) / (high - l);
    }
    return c;
}

Rgb set_lum(Rgb c, double l) {
    const double d = l - lum(c);
    for (double& v : c) v += d;
    return clip_color(c);
}

double sat(const Rgb& c) { return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}); }

Rgb set_sat(Rgb c, double s) {
    std::array<int, 3> order{0, 1, 2};
    std::ranges::sort(order, [&](int a, int b) { return c[a] < c[b]; });
    double &low = c[order[0]], &mid = c[order[1]], &high = c[order[2]];
    if (high > low) {
        mid = (mid - low) * s / (high - low);
        high = s;
    } else {
        mid = high = 0;
    }
    low = 0;
    return c;
}

/// The non-separable blend modes of the compositing rules, backdrop `b` and source `s`.
Rgb blend_colors(std::string_view mode, const Rgb& b, const Rgb& s) {
    if (mode == "hue") return set_lum(set_sat(s, sat(b)), lum(b));
    if (mode == "saturation") return set_lum(set_sat(b, sat(s)), lum(b));
    if (mode == "color") return set_lum(s, lum(b));
    return set_lum(b, lum(s)); // luminosity
}

} // namespace

document::Entity png_layer(Bytes png, std::uint32_t width, std::uint32_t height, double density) {
    const document::Size size{static_cast<float>(width), static_cast<float>(height)};
    document::ImageEntity picture{
        .bytes = std::move(png),
        .format = document::ImageFormat::Png,
        .intrinsic_size = size,
        .display_size = {static_cast<float>(width / density), static_cast<float>(height / density)}};
    return document::new_image_entity(std::move(picture));
}

bool is_non_separable(std::string_view mode) {
    return mode == "hue" || mode == "saturation" || mode == "color" || mode == "luminosity";
}

void Converter::blend_with_backdrops() {
    const PictureFrame frame = picture_frame(std::nullopt);
    const std::size_t count = frame.pixels();
    for (const PendingBlend& pending : pending_blends_) {
        // The layers in paint order, with where each node hangs and its parent's map onto the canvas.
        struct Hanging {
            std::vector<HierarchyNode>* siblings;
            Affine parent_to_canvas;
            float parent_opacity;
        };
        std::vector<document::EntityID> order;
        std::optional<Hanging> found;
        std::vector<document::EntityID> target;
        struct Visit {
            HierarchyNode node;
            std::vector<HierarchyNode>* siblings;
            Affine to_canvas;
            float opacity;
            bool inside;
        };
        std::vector<Visit> stack;
        for (auto& node : project_.hierarchy | std::views::reverse)
            stack.push_back({node, &project_.hierarchy, {}, 1.0f, false});
        while (!stack.empty()) {
            const Visit visit = stack.back();
            stack.pop_back();
            const bool inside = visit.inside || visit.node == pending.node;
            if (visit.node == pending.node) found = Hanging{visit.siblings, visit.to_canvas, visit.opacity};
            if (const auto entity = visit.node.entity()) {
                order.push_back(*entity);
                if (inside) target.push_back(*entity);
            } else if (document::Group* group = project_.groups.find(*visit.node.group())) {
                const Affine inner = visit.to_canvas * affine_of(group->transform);
                for (auto& child : group->children | std::views::reverse)
                    stack.push_back({child, &group->children, inner, visit.opacity * group->transform.opacity, inside});
            }
        }
        if (!found || target.empty() || found->parent_opacity < 1) {
            note(ImportOutcome::Approximated, "svg_blend_mode_unsupported", pending.element,
                 fmt::format("The blend mode \"{}\" is not available; normal blending is used", pending.mode));
            continue;
        }
        // What lies behind: every layer painted before the first of the blended ones.
        document::Project behind = project_, alone = project_;
        const auto first = std::ranges::find(order, target.front());
        for (auto at = first; at != order.end(); ++at) behind.entities.find(*at)->visible = false;
        for (const document::EntityID id : order)
            if (std::ranges::find(target, id) == target.end()) alone.entities.find(id)->visible = false;
        const auto backdrop = options_.painter(behind, frame.width, frame.height);
        auto source = options_.painter(alone, frame.width, frame.height);
        if (!backdrop || !source || backdrop->size() != count * 4 || source->size() != count * 4) continue;
        // Drawn over the backdrop by plain source-over, these colours give the blended result exactly.
        for (std::size_t i = 0; i < count; ++i) {
            std::uint8_t* s = source->data() + i * 4;
            const std::uint8_t* b = backdrop->data() + i * 4;
            if (s[3] == 0 || b[3] == 0) continue;
            const Rgb cs{s[0] / 255.0, s[1] / 255.0, s[2] / 255.0}, cb{b[0] / 255.0, b[1] / 255.0, b[2] / 255.0};
            const double ab = b[3] / 255.0;
            const Rgb mixed = blend_colors(pending.mode, cb, cs);
            for (int c = 0; c < 3; ++c)
                s[c] = static_cast<std::uint8_t>(
                    std::lround(std::clamp((1 - ab) * cs[c] + ab * mixed[c], 0.0, 1.0) * 255));
        }
        const auto at = std::ranges::find(*found->siblings, pending.node);
        const document::Entity* original = project_.entities.find(target.front());
        auto picture = picture_entity(*source, frame, found->parent_to_canvas, original ? original->name : "Blended");
        // Nothing of the layers remains but the picture.
        take_out({pending.node}, {}, frame);
        if (!picture) {
            found->siblings->erase(at);
            continue;
        }
        note(ImportOutcome::Flattened, "svg_blend_picture", pending.element,
             fmt::format("The blend mode \"{}\" was drawn into a picture over what lies behind it; moving either "
                         "shows the blend as it was",
                         pending.mode));
        const document::EntityID made = ids_.next<document::EntityID>();
        project_.entities.insert(made, std::move(*picture));
        *at = made;
    }
    pending_blends_.clear();
}

bool Converter::leads_back(pugi::xml_node cut, const LengthContext& lengths) {
    for (std::size_t step = 0; cut && step < max_use_depth; ++step) {
        if (std::ranges::find(cut_stack_, cut) != cut_stack_.end()) return true;
        const ComputedStyle style = style_in_place(cut, lengths);
        const std::string& reference = !style.mask.empty() ? style.mask : style.clip_path;
        const auto id = local_reference(reference);
        cut = id ? find_id(*id) : pugi::xml_node();
    }
    return false;
}

bool Converter::crosses_under_even_odd(pugi::xml_node element, const LengthContext& lengths) {
    const ComputedStyle style = style_in_place(element, lengths);
    if (!style.clip_even_odd || !style.displayed || !style.visible) return false;
    auto outline = outline_of(element, lengths);
    return outline && !reorient_for_nonzero(outline->path, true);
}

PictureFrame Converter::picture_frame(const std::optional<Rect>& region) const {
    const document::Frame& canvas = project_.frame;
    const double side = std::max<double>(canvas.width(), canvas.height());
    const double density =
        std::min(std::clamp(picture_side / side, min_density, max_density), largest_picture_side / side);
    Rect part{0, 0, canvas.width(), canvas.height()};
    if (region) part = part.intersected(*region);
    if (part.is_empty()) return {.density = density};
    // On the whole canvas's grid of pixels, so that pictures of neighbouring parts meet.
    const double x0 = std::floor(part.x0 * density), y0 = std::floor(part.y0 * density);
    const double x1 = std::ceil(part.x1 * density), y1 = std::ceil(part.y1 * density);
    return {static_cast<std::uint32_t>(x1 - x0), static_cast<std::uint32_t>(y1 - y0), density,
            Point{x0 / density, y0 / density}};
}

void Converter::each_layer(const std::vector<HierarchyNode>& roots, const Affine& to_roots,
                           const std::function<bool(const document::Entity&, const Affine&)>& visit) const {
    std::vector<std::pair<HierarchyNode, Affine>> stack;
    for (const HierarchyNode& root : roots) stack.emplace_back(root, to_roots);
    while (!stack.empty()) {
        const auto [node, map] = stack.back();
        stack.pop_back();
        if (const auto entity = node.entity()) {
            const document::Entity* found = project_.entities.find(*entity);
            if (found && !visit(*found, map)) return;
        } else if (const document::Group* group = project_.groups.find(*node.group())) {
            const Affine inner = map * affine_of(group->transform);
            for (const HierarchyNode& child : group->children) stack.emplace_back(child, inner);
        }
    }
}

std::optional<Rect> Converter::canvas_bounds(const std::vector<HierarchyNode>& roots, const Affine& to_canvas) const {
    std::optional<Rect> bounds;
    bool unbounded = false;
    each_layer(roots, to_canvas, [&](const document::Entity& found, const Affine& map) {
        const auto local = rect_of(document::entity_local_bounds(found));
        if (!local) {
            unbounded = true;
            return false;
        }
        double margin = 0;
        if (const auto* shape = found.shape(); shape && shape->stroke) margin = shape->stroke->width * 2;
        if (const auto* text = found.text(); text && text->style.stroke) margin = text->style.stroke->width * 2;
        const Rect box = map.map_bounds(affine_of(found.transform).map_bounds(local->inflated(margin)));
        bounds = bounds ? bounds->united(box) : box;
        return true;
    });
    if (unbounded) return std::nullopt;
    return bounds;
}

document::Project Converter::take_out(std::vector<HierarchyNode> roots, const Affine& to_canvas,
                                      const PictureFrame& picture) {
    document::Project taken = document::new_project(
        "Picture",
        {{0, 0},
         {static_cast<float>(picture.width / picture.density), static_cast<float>(picture.height / picture.density)}});
    taken.background_color = {1, 1, 1, 0};
    taken.fonts = project_.fonts;
    document::Group frame;
    frame.name = "Placed";
    frame.transform = similarity_part(Affine::translate({-picture.origin.x, -picture.origin.y}) * to_canvas);
    frame.children = roots;
    const auto frame_id = ids_.next<document::GroupID>();
    std::vector<HierarchyNode> stack = std::move(roots);
    while (!stack.empty()) {
        const HierarchyNode node = stack.back();
        stack.pop_back();
        if (const auto entity = node.entity()) {
            if (auto moved = project_.entities.erase(*entity)) taken.entities.insert(*entity, std::move(*moved));
        } else if (const auto group = node.group()) {
            if (auto moved = project_.groups.erase(*group)) {
                stack.insert(stack.end(), moved->children.begin(), moved->children.end());
                taken.groups.insert(*group, std::move(*moved));
            }
        }
    }
    taken.groups.insert(frame_id, std::move(frame));
    taken.hierarchy = {frame_id};
    return taken;
}

std::optional<std::vector<float>> Converter::cut_coverage(const PictureCut& cut, const Place& place,
                                                          const PictureFrame& frame) {
    const std::size_t pixels = frame.pixels();
    const Affine to_frame = Affine::translate({-frame.origin.x, -frame.origin.y});
    // A mask or clip path that refers to itself, directly or through others, is not applied there again.
    if (std::ranges::find(cut_stack_, cut.source) != cut_stack_.end()) {
        note(ImportOutcome::Skipped, "svg_reference_recursive", cut.source,
             "A mask or clip path refers to itself; that reference was left out");
        return std::vector<float>(pixels, 1.0f);
    }
    const bool is_mask = element_name(cut.source) == "mask";
    const LengthContext& lengths = viewport_;
    Affine content = cut.user_to_canvas;
    // A clip path's transform applies in the target's user space, around the box its units may refer to.
    if (!is_mask) content = content * own_transform(cut.source, lengths);
    const char* units = is_mask ? "maskContentUnits" : "clipPathUnits";
    if (std::string_view(cut.source.attribute(units).value()) == "objectBoundingBox") {
        const auto box = user_bounds(cut.target, lengths, 0);
        if (!box || !(box->width() > 0 && box->height() > 0)) return std::vector<float>(pixels, 0.0f);
        content = content * Affine::translate(box->origin()) * Affine::scale(box->width(), box->height());
    }

    cut_stack_.push_back(cut.source);
    if (!is_mask) ++coverage_depth_;
    std::vector<HierarchyNode> members;
    Place inner{.pending = content,
                .out = &members,
                .depth = place.depth + 1,
                .use_depth = place.use_depth,
                .lengths = lengths,
                .to_canvas = {}};
    const ComputedStyle source_style = style_in_place(cut.source, lengths);
    // Outlines that cross themselves under the even-odd rule are filled here; layers fill by the non-zero rule only.
    std::vector<pugi::xml_node> crossing;
    for (const pugi::xml_node child : cut.source.children()) {
        if (failure_) break;
        if (child.type() != pugi::node_element) continue;
        // A clip path is made of shapes, texts and uses of them alone.
        const std::string_view name = element_name(child);
        if (!is_mask && (name == "g" || name == "svg" || name == "image" || name == "switch" || name == "a")) continue;
        if (!is_mask && is_svg_element(child) && passes_conditions(child) && crosses_under_even_odd(child, lengths)) {
            crossing.push_back(child);
            continue;
        }
        element(child, source_style, inner);
    }
    if (!is_mask) --coverage_depth_;
    document::Project drawn = take_out(std::move(members), {}, frame);
    if (is_mask) {
        if (const auto region = mask_region(cut.source, cut.target, lengths)) {
            // In the space of the group that places the content, which is the canvas's.
            const BezierPath outline = BezierPath::rectangle(*region).transformed(cut.user_to_canvas);
            drawn.groups.at(drawn.hierarchy.front().group().value()).clip =
                document::WireGroupClip{to_path_geometry(outline), {}};
        } else {
            drawn.groups.at(drawn.hierarchy.front().group().value()).children.clear();
        }
    }
    std::optional<std::vector<float>> coverage;
    if (const auto rendered = options_.painter(drawn, frame.width, frame.height);
        rendered && rendered->size() == pixels * 4) {
        coverage.emplace(pixels);
        const bool by_alpha = !is_mask || style_in_place(cut.source, viewport_).alpha_mask;
        const bool linear = style_in_place(cut.source, viewport_).linear_rgb;
        for (std::size_t i = 0; i < pixels; ++i) {
            const std::uint8_t* pixel = rendered->data() + i * 4;
            const float alpha = pixel[3] / 255.0f;
            (*coverage)[i] = by_alpha ? alpha : luminance(pixel, linear) * alpha;
        }
        for (const pugi::xml_node child : crossing) {
            const Affine child_map = content * own_transform(child, lengths);
            const Affine placed = Affine::scale(frame.density) * to_frame * child_map;
            const auto outline = outline_of(child, lengths);
            if (!outline) continue;
            std::vector<float> own = even_odd_coverage(
                outline->path.transformed(placed).flattened(flattening_tolerance), frame.width, frame.height);
            if (const std::string& clip = style_in_place(child, lengths).clip_path; !clip.empty())
                if (const auto id = local_reference(clip); id && element_name(find_id(*id)) == "clipPath")
                    if (const auto further = cut_coverage({find_id(*id), child, child_map}, place, frame))
                        for (std::size_t i = 0; i < pixels; ++i) own[i] *= (*further)[i];
            for (std::size_t i = 0; i < pixels; ++i)
                (*coverage)[i] += std::clamp(own[i], 0.0f, 1.0f) * (1 - (*coverage)[i]);
        }
        // A mask or clip path may itself be masked or clipped.
        for (const std::string& reference : {source_style.mask, source_style.clip_path}) {
            if (reference.empty()) continue;
            const auto id = local_reference(reference);
            const pugi::xml_node nested = id ? find_id(*id) : pugi::xml_node();
            if (!nested || (element_name(nested) != "mask" && element_name(nested) != "clipPath")) continue;
            // A chain of masks that comes back to one being drawn is left out whole; a chain of clip paths is cut
            // where it repeats, below.
            if (element_name(nested) == "mask" && leads_back(nested, lengths)) {
                note(ImportOutcome::Skipped, "svg_reference_recursive", cut.source,
                     "A mask or clip path refers back to itself through others; that reference was left out");
                continue;
            }
            const auto further = cut_coverage({nested, cut.target, cut.user_to_canvas}, place, frame);
            if (!further) continue;
            for (std::size_t i = 0; i < pixels; ++i) (*coverage)[i] *= (*further)[i];
        }
    }
    cut_stack_.pop_back();
    return coverage;
}

std::optional<document::EntityID> Converter::picture_of_group(document::GroupID id, const Place& place,
                                                              std::span<const PictureCut> cuts,
                                                              document::BlendMode blend, pugi::xml_node element,
                                                              std::string_view why, const CoverageSource* coverage) {
    const auto at = std::ranges::find(*place.out, HierarchyNode(id));
    if (at == place.out->end()) return std::nullopt;
    // The group's opacity reaches each layer on its own when drawn; the picture takes it whole instead.
    const std::string name = project_.groups.at(id).name;
    const float opacity = std::exchange(project_.groups.at(id).transform.opacity, 1.0f);
    // Only the part of the canvas the group draws on is drawn, a pixel wider for its smoothed edges.
    auto region = canvas_bounds({id}, place.to_canvas);
    if (region) region = region->inflated(2 / picture_frame(std::nullopt).density);
    const PictureFrame frame = picture_frame(region);
    const std::size_t count = frame.pixels();
    if (count == 0) {
        take_out({id}, place.to_canvas, frame);
        place.out->erase(at);
        return std::nullopt;
    }
    document::Project drawn = take_out({id}, place.to_canvas, frame);
    auto pixels = options_.painter(drawn, frame.width, frame.height);
    if (!pixels || pixels->size() != count * 4) {
        place.out->erase(at);
        note(ImportOutcome::Skipped, "svg_picture_failed", element,
             fmt::format("The {} could not be drawn into a picture and was left out", why));
        return std::nullopt;
    }
    const auto cut_by = [&](const std::optional<std::vector<float>>& covered) {
        if (!covered || covered->size() != count) return;
        for (std::size_t i = 0; i < count; ++i) {
            std::uint8_t& alpha = (*pixels)[i * 4 + 3];
            alpha = static_cast<std::uint8_t>(std::lround(alpha * std::clamp((*covered)[i], 0.0f, 1.0f)));
        }
    };
    for (const PictureCut& cut : cuts) cut_by(cut_coverage(cut, place, frame));
    // What could not be drawn lets nothing through.
    if (coverage) cut_by((*coverage)(frame).value_or(std::vector<float>(count, 0.0f)));
    note(ImportOutcome::Flattened, "svg_picture", element,
         fmt::format("The {} of this element became a picture; its layers are no longer editable", why));
    auto made_entity = picture_entity(*pixels, frame, place.to_canvas, name);
    if (!made_entity) {
        place.out->erase(at);
        return std::nullopt;
    }
    document::Entity& entity = *made_entity;
    entity.transform.opacity = opacity;
    entity.blend_mode = blend;
    const document::EntityID made = ids_.next<document::EntityID>();
    project_.entities.insert(made, std::move(*made_entity));
    *at = made;
    return made;
}

bool Converter::blends_inside(const std::vector<HierarchyNode>& members) const {
    std::vector<HierarchyNode> stack = members;
    while (!stack.empty()) {
        const HierarchyNode node = stack.back();
        stack.pop_back();
        if (std::ranges::any_of(pending_blends_, [&](const PendingBlend& pending) { return pending.node == node; }))
            return true;
        if (const auto entity = node.entity()) {
            if (const auto* found = project_.entities.find(*entity);
                found && found->blend_mode != document::BlendMode::Normal)
                return true;
        } else if (const auto* group = project_.groups.find(*node.group())) {
            stack.insert(stack.end(), group->children.begin(), group->children.end());
        }
    }
    return false;
}

bool Converter::layers_may_overlap(const std::vector<HierarchyNode>& members, bool touching) const {
    // Every drawn layer's box in the group's space; the groups on the way carry moves, turns and even scales.
    std::vector<Rect> boxes;
    bool too_many = false;
    each_layer(members, Affine{}, [&](const document::Entity& found, const Affine& map) {
        const auto local = rect_of(document::entity_local_bounds(found));
        if (!local) return true;
        double margin = 0;
        if (const auto* shape = found.shape(); shape && shape->stroke) margin = shape->stroke->width;
        const BezierPath outline = BezierPath::rectangle(local->inflated(margin));
        if (const auto box = outline.transformed(map * affine_of(found.transform)).bounds()) boxes.push_back(*box);
        too_many = boxes.size() > max_compared_layers;
        return !too_many;
    });
    if (too_many) return true;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (touching ? boxes[i].overlaps(boxes[j]) : !boxes[i].intersected(boxes[j]).is_empty()) return true;
    return false;
}

} // namespace corvane::import_svg
