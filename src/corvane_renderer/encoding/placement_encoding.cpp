#include "corvane_base/overloaded.hpp"
#include "corvane_document/evaluation/shape_paths.hpp"
#include "corvane_renderer/encoding/scene_encoding.hpp"
#include "corvane_renderer/encoding/shape_geometry.hpp"

#include <algorithm>
#include <unordered_set>

namespace corvane::renderer {
namespace {

using namespace document;

/// The masks of the groups above the entity, the outermost group's first.
std::vector<MaskPlacement> ancestor_masks(const EncodeContext& context, EntityID entity) {
    std::vector<std::vector<MaskPlacement>> per_group;
    std::unordered_set<GroupID> visited;
    HierarchyNode node = HierarchyNode(entity);
    while (const auto parent = context.parents.parent_of(node)) {
        if (!visited.insert(*parent).second) break;
        const Group* group = context.project.groups.find(*parent);
        node = HierarchyNode(*parent);
        const auto placement = node_world_transform(context.project, context.parents, node);
        if (!group || !placement) continue;
        auto& masks = per_group.emplace_back();
        for (const GroupMask& mask : group->masks)
            masks.push_back({&mask, compose_transforms(*placement, mask.transform)});
    }
    std::vector<MaskPlacement> masks;
    for (auto& group : per_group | std::views::reverse) masks.insert(masks.end(), group.begin(), group.end());
    return masks;
}

/// The closed outline of a clip or mask; none for a line.
std::optional<BezierPath> clip_outline(const ShapeGeometry& geometry) {
    return match(
        geometry,
        [](const RectangleGeometry& rectangle) -> std::optional<BezierPath> { return clip_rectangle_path(rectangle); },
        [](const EllipseGeometry& ellipse) -> std::optional<BezierPath> {
            const Size size = ellipse.size;
            return BezierPath::ellipse(Rect::from_center_size({size.width / 2.0, size.height / 2.0},
                                                              {std::abs(size.width), std::abs(size.height)}));
        },
        [](const ArcGeometry& arc) -> std::optional<BezierPath> { return to_bezier_path(arc_geometry_to_path(arc)); },
        [](const StarGeometry& star) -> std::optional<BezierPath> {
            return to_bezier_path(star_geometry_to_path(star));
        },
        [](const LineGeometry&) -> std::optional<BezierPath> { return std::nullopt; },
        [](const PolygonGeometry& polygon) -> std::optional<BezierPath> { return polygon_path(polygon); },
        [](const PathGeometry& path) -> std::optional<BezierPath> { return to_bezier_path(path); });
}

constexpr vector::Color opaque_white_paint{1, 1, 1, 1};

} // namespace

Affine raster_transform(const Transform& placement, const RasterMapping& mapping) {
    return Affine::translate({mapping.offset_x, mapping.offset_y}) * Affine::scale(mapping.scale) *
           to_affine(placement);
}

int push_clip_geometry(vector::SceneBuilder& scene, const ShapeGeometry& geometry, const Transform& placement,
                       const RasterMapping& mapping) {
    const auto outline = clip_outline(geometry);
    if (!outline) return 0;
    scene.push_clip(vector::Shape(*outline), raster_transform(placement, mapping));
    return 1;
}

bool MaskPlacement::operator==(const MaskPlacement& other) const {
    return *mask == *other.mask && transform == other.transform;
}

bool Enclosure::operator==(const Enclosure& other) const {
    const auto same_clip = [](const GroupClipPlacement& a, const GroupClipPlacement& b) {
        return *a.clip == *b.clip && a.transform == b.transform;
    };
    return std::ranges::equal(clips, other.clips, same_clip) && masks == other.masks;
}

Enclosure enclosure_of(const EncodeContext& context, const EntityPlacement& placement) {
    Enclosure enclosure;
    if (!context.parents.parent_of(HierarchyNode(placement.id))) return enclosure;
    enclosure.clips = ancestor_group_clips(context.project, context.parents, placement.id);
    if (context.project.entities.contains(placement.id)) enclosure.masks = ancestor_masks(context, placement.id);
    return enclosure;
}

void encode_render_root(vector::SceneBuilder& scene, EncodeContext& context, const EntityPlacement& placement,
                        const Enclosure& enclosure, const vector::Scene* backdrop) {
    const std::vector<MaskPlacement>& masks = enclosure.masks;
    int pushed = 0;
    for (const GroupClipPlacement& clip : enclosure.clips) {
        pushed += push_clip_geometry(scene, clip.clip->geometry, clip.transform, context.mapping);
    }
    for (const MaskPlacement& mask : masks) {
        pushed += push_clip_geometry(scene, mask.mask->geometry, mask.transform, context.mapping);
    }
    const bool has_alpha_mask =
        std::ranges::any_of(masks, [](const MaskPlacement& mask) { return mask.mask->kind == MaskMode::Alpha; });
    if (has_alpha_mask) scene.push_layer(1);

    encode_entity(scene, backdrop, context, placement);

    if (has_alpha_mask) {
        for (const MaskPlacement& mask : masks) {
            if (mask.mask->kind != MaskMode::Alpha) continue;
            const auto outline = clip_outline(mask.mask->geometry);
            if (!outline) continue;
            scene.push_luminance_mask(std::clamp(mask.mask->opacity, 0.0f, 1.0f));
            scene.fill(vector::Shape(*outline), raster_transform(mask.transform, context.mapping), opaque_white_paint);
            scene.pop();
        }
        scene.pop();
    }
    for (int layer = 0; layer < pushed; ++layer) scene.pop();
}

void encode_background(vector::SceneBuilder& scene, const Project& project, const RasterMapping& mapping) {
    const FillPaint& paint = project.background_paint;
    if (std::holds_alternative<SolidPaint>(paint) || !validate_fill_paint(paint) ||
        !is_finite(project.background_color))
        return;
    const double width = std::max(project.frame.max.x - project.frame.min.x, 0.0f);
    const double height = std::max(project.frame.max.y - project.frame.min.y, 0.0f);
    if (!(width > 0 && height > 0)) return;
    const Affine transform{mapping.scale, 0, 0, mapping.scale, mapping.offset_x, mapping.offset_y};
    scene.fill(vector::Shape(Rect{0, 0, width, height}), transform, fill_paint({project.background_color, paint}));
}

} // namespace corvane::renderer
