#pragma once

#include "corvane_document/types/light_3d.hpp"
#include "corvane_document/types/material_3d.hpp"
#include "corvane_three_d/three_d_frame.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <span>

// The frame's lights: emissive lights made for glowing objects and texts, the authored lights with their
// shadow-map layers and matrices, and the shadows that flat texts cast onto rectangle planes.

namespace corvane::three_d {

/// How many emissive lights a frame may make beside `authored_count` authored ones.
std::size_t emissive_light_budget(std::size_t authored_count);

/// For a glowing shape whose vertices are [first, end) of the frame's; within the budget.
void add_emissive_object_light(ThreeDFrame& frame, std::size_t first, std::size_t end,
                               const document::Material3d& material, std::size_t budget);

/// A point of a glowing text, in its box: a visible cluster's centre and its share of the text's light.
struct GlyphLightPoint {
    float x = 0;
    float y = 0;
    float weight = 0;
};

/// The front rectangle of a text in the world: corner, edge along the text's x, edge along its y.
struct FrontRectangle {
    glm::vec3 corner{0.0f};
    glm::vec3 along_x{0.0f};
    glm::vec3 along_y{0.0f};
};

/// Lights along a glowing text, merged into runs when there are more points than the budget leaves.
void add_emissive_text_lights(ThreeDFrame& frame, std::span<const GlyphLightPoint> points, const FrontRectangle& front,
                              glm::vec2 box_size, float opacity, const document::Material3d& material,
                              std::size_t budget);

/// The frame's shadow-map layers as they are handed out to the authored lights in their order: a light that casts
/// shadows takes the layers its kind needs while they last, and one that finds them spent has its shadows traced
/// against the casters.
class ShadowLayers {
public:
    /// Whether the light casts shadows at all: enabled, not ambient, and asked to.
    static bool casts(const document::Light3d& light);
    /// The first of the layers handed to the next light, `light`; none where it casts no shadow or finds them spent.
    std::optional<std::size_t> take(const document::Light3d& light);

private:
    std::size_t used_ = 0;
};

/// Appends the authored lights, as far as the frame has room, handing out shadow-map layers in light order.
/// Returns how many were appended.
std::size_t add_authored_lights(ThreeDFrame& frame, const document::LightMap& lights);

/// One matrix per handed-out layer, fitted to the bounds of the frame's vertices so far.
void build_shadow_matrices(ThreeDFrame& frame);

/// A rectangle plane that flat texts' shadows fall on: its box corners (0, 0), (w, 0), (w, h), (0, h).
struct ShadowReceiver {
    std::array<glm::vec3, 4> corners;
};

/// A flat text's quad, whose surface uv at the corners are (0, 0), (1, 0), (1, 1), (0, 1).
struct ShadowCastingText {
    document::EntityID entity;
    std::array<glm::vec3, 4> corners;
};

/// Decals of every caster on every receiver for each enabled, non-ambient light among the last
/// `authored_count` lights of the frame.
void build_projected_text_shadows(ThreeDFrame& frame, std::span<const ShadowCastingText> casters,
                                  std::span<const ShadowReceiver> receivers, std::size_t authored_count);

} // namespace corvane::three_d
