#pragma once

#include "corvane_document/project/parent_index.hpp"
#include "corvane_document/project/placement.hpp"
#include "corvane_renderer/frame_renderer.hpp"
#include "corvane_vector/scene.hpp"

#include <optional>
#include <utility>

// Building the 2D scene of a frame. Nothing here draws a pixel.

namespace corvane::renderer {

/// True when each pair's two enumerators have the same value: a document enumeration handed to the vector renderer
/// by a plain conversion is checked this way, member by member.
template <class... Pairs>
constexpr bool same_values(Pairs... pairs) {
    return ((static_cast<int>(pairs.first) == static_cast<int>(pairs.second)) && ...);
}

/// Layers that only isolate what they hold reach this far on both axes.
inline constexpr double isolation_extent = 1'000'000;

/// What every encoder of one preparation reads.
struct EncodeContext {
    FrameRenderer& renderer;
    const document::Project& project;
    const document::ParentIndex& parents;
    const RasterMapping& mapping;
    document::ProjectID cache_scope;
};

/// Scales, turns and moves from a node's units into raster pixels.
Affine raster_transform(const document::Transform& placement, const RasterMapping& mapping);
vector::Color to_vector(const document::Color& color);

void encode_background(vector::SceneBuilder& scene, const document::Project& project, const RasterMapping& mapping);

struct MaskPlacement {
    const document::GroupMask* mask = nullptr;
    document::Transform transform;
    bool operator==(const MaskPlacement& other) const;
};

/// The clips and masks of the groups above a placement, in the world, outermost first. Equal ones encode alike.
struct Enclosure {
    std::vector<document::GroupClipPlacement> clips;
    std::vector<MaskPlacement> masks;
    bool operator==(const Enclosure& other) const;
};
Enclosure enclosure_of(const EncodeContext& context, const document::EntityPlacement& placement);

/// One placement inside the clips and masks of the groups above it. `backdrop` holds what lies behind it; without
/// one, its backdrop effects draw nothing.
void encode_render_root(vector::SceneBuilder& scene, EncodeContext& context, const document::EntityPlacement& placement,
                        const Enclosure& enclosure, const vector::Scene* backdrop);
/// Returns how many clips were pushed: none for a line.
int push_clip_geometry(vector::SceneBuilder& scene, const document::ShapeGeometry& geometry,
                       const document::Transform& placement, const RasterMapping& mapping);

/// The entity with its opacity, blend mode and effects.
void encode_entity(vector::SceneBuilder& scene, const vector::Scene* backdrop, EncodeContext& context,
                   const document::EntityPlacement& placement);

void encode_shape(vector::SceneBuilder& scene, const document::Shape& shape, const Affine& transform);
void encode_image(vector::SceneBuilder& scene, EncodeContext& context, document::EntityID id,
                  const document::ImageEntity& image, const Affine& transform);
/// Glyphs wholly outside `shown` (raster pixels) are left out.
void encode_text_entity(vector::SceneBuilder& scene, const document::TextEntity& text, const Affine& transform,
                        FrameRenderer& renderer, const std::optional<Rect>& shown = std::nullopt);
/// The old text giving way to the new one while a text change animates.
void encode_text_transition(vector::SceneBuilder& scene, const document::TextEntity& text, const Affine& transform,
                            FrameRenderer& renderer);

/// The area an entity covers, in its own units.
std::optional<BezierPath> entity_area_path(const document::Entity& entity, text_layout::TextLayoutContext& text);
struct EntityBounds {
    Rect rect;
    double corner_radius = 0;
};
std::optional<EntityBounds> entity_bounds(const document::Entity& entity, text_layout::TextLayoutContext& text);

/// Scenes drawn one over another, blurred or sharp, gathered into one blur layer and drawn into a scene as its one
/// placeholder, so that however many an entity lays over each other they cost the pixels of one.
class BlurredParts {
public:
    explicit BlurredParts(FrameRenderer& renderer) : renderer_(renderer) {}

    /// `scene` blurred by `radius` × the length of `column` raster pixels, `times` over; under half a pixel sharp.
    void add(const vector::Scene& scene, float radius, Vec2 column, int times = 1);
    void add_sharp(const vector::Scene& scene, int times = 1);
    /// Whether a part is blurred; until then parts may as well be drawn straight into the scene.
    bool blurs() const { return blurs_; }
    /// Draws what was gathered into `target`, in order, and starts afresh.
    void draw(vector::SceneBuilder& target);

private:
    FrameRenderer& renderer_;
    std::vector<BlurPart> parts_;
    /// The raster pixels the parts can reach.
    Rect reach_;
    bool blurs_ = false;
};

/// Draws `blurred` blurred by `radius` × the length of `column` raster pixels, `repeat` times over, through one blur
/// layer. Under half a pixel it is drawn sharp.
void add_blurred_scene(vector::SceneBuilder& target, const vector::Scene& blurred, FrameRenderer& renderer,
                       float radius, Vec2 column, int repeat = 1);

} // namespace corvane::renderer
