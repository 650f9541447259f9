#include "corvane_renderer/prepare_frame.hpp"

#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_renderer/blur/blur_results.hpp"
#include "corvane_renderer/encoding/scene_encoding.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace corvane::renderer {
namespace {

using namespace document;

/// A side that is not a positive number counts as 1.
double frame_side(float min, float max) {
    const double side = double{max} - double{min};
    return std::isnan(side) ? 1.0 : std::max(side, 1.0);
}

RasterMapping raster_mapping(const Project& project, std::uint32_t width, std::uint32_t height) {
    const double scale = std::min(width / frame_side(project.frame.min.x, project.frame.max.x),
                                  height / frame_side(project.frame.min.y, project.frame.max.y));
    return {.width = width, .height = height, .scale = scale};
}

bool is_gradient(const FillPaint& paint) { return !std::holds_alternative<SolidPaint>(paint); }

/// A drawable gradient clears to transparent; any other background is the clear colour itself.
Color clear_color(const Project& project) {
    const bool draws_gradient = is_gradient(project.background_paint) &&
                                validate_fill_paint(project.background_paint) && is_finite(project.background_color);
    return draws_gradient ? transparent_black : project.background_color;
}

bool drawn_in_three_d(const Project& project, const EntityPlacement& placement) {
    return project.camera_3d.enabled && project.entities_3d.contains(placement.id) && !placement.entity->image();
}

bool has_backdrop_effect(const Entity& entity) {
    return std::ranges::any_of(entity.effects, [](const WireEffectInstance& instance) {
        const EffectKind kind = kind_of(instance.effect);
        return kind == EffectKind::BackgroundBlur || kind == EffectKind::Glass;
    });
}

void prune_images(FrameRenderer& renderer, const Project& project, ProjectID scope) {
    const auto images = renderer.images.find(scope);
    if (images == renderer.images.end()) return;
    std::erase_if(images->second, [&](const auto& entry) { return !project.entities.contains(entry.first); });
}

std::uint64_t next_generation(std::uint64_t generation) {
    return generation == 0 || generation == std::numeric_limits<std::uint64_t>::max() ? 1 : generation + 1;
}

} // namespace

Result<PreparedFrame, RenderError> prepare_project_frame(FrameRenderer& renderer, const Project& project,
                                                         std::uint32_t width, std::uint32_t height, double seconds,
                                                         ProjectID cache_scope) {
    if (width == 0 || height == 0) return fail(render_errors::InvalidSize{width, height});
    const Project evaluated = evaluate_project_at(project, seconds);
    renderer.media_images.clear();
    renderer.pending_blur_layers.clear();
    if (renderer.media) renderer.media->find_frames(evaluated, seconds, CancelFlag(), renderer.media_images);

    const RasterMapping mapping = raster_mapping(evaluated, width, height);
    renderer.raster_size = {width, height};
    renderer.text.fonts.register_fonts(evaluated.fonts);
    prune_images(renderer, evaluated, cache_scope);

    const Color background = clear_color(evaluated);
    vector::SceneBuilder composite;
    vector::SceneBuilder backdrop;
    encode_background(composite, evaluated, mapping);
    // What lies behind a glass is the whole picture below it, its solid background included.
    if (background.a > 0) {
        backdrop.fill(vector::Shape(Rect{0, 0, double(width), double(height)}), {}, to_vector(background));
    }
    encode_background(backdrop, evaluated, mapping);

    const ParentIndex parents(evaluated);
    EncodeContext context{renderer, evaluated, parents, mapping, cache_scope};
    std::optional<vector::Scene> backdrop_so_far;
    for (const EntityPlacement& placement : entities_in_paint_order(evaluated)) {
        if (!placement.visible || drawn_in_three_d(evaluated, placement)) continue;
        const bool looks_behind = has_backdrop_effect(*placement.entity);
        if (looks_behind) {
            // The backdrop so far, shared by reference with what follows.
            backdrop_so_far = backdrop.finish();
            backdrop.append(*backdrop_so_far);
        }
        vector::SceneBuilder drawn;
        encode_render_root(drawn, context, placement, looks_behind ? &*backdrop_so_far : nullptr);
        const vector::Scene scene = drawn.finish();
        composite.append(scene);
        if (looks_behind) {
            vector::SceneBuilder without_backdrop;
            encode_render_root(without_backdrop, context, placement, nullptr);
            backdrop.append(without_backdrop.finish());
        } else {
            backdrop.append(scene);
        }
    }

    PreparedFrame frame;
    frame.scene = composite.finish();
    frame.blur_layers = std::exchange(renderer.pending_blur_layers, {});
    renderer.three_d_generation = next_generation(renderer.three_d_generation);
    if (renderer.three_d)
        frame.three_d = renderer.three_d->build(evaluated, renderer.text, renderer.three_d_generation);
    frame.width = width;
    frame.height = height;
    frame.background = background;
    frame.blurs = std::make_shared<BlurResults>(frame.blur_layers.size());
    return frame;
}

} // namespace corvane::renderer
