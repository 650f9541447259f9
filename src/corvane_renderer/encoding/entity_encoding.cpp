#include "corvane_base/numeric.hpp"
#include "corvane_base/overloaded.hpp"
#include "corvane_renderer/blur/blur_support.hpp"
#include "corvane_renderer/encoding/scene_encoding.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::renderer {
namespace {

using namespace document;

/// The renderer takes the document's blend modes by their values.
static_assert(same_values(std::pair{BlendMode::Normal, vector::BlendMode::Normal},
                          std::pair{BlendMode::Multiply, vector::BlendMode::Multiply},
                          std::pair{BlendMode::Screen, vector::BlendMode::Screen},
                          std::pair{BlendMode::Overlay, vector::BlendMode::Overlay},
                          std::pair{BlendMode::Darken, vector::BlendMode::Darken},
                          std::pair{BlendMode::Lighten, vector::BlendMode::Lighten},
                          std::pair{BlendMode::ColorDodge, vector::BlendMode::ColorDodge},
                          std::pair{BlendMode::ColorBurn, vector::BlendMode::ColorBurn},
                          std::pair{BlendMode::HardLight, vector::BlendMode::HardLight},
                          std::pair{BlendMode::SoftLight, vector::BlendMode::SoftLight},
                          std::pair{BlendMode::Difference, vector::BlendMode::Difference},
                          std::pair{BlendMode::Exclusion, vector::BlendMode::Exclusion}));

constexpr int bulge_grid = 8;
constexpr int max_glow_passes = 4;
constexpr double max_backdrop_shift = 2;
/// Raster pixels of backdrop shift per unit of refraction, at scale 1.
constexpr double shift_per_refraction = 8;
/// Cells overlap by this much so that no seam shows between them.
constexpr double cell_overlap = 0.5;

template <class Kind>
auto effects_of(const Entity& entity) {
    return entity.effects | std::views::transform([](const WireEffectInstance& instance) {
               return std::get_if<Kind>(&instance.effect);
           }) |
           std::views::filter([](const Kind* effect) { return effect != nullptr; });
}

/// Blurs that can carry a glyph's pixels into the raster one after another: its glow, its entity's layer blur and a
/// later entity's backdrop.
constexpr int blurs_in_turn = 3;

/// The raster pixels whose content can show in the frame, grown by as far as the entity's effects, the blurs that may
/// take it up and a glass over it can bring content in; none when a warp may bring in any of it.
std::optional<Rect> shown_region(const Entity& entity, const EncodeContext& context) {
    if (!std::ranges::empty(effects_of<BulgeEffect>(entity))) return std::nullopt;
    const double scale = context.mapping.scale;
    double reach = blurs_in_turn * max_blur_support + max_backdrop_shift * shift_per_refraction * scale;
    for (const auto* effect : effects_of<DisplacementEffect>(entity))
        reach += (std::abs(double{effect->amount.x}) + std::abs(double{effect->amount.y})) * scale;
    if (!std::isfinite(reach)) return std::nullopt;
    const PixelSize raster = context.renderer.raster_size;
    return Rect{0, 0, static_cast<double>(raster.width), static_cast<double>(raster.height)}.inflated(reach);
}

/// Straight-alpha "over", kept straight.
Color tint_over(const Color& top, const Color& below) {
    const float alpha = top.a + below.a * (1 - top.a);
    if (alpha <= f32_epsilon) return transparent_black;
    const auto channel = [&](float over, float under) {
        return (under * below.a * (1 - top.a) + over * top.a) / alpha;
    };
    return {channel(top.r, below.r), channel(top.g, below.g), channel(top.b, below.b), alpha};
}

/// Blurred, shifted and tinted, within the entity's area.
void encode_backdrop_effects(vector::SceneBuilder& scene, const vector::Scene& backdrop, EncodeContext& context,
                             const Entity& entity, const Affine& transform) {
    double squares = 0, refraction = 0, dispersion = 0;
    Color tint = transparent_black;
    bool any = false;
    for (const WireEffectInstance& instance : entity.effects) {
        if (const auto* blur = std::get_if<BackgroundBlurEffect>(&instance.effect)) {
            squares += double{blur->radius} * blur->radius;
            any = true;
        } else if (const auto* glass = std::get_if<GlassEffect>(&instance.effect)) {
            squares += double{glass->blur_radius} * glass->blur_radius;
            refraction += glass->refraction;
            dispersion += glass->dispersion;
            tint = tint_over(glass->tint, tint);
            any = true;
        }
    }
    if (!any) return;
    const auto area = entity_area_path(entity, context.renderer.text);
    if (!area) return;
    const vector::Shape outline(*area);
    scene.push_clip(outline, transform);
    const double scale = context.mapping.scale;
    const double shift =
        std::clamp(refraction + 0.5 * dispersion, 0.0, max_backdrop_shift) * shift_per_refraction * scale;
    vector::SceneBuilder shifted;
    shifted.append(backdrop, Affine::translate({shift, -shift}));
    add_blurred_scene(scene, shifted.finish(), context.renderer, static_cast<float>(std::sqrt(squares)), {scale, 0});
    if (tint.a > 0) scene.fill(outline, transform, to_vector(tint));
    scene.pop();
}

void encode_drop_shadow(vector::SceneBuilder& content, const DropShadowEffect& shadow, const EntityBounds& bounds,
                        const Affine& transform) {
    const Rect rect = bounds.rect.inflated(shadow.spread);
    const double corner = std::max(bounds.corner_radius + shadow.spread, 0.0);
    const Affine moved = transform * Affine::translate({shadow.offset.x, shadow.offset.y});
    const double deviation = shadow.blur_radius * 0.5;
    const vector::Color color = to_vector(shadow.color);
    if (deviation <= f64_epsilon) {
        const double radius = std::min(std::abs(corner), std::min(rect.width(), rect.height()) / 2);
        content.fill(vector::Shape(BezierPath::rounded_rectangle(rect, radius)), moved, color);
    } else {
        content.draw_blurred_rectangle(rect, corner, deviation, moved, color);
    }
}

void encode_glow(BlurredParts& content, const GlowEffect& glow, const TextEntity& text, const Affine& transform,
                 FrameRenderer& renderer, const std::optional<Rect>& shown) {
    if (!(glow.radius > 0 && glow.intensity > 0 && glow.color.a > 0)) return;
    const int passes = std::clamp(static_cast<int>(std::ceil(glow.intensity)), 1, max_glow_passes);
    TextEntity glowing = text;
    glowing.style.fill = glow.color;
    glowing.style.fill.a = std::clamp(glow.color.a * glow.intensity / static_cast<float>(passes), 0.0f, 1.0f);
    glowing.style.stroke.reset();
    vector::SceneBuilder scene;
    encode_text_entity(scene, glowing, transform, renderer, shown);
    // Each pass draws the same blurred pixels, which are computed once.
    content.add(scene.finish(), glow.radius, {transform.a, transform.b}, passes);
}

void encode_content(vector::SceneBuilder& content, EncodeContext& context, const document::EntityPlacement& placement,
                    const Affine& transform, const std::optional<Rect>& shown) {
    match(
        placement.entity->kind, [&](const document::Shape& shape) { encode_shape(content, shape, transform); },
        [&](const ImageEntity& image) { encode_image(content, context, placement.id, image, transform); },
        [&](const TextEntity& text) { encode_text_entity(content, text, transform, context.renderer, shown); });
}

/// The bounds cut into 8 × 8 cells, each showing the content pushed away from (or pulled towards) the centres.
void encode_bulges(vector::SceneBuilder& effect, const vector::Scene& content, const std::vector<BulgeEffect>& bulges,
                   const Rect& bounds, const Affine& transform, Vec2 displacement) {
    const auto inverse = transform.inverse();
    // At scale 0 nothing shows, and the content cannot be moved within its own units.
    if (!inverse) return;
    const Affine displaced = Affine::translate(displacement);
    const double cell_width = bounds.width() / bulge_grid;
    const double cell_height = bounds.height() / bulge_grid;
    for (int row = 0; row < bulge_grid; ++row) {
        for (int column = 0; column < bulge_grid; ++column) {
            const Rect cell{bounds.x0 + column * cell_width, bounds.y0 + row * cell_height,
                            column == bulge_grid - 1 ? bounds.x1 : bounds.x0 + (column + 1) * cell_width,
                            row == bulge_grid - 1 ? bounds.y1 : bounds.y0 + (row + 1) * cell_height};
            const Point middle = cell.center();
            Vec2 offset;
            for (const BulgeEffect& bulge : bulges) {
                if (!(bulge.radius > f64_epsilon)) continue;
                const Point center{bounds.x0 + bounds.width() * bulge.center.x,
                                   bounds.y0 + bounds.height() * bulge.center.y};
                const double reach = distance(middle, center);
                if (reach >= bulge.radius) continue;
                const double falloff = 1 - reach / bulge.radius;
                offset += (middle - center) * (0.5 * bulge.strength * falloff * falloff);
            }
            // The cell and its content move together, displacement included.
            effect.push_clip(vector::Shape(cell.translated(offset).inflated(cell_overlap)), displaced * transform);
            effect.append(content, displaced * transform * Affine::translate(offset) * *inverse);
            effect.pop();
        }
    }
}

} // namespace

