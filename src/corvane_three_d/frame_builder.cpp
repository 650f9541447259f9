#include "corvane_three_d/frame_builder.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_document/media/asset_list.hpp"
#include "corvane_document/project/placement.hpp"
#include "corvane_three_d/contact_grid.hpp"
#include "corvane_three_d/draw_batches.hpp"
#include "corvane_three_d/entity_geometry.hpp"
#include "corvane_three_d/frame_lights.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::three_d {

using namespace document;

namespace {

float frame_side(float min, float max) {
    const float side = max - min;
    return std::isnan(side) ? 1.0f : std::max(side, 1.0f);
}

ThreeDFrame start_frame(const Project& project, std::uint64_t generation) {
    ThreeDFrame frame;
    frame.render_settings = project.render_settings_3d;
    const Camera3d& camera = project.camera_3d;
    frame.camera = {{camera.position.x, camera.position.y, camera.position.z},
                    {camera.target.x, camera.target.y, camera.target.z},
                    camera.field_of_view_degrees,
                    camera.near,
                    camera.far,
                    camera.enabled};
    frame.frame_size = {frame_side(project.frame.min.x, project.frame.max.x),
                        frame_side(project.frame.min.y, project.frame.max.y)};
    frame.generation = generation;
    frame.textures = project.textures_3d;
    return frame;
}

bool skipped(const EntityPlacement& placement) {
    if (!placement.visible || placement.entity->image()) return true;
    const Shape* shape = placement.entity->shape();
    return shape && !shape->fill && !shape->stroke;
}

} // namespace

ThreeDFrameBuilder::ThreeDFrameBuilder() : cache_(std::make_unique<GeometryCache>()) {}
ThreeDFrameBuilder::ThreeDFrameBuilder(ThreeDFrameBuilder&&) noexcept = default;
ThreeDFrameBuilder& ThreeDFrameBuilder::operator=(ThreeDFrameBuilder&&) noexcept = default;
ThreeDFrameBuilder::~ThreeDFrameBuilder() = default;

ThreeDFrame ThreeDFrameBuilder::build(const Project& evaluated, text_layout::TextLayoutContext& text,
                                      std::uint64_t generation) {
    ThreeDFrame frame = start_frame(evaluated, generation);
    if (!evaluated.camera_3d.enabled) return frame;

    EntityWalk walk{frame, text, *cache_, emissive_light_budget(evaluated.lights_3d.size())};
    cache_->begin_frame();
    for (const EntityPlacement& placement : entities_in_paint_order(evaluated)) {
        const Entity3d* state = evaluated.entities_3d.find(placement.id);
        if (!state || skipped(placement)) continue;
        if (const Shape* shape = placement.entity->shape()) {
            add_shape_entity(walk, evaluated, placement, *shape, *state);
        } else if (const TextEntity* text_entity = placement.entity->text()) {
            add_text_entity(walk, evaluated, placement, *text_entity, *state);
        }
    }
    cache_->end_frame();

    order_transmissive_triangles(frame);
    frame.contact_grid = build_contact_grid(frame.shadow_casters);
    const std::size_t authored = add_authored_lights(frame, evaluated.lights_3d);
    build_shadow_matrices(frame);
    build_projected_text_shadows(frame, walk.text_casters, walk.receivers, authored);
    return frame;
}

ThreeDFrame build_three_d_frame(const Project& evaluated, text_layout::TextLayoutContext& text,
                                std::uint64_t generation) {
    return ThreeDFrameBuilder().build(evaluated, text, generation);
}

} // namespace corvane::three_d
