#pragma once

#include "corvane_vector/scene.hpp"

// What a scene holds. Only the builder and the rasteriser need this.
namespace corvane::vector {

struct FillItem {
    Shape shape;
    Paint paint;
};

struct StrokeItem {
    Shape shape;
    StrokeStyle style;
    Color color;
};

struct ImageItem {
    Image image;
    float alpha;
    ImageQuality quality;
};

struct BlurredRectangleItem {
    static constexpr double reach_in_deviations = 2.5;

    Rect rect;
    double corner_radius;
    double deviation;
    Color color;
};

struct PlaceholderItem {
    PlaceholderId id;
};

struct NestedItem {
    Scene scene;
};

struct ClipGroup {
    Shape shape;
    bool keeps_outside;
};

struct LayerGroup {
    float alpha;
    BlendMode blend;
};

struct MaskGroup {
    float alpha;
};

/// A group is followed directly by its members, so that any depth of nesting is walked without recursion.
struct SceneItem {
    std::variant<FillItem, StrokeItem, ImageItem, BlurredRectangleItem, PlaceholderItem, NestedItem, ClipGroup,
                 LayerGroup, MaskGroup>
        content;
    Affine transform;
    /// In the scene's coordinates: the item changes nothing outside.
    Rect bounds;
    /// How many of the following items are inside this group; 0 for what is not a group.
    std::size_t member_count = 0;
};

} // namespace corvane::vector