void encode_entity(vector::SceneBuilder& scene, const vector::Scene* backdrop, EncodeContext& context,
                   const document::EntityPlacement& placement) {
    const Entity& entity = *placement.entity;
    const Affine transform = raster_transform(placement.transform, context.mapping);
    const Vec2 blur_scale{transform.a, transform.b};
    const float opacity = std::clamp(placement.transform.opacity, 0.0f, 1.0f);
    const bool isolated = opacity < 1 || entity.blend_mode != BlendMode::Normal;
    if (isolated) scene.push_layer(opacity, static_cast<vector::BlendMode>(entity.blend_mode));

    if (backdrop) encode_backdrop_effects(scene, *backdrop, context, entity, transform);

    vector::SceneBuilder content;
    std::optional<std::optional<EntityBounds>> bounds;
    const auto entity_box = [&]() -> const std::optional<EntityBounds>& {
        if (!bounds) bounds = entity_bounds(entity, context.renderer.text);
        return *bounds;
    };
    // What the effects draw under the content is one layer once a glow blurs, however many effects there are.
    BlurredParts under(context.renderer);
    for (const WireEffectInstance& instance : entity.effects) {
        if (const auto* shadow = std::get_if<DropShadowEffect>(&instance.effect)) {
            if (!entity_box()) continue;
            if (!under.blurs()) {
                under.draw(content);
                encode_drop_shadow(content, *shadow, *entity_box(), transform);
            } else {
                vector::SceneBuilder drawn;
                encode_drop_shadow(drawn, *shadow, *entity_box(), transform);
                under.add_sharp(drawn.finish());
            }
        } else if (const auto* glow = std::get_if<GlowEffect>(&instance.effect)) {
            if (const auto* text = entity.text())
                encode_glow(under, *glow, *text, transform, context.renderer, shown_region(entity, context));
        }
    }
    under.draw(content);
    encode_content(content, context, placement, transform, shown_region(entity, context));
    const vector::Scene drawn = content.finish();

    Vec2 displacement;
    for (const auto* effect : effects_of<DisplacementEffect>(entity)) {
        displacement += Vec2{effect->amount.x, effect->amount.y} * context.mapping.scale;
    }
    std::vector<BulgeEffect> bulges;
    for (const auto* bulge : effects_of<BulgeEffect>(entity)) {
        if (bulge->radius > 0 && bulge->strength != 0) bulges.push_back(*bulge);
    }
    vector::SceneBuilder effect;
    const bool warps = !bulges.empty() && entity_box() && entity_box()->rect.width() / bulge_grid > 0 &&
                       entity_box()->rect.height() / bulge_grid > 0;
    if (warps) {
        encode_bulges(effect, drawn, bulges, entity_box()->rect, transform, displacement);
    } else {
        effect.append(drawn, Affine::translate(displacement));
    }

    double squares = 0;
    for (const auto* blur : effects_of<LayerBlurEffect>(entity)) squares += double{blur->radius} * blur->radius;
    add_blurred_scene(scene, effect.finish(), context.renderer, static_cast<float>(std::sqrt(squares)), blur_scale);

    if (isolated) scene.pop();
}

} // namespace corvane::renderer
