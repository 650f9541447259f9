#include "corvane_renderer/prepare_frame.hpp"

#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_renderer/blur/blur_results.hpp"
#include "corvane_renderer/encoding/frame_encoding.hpp"
#include "corvane_renderer/pending_releases.hpp"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace corvane::renderer {
namespace {

using namespace document;

/// How many encodings of one project are kept, each for other inputs.
constexpr std::size_t kept_raster_sizes = 2;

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

/// A placement encoded afresh, with the blur layers it queues.
EncodedPlacement encode_placement(EncodeContext& context, const EntityPlacement& placement, Enclosure enclosure,
                                  const vector::Scene* backdrop, bool shows_media) {
    std::vector<BlurLayer>& queued = context.renderer.pending_blur_layers;
    EncodedPlacement encoded{placement.id, placement.entity, placement.transform, std::move(enclosure)};
    encoded.first_blur = queued.size();
    vector::SceneBuilder drawn;
    encode_render_root(drawn, context, placement, encoded.enclosure, backdrop);
    encoded.scene = drawn.finish();
    if (backdrop) {
        vector::SceneBuilder without_backdrop;
        encode_render_root(without_backdrop, context, placement, encoded.enclosure, nullptr);
        encoded.behind = without_backdrop.finish();
    } else {
        encoded.behind = encoded.scene;
    }
    encoded.blur_layers.assign(queued.begin() + static_cast<std::ptrdiff_t>(encoded.first_blur), queued.end());
    encoded.shows_media = shows_media;
    return encoded;
}

/// A shape with no effects reads nothing of the renderer's state and queues no blur layer, so that it can be encoded
/// on any thread, in any order.
bool encodes_alone(const EntityPlacement& placement, bool shows_media) {
    return placement.entity->shape() && placement.entity->effects.empty() && !shows_media;
}

/// An earlier encoding that still holds, pointing into this frame's project.
EncodedPlacement reused_placement(const EncodedPlacement& earlier, const EntityPlacement& placement,
                                  Enclosure enclosure, std::vector<BlurLayer>& queued) {
    queued.insert(queued.end(), earlier.blur_layers.begin(), earlier.blur_layers.end());
    return {placement.id,  placement.entity, placement.transform, std::move(enclosure),
            earlier.scene, earlier.behind,   earlier.first_blur,  earlier.blur_layers};
}

} // namespace

void take_render_notices(FrameRenderer& renderer, const Project& evaluated, std::vector<RenderNotice> notices) {
    for (RenderNotice& notice : notices) {
        if (const document::Entity* entity = evaluated.entities.find(notice.entity)) notice.entity_name = entity->name;
        if (std::ranges::find(renderer.told_notices, notice) != renderer.told_notices.end()) continue;
        renderer.told_notices.push_back(notice);
        renderer.notices.push_back(std::move(notice));
    }
}

Result<PreparedFrame, RenderError> prepare_project_frame(FrameRenderer& renderer, const Project& project,
                                                         std::uint32_t width, std::uint32_t height, double seconds,
                                                         ProjectID cache_scope) {
    if (width == 0 || height == 0) return fail(render_errors::InvalidSize{width, height});
    return prepare_evaluated_frame(renderer, std::make_shared<const Project>(evaluate_project_at(project, seconds)),
                                   width, height, seconds, cache_scope);
}

