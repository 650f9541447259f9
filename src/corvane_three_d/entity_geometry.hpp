#pragma once

#include "corvane_document/project/placement.hpp"
#include "corvane_text_layout/text_layout_context.hpp"
#include "corvane_three_d/frame_lights.hpp"
#include "corvane_three_d/three_d_frame.hpp"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

// Turning one entity into the frame's triangles, lights and batches, during the walk in paint order.

namespace corvane::three_d {

/// Vertices and indices of one entity's surface, with indices counted from its first vertex.
struct LocalGeometry {
    std::vector<VertexInput> vertices;
    std::vector<std::uint32_t> indices;
};

/// What a text entity builds that does not depend on the rest of the frame.
struct TextGeometry {
    LocalGeometry glow;
    LocalGeometry body;
    bool extruded = false;
    bool bevel_dropped = false;
    std::vector<GlyphLightPoint> light_points;
    FrontRectangle front;
    std::array<glm::vec3, 4> quad_corners{};
    TextSurface surface;
};

/// The glow a 3D text is drawn with: its last glow effect, else its material's glow in the material's emissive colour
/// or the text's fill.
struct GlowSource {
    document::Color color;
    float radius = 0;
    float intensity = 0;
    /// A glow quad is drawn around the text.
    bool shows() const { return radius > 0 && intensity > 0 && color.a > 0; }
};
GlowSource glow_source(const document::Entity& entity, const document::TextEntity& text,
                       const document::Material3d& material);

/// The geometry of each entity from the frames before, kept while the entity's content stays the same. Entries
/// unused for a few frames go, so that projects drawn in turn keep theirs and nothing gathers.
class GeometryCache {
public:
    GeometryCache();
    ~GeometryCache();
    void begin_frame();
    void end_frame();

    static constexpr std::uint64_t kept_frames = 8;
    std::uint64_t frame = 0;

    struct ShapeEntry;
    struct TextEntry;
    std::unordered_map<document::EntityID, std::unique_ptr<ShapeEntry>> shapes;
    std::unordered_map<document::EntityID, std::unique_ptr<TextEntry>> texts;
};

/// The state of one walk over a project's entities.
struct EntityWalk {
    ThreeDFrame& frame;
    text_layout::TextLayoutContext& text;
    GeometryCache& cache;
    std::size_t emissive_budget = 0;
    std::vector<ShadowReceiver> receivers;
    std::vector<ShadowCastingText> text_casters;
};

void add_shape_entity(EntityWalk& walk, const document::Project& project, const document::EntityPlacement& placement,
                      const document::Shape& shape, const document::Entity3d& state);
void add_text_entity(EntityWalk& walk, const document::Project& project, const document::EntityPlacement& placement,
                     const document::TextEntity& text, const document::Entity3d& state);

/// The shape's geometry as a plane, extrusion, sphere or mesh, before it joins a frame.
LocalGeometry build_shape_geometry(const document::Project& project, const document::Transform& placement,
                                   const document::Shape& shape, const document::Entity3d& state);
TextGeometry build_text_geometry(text_layout::TextLayoutContext& context, const document::Entity& entity,
                                 const document::Transform& placement, const document::TextEntity& text,
                                 const document::Entity3d& state);

} // namespace corvane::three_d
