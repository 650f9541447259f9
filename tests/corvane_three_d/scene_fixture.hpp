#pragma once

#include "corvane_document/project/project.hpp"
#include "corvane_three_d/frame_builder.hpp"

namespace corvane::three_d {

/// A project with its camera on, to which entities with 3D states are added in paint order.
struct SceneFixture {
    document::Project project = document::new_project("3D", {{0, 0}, {800, 600}});
    std::uint64_t next_id = 1;

    SceneFixture() { project.camera_3d.enabled = true; }

    document::EntityID add(document::Entity entity, std::optional<document::Entity3d> state) {
        const document::EntityID id{Uuid{7, next_id++}};
        entity.z = static_cast<std::int32_t>(next_id);
        project.entities.insert(id, std::move(entity));
        project.hierarchy.push_back(id);
        if (state) project.entities_3d.insert(id, *state);
        return id;
    }

    document::EntityID add_shape(document::ShapeGeometry geometry, document::Entity3d state,
                                 document::Position at = {100, 100}) {
        document::Shape shape;
        shape.geometry = std::move(geometry);
        shape.fill = document::WireFill{{0.2f, 0.4f, 0.8f, 1}, document::SolidPaint{}};
        document::Entity entity = document::new_shape_entity(shape);
        entity.transform.position = at;
        return add(std::move(entity), state);
    }

    document::EntityID add_text(std::string content, document::Entity3d state, document::Position at = {100, 100}) {
        document::TextEntity text;
        text.content = std::move(content);
        text.style.font_size = 48;
        text.style.line_height = 56;
        text.display_size = {300, 80};
        document::Entity entity = document::new_text_entity(text);
        entity.transform.position = at;
        return add(std::move(entity), state);
    }

    void add_light(document::Light3d light) {
        project.lights_3d.insert(document::LightID{Uuid{9, project.lights_3d.size() + 1}}, light);
    }

    ThreeDFrame build(std::uint64_t generation = 1) {
        auto text = text_layout::new_text_layout_context(text_layout::SystemFonts::Exclude);
        return build_three_d_frame(project, text, generation);
    }
};

inline document::Entity3d state_3d(document::EntityGeometry3d geometry, float depth = 0) {
    document::Entity3d state;
    state.geometry = geometry;
    state.extrusion_depth = depth;
    return state;
}

} // namespace corvane::three_d