Result<PreparedFrame, RenderError> prepare_evaluated_frame(FrameRenderer& renderer,
                                                           std::shared_ptr<const Project> evaluated,
                                                           std::uint32_t width, std::uint32_t height, double seconds,
                                                           ProjectID cache_scope) {
    if (width == 0 || height == 0) return fail(render_errors::InvalidSize{width, height});
    renderer.media_images.clear();
    renderer.pending_blur_layers.clear();
    if (renderer.media) renderer.media->find_frames(*evaluated, seconds, CancelFlag(), renderer.media_images);

    const RasterMapping mapping = raster_mapping(*evaluated, width, height);
    renderer.raster_size = {width, height};
    renderer.text.fonts.register_fonts(evaluated->fonts);
    prune_images(renderer, *evaluated, cache_scope);

    auto encoding = std::make_shared<FrameEncoding>();
    encoding->evaluated = evaluated;
    // Fonts that text reaches for while it is encoded change the revision, and with it the next frame's inputs, so
    // that the next frame encodes every text again.
    encoding->inputs = {mapping, evaluated->frame, evaluated->background_color, evaluated->background_paint,
                        renderer.text.fonts.revision()};
    renderer.last_serial = next_generation(renderer.last_serial);
    encoding->serial = renderer.last_serial;
    std::vector<std::shared_ptr<const FrameEncoding>>& kept = renderer.encodings[cache_scope];
    const auto comparable =
        std::ranges::find_if(kept, [&](const auto& earlier) { return earlier->inputs == encoding->inputs; });
    EncodingReuse reuse(comparable != kept.end() ? comparable->get() : nullptr, {0, 0, width, height});

    std::vector<EntityPlacement> placements = entities_in_paint_order(*evaluated);
    std::erase_if(placements, [&](const EntityPlacement& placement) {
        return !placement.visible || drawn_in_three_d(*evaluated, placement);
    });
    // What lies behind a glass is the whole picture below it, its solid background included; it is gathered only
    // when something looks behind itself.
    const bool looked_behind = std::ranges::any_of(
        placements, [](const EntityPlacement& placement) { return has_backdrop_effect(*placement.entity); });
    const Color background = clear_color(*evaluated);
    vector::SceneBuilder composite;
    vector::SceneBuilder backdrop;
    encode_background(composite, *evaluated, mapping);
    if (looked_behind) {
        if (background.a > 0)
            backdrop.fill(vector::Shape(Rect{0, 0, double(width), double(height)}), {}, to_vector(background));
        encode_background(backdrop, *evaluated, mapping);
    }

    const ParentIndex parents(*evaluated);
    EncodeContext context{renderer, *evaluated, parents, mapping, cache_scope};
    std::optional<vector::Scene> backdrop_so_far;
    encoding->placements.reserve(placements.size());
    // Which placements were encoded afresh, by their position, and of those the ones left to encode on all cores.
    std::vector<std::size_t> fresh;
    std::vector<std::size_t> deferred;
    // A backdrop takes all below it as it stands, and whether that is as before: with one, everything goes in turn.
    const bool may_defer = !looked_behind && renderer.parallel_encoding_from != std::numeric_limits<std::size_t>::max();
    for (const EntityPlacement& placement : placements) {
        Enclosure enclosure = enclosure_of(context, placement);
        const bool looks_behind = has_backdrop_effect(*placement.entity);
        if (looks_behind) {
            // The backdrop so far, shared by reference with what follows.
            backdrop_so_far = backdrop.finish();
            backdrop.append(*backdrop_so_far);
        }
        const bool shows_media = renderer.media_images.contains(placement.id);
        const std::size_t next_blur = renderer.pending_blur_layers.size();
        const EncodedPlacement* earlier = reuse.find(placement, enclosure, next_blur, looks_behind, shows_media);
        const std::size_t position = encoding->placements.size();
        if (earlier) {
            encoding->placements.push_back(
                reused_placement(*earlier, placement, std::move(enclosure), renderer.pending_blur_layers));
        } else if (may_defer) {
            // Its damage waits for the deferred placements, to join theirs in the order of the walk.
            fresh.push_back(position);
            if (encodes_alone(placement, shows_media)) {
                EncodedPlacement later{placement.id, placement.entity, placement.transform, std::move(enclosure)};
                later.first_blur = next_blur;
                deferred.push_back(position);
                encoding->placements.push_back(std::move(later));
            } else {
                encoding->placements.push_back(
                    encode_placement(context, placement, std::move(enclosure), nullptr, shows_media));
            }
        } else {
            encoding->placements.push_back(encode_placement(context, placement, std::move(enclosure),
                                                            looks_behind ? &*backdrop_so_far : nullptr, shows_media));
            reuse.changed(encoding->placements.back(), position);
        }
        if (looked_behind) backdrop.append(encoding->placements.back().behind);
    }
    const auto encode_deferred = [&](std::size_t index) {
        EncodedPlacement& later = encoding->placements[deferred[index]];
        const std::size_t first_blur = later.first_blur;
        later = encode_placement(context, placements[deferred[index]], std::move(later.enclosure), nullptr, false);
        later.first_blur = first_blur;
    };
    if (deferred.size() >= renderer.parallel_encoding_from) {
        tbb::parallel_for(std::size_t{0}, deferred.size(), encode_deferred);
    } else {
        for (std::size_t index = 0; index < deferred.size(); ++index) encode_deferred(index);
    }
    // In the order they were walked, as the damage's areas join.
    for (const std::size_t index : fresh) reuse.changed(encoding->placements[index], index);
    for (const EncodedPlacement& encoded : encoding->placements) composite.append(encoded.scene);

    PreparedFrame frame;
    frame.scene = composite.finish();
    frame.blur_layers = std::exchange(renderer.pending_blur_layers, {});
    renderer.three_d_generation = next_generation(renderer.three_d_generation);
    if (renderer.three_d) {
        frame.three_d = renderer.three_d->build(*evaluated, renderer.text, renderer.three_d_generation);
        if (frame.three_d) take_render_notices(renderer, *evaluated, frame.three_d->notices());
    }
    frame.width = width;
    frame.height = height;
    frame.background = background;
    frame.blurs = std::make_shared<BlurResults>(frame.blur_layers.size());
    frame.serial = encoding->serial;
    frame.damage = reuse.finish();
    // The tiles of a view and its overview have rasters of their own, and each is drawn from frames of its size.
    std::shared_ptr<const FrameEncoding> replaced;
    if (comparable != kept.end()) {
        replaced = std::move(*comparable);
        kept.erase(comparable);
    } else if (kept.size() == kept_raster_sizes) {
        replaced = std::move(kept.back());
        kept.pop_back();
    }
    kept.insert(kept.begin(), std::move(encoding));
    // Freeing a project of thousands of entities takes a good part of a millisecond, which the frame need not wait
    // for; nothing else refers to it, and the task lets it go as the task ends.
    if (replaced) {
        if (!renderer.releases) renderer.releases = std::make_unique<PendingReleases>();
        renderer.releases->release(std::move(replaced));
    }
    return frame;
}

} // namespace corvane::renderer
