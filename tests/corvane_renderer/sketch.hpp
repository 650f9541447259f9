#pragma once

#include "corvane_document/project/project.hpp"
#include "corvane_renderer/headless.hpp"
#include "corvane_renderer/prepare_frame.hpp"
#include "corvane_renderer/render_frame.hpp"
#include "support/picture.hpp"
#include "support/resident_peak.hpp"

// Small projects drawn by hand, and their pictures.

namespace corvane::test {

using namespace document;

inline Color rgba(float r, float g, float b, float a = 1) { return {r, g, b, a}; }

inline WireFill solid(Color color) { return {color, SolidPaint{}}; }

inline document::Shape rectangle(float width, float height, std::optional<WireFill> fill,
                                 std::optional<WireStroke> stroke = {}, float corner = 0) {
    return {RectangleGeometry{{width, height}, corner}, std::move(fill), std::move(stroke)};
}

inline document::Shape ellipse(float width, float height, Color color) {
    return {EllipseGeometry{{width, height}}, solid(color), {}};
}

inline Transform at(float x, float y, float opacity = 1) { return {.position = {x, y}, .opacity = opacity}; }

inline TextEntity text(std::string content, float size = 40, Color color = opaque_black) {
    TextEntity entity;
    entity.content = std::move(content);
    entity.style.font_size = size;
    entity.style.line_height = size * 1.2f;
    entity.style.fill = color;
    entity.sizing = TextSizing::AutoWidth;
    return entity;
}

/// A project on a background, with entities and groups added in order.
struct Sketch {
    Project project;
    std::uint64_t next_id = 1;

    explicit Sketch(float width = 100, float height = 100, Color background = opaque_white)
        : project(new_project("sketch", Frame{{0, 0}, {width, height}})) {
        project.background_color = background;
    }

    EntityID add(Entity entity, Transform transform, std::vector<HierarchyNode>* into = nullptr) {
        const EntityID id{Uuid{0, next_id++}};
        entity.transform = transform;
        project.entities.insert(id, std::move(entity));
        (into ? *into : project.hierarchy).push_back(id);
        return id;
    }
    EntityID add(document::Shape shape, Transform transform) {
        return add(new_shape_entity(std::move(shape)), transform);
    }
    EntityID add(TextEntity content, Transform transform) {
        return add(new_text_entity(std::move(content)), transform);
    }

    /// At the root, or inside `parent`.
    GroupID group(Group group, std::optional<GroupID> parent = {}) {
        const GroupID id{Uuid{1, next_id++}};
        project.groups.insert(id, std::move(group));
        (parent ? children(*parent) : project.hierarchy).push_back(id);
        return id;
    }
    std::vector<HierarchyNode>& children(GroupID id) { return project.groups.at(id).children; }
    Entity& entity(EntityID id) { return project.entities.at(id); }
};

inline Picture picture_of(const renderer::RgbaFrame& frame) { return {frame.pixels, frame.width, frame.height}; }

/// Rendered on the processor, as exports of 2D frames are.
inline Picture render(const Project& project, std::uint32_t width, std::uint32_t height, double seconds = 0) {
    static renderer::HeadlessRenderer headless = renderer::processor_headless_renderer();
    auto frame = renderer::render_frame_to_rgba(headless, project, width, height, seconds);
    if (!frame) ADD_FAILURE() << renderer::format_render_error(frame.error());
    return frame ? picture_of(*frame) : Picture{};
}

/// The memory that preparing and drawing one frame of `project` took beyond what was held before, in bytes.
inline std::uint64_t memory_to_draw(const Project& project, std::uint32_t width, std::uint32_t height) {
    auto frames = renderer::create_renderer(std::nullopt, renderer::RenderPurpose::Export).value();
    const std::uint64_t before = forget_peak();
    const auto frame = renderer::prepare_project_frame(frames, project, width, height, 0).value();
    vector::Pixmap pixels({0, 0, static_cast<int>(width), static_cast<int>(height)});
    EXPECT_TRUE(
        renderer::render_prepared_frame(frames, frame, pixels.view(), renderer::RenderRegion::whole({width, height})));
    return resident_peak() - before;
}

} // namespace corvane::test
