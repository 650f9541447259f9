#include "corvane_ai/project_layouts.hpp"

#include "corvane_ai/text_fit.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_image/decode.hpp"
#include "corvane_templates/design.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvane::ai {

using namespace document;
using namespace templates::design;
using templates::ProjectBuilder;
using enum ClipPhase;
using enum PropertyKind;
using editor_core::AnimationPreset;

namespace {

// The entrance takes at most this long, and at most this share of a short timeline.
constexpr double longest_entrance_seconds = 2.4;
constexpr double entrance_share = 0.6;
// The shortest clip a built-in animation can have.
constexpr double shortest_clip_seconds = 0.05;
// A timeline this much longer than its entrance keeps the background moving after it.
constexpr double ambient_after_seconds = 1.0;

struct Box {
    float x = 0, y = 0, width = 0, height = 0;
    float right() const { return x + width; }
    float bottom() const { return y + height; }
    Position at() const { return {x, y}; }
    Size size() const { return {width, height}; }
};

struct Span {
    double start = 0;
    double length = 0;
};

/// Where clips sit: shares of the entrance, kept inside the timeline.
struct Timing {
    double total = 0;
    double entrance = 0;

    explicit Timing(double total)
        : total(total), entrance(std::min(longest_entrance_seconds, entrance_share * total)) {}

    Span at(double from, double length) const {
        const double seconds = std::min(total, std::max(shortest_clip_seconds, length * entrance));
        return {std::clamp(from * entrance, 0.0, total - seconds), seconds};
    }
    bool has_ambient() const { return total >= entrance + ambient_after_seconds; }
    /// From the end of the entrance to the end of the timeline.
    Span ambient() const { return {entrance, total - entrance}; }
    /// One cycle of a background movement that turns back at its end.
    double ambient_period() const { return std::clamp(ambient().length / 2, 2.0, 6.0); }
};

enum class Place : std::uint8_t { Top, Center, Bottom };

/// How a layout sets its eyebrow, headline, accent rule and subline.
struct StackStyle {
    TextAlignment alignment = TextAlignment::Start;
    Place place = Place::Center;
    float headline_share = 0.12f; ///< The largest headline, as a share of the canvas's shorter side.
    std::uint16_t headline_weight = 700;
    bool uppercase_headline = false;
    bool rule = true;
    Color eyebrow_color;
    Color headline_color;
    Color subline_color;
    Color rule_color;
};

/// What a stack put where; a text that had no room is left out.
struct Stack {
    std::optional<Box> eyebrow, headline, rule, subline;
};

struct TextRole {
    float share = 0; ///< Of the canvas's shorter side.
    std::uint16_t weight = 400;
    float letter_spacing = 0;
    float line_height = 1.1f;
    std::size_t max_lines = 0;
};

constexpr TextRole eyebrow_role{
    .share = 0.03f, .weight = 700, .letter_spacing = 0.2f, .line_height = 1.2f, .max_lines = 1};
constexpr TextRole subline_role{
    .share = 0.038f, .weight = 400, .letter_spacing = 0, .line_height = 1.35f, .max_lines = 3};
constexpr float gap_share = 0.028f;
// A wide or tall canvas sets its text this much larger than a square one of the same shorter side, at most.
constexpr float widest_type_unit = 1.3f;

std::string upper(std::string_view text) { return utf8::to_upper(text); }

Color with_alpha(Color color, float alpha) {
    color.a = alpha;
    return color;
}

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

class Composer {
public:
    Composer(const DesignPlan& plan, const GenerationRequest& request, IdSource& ids,
             text_layout::TextLayoutContext& text)
        : plan(plan),
          p(request.output_name, {static_cast<float>(request.width), static_cast<float>(request.height)}, ids),
          width(static_cast<float>(request.width)), height(static_cast<float>(request.height)),
          unit(std::min(width, height)), type_unit(std::min(std::sqrt(width * height), widest_type_unit * unit)),
          time(request.duration_seconds), text_(text) {
        p.background(plan.palette.background).duration(request.duration_seconds).frame_rate(request.frames_per_second);
        const Margins& m = plan.margins;
        content = {m.left, m.top, width - m.left - m.right, height - m.top - m.bottom};
    }

    const DesignPlan& plan;
    ProjectBuilder p;
    float width, height;
    float unit;      ///< The canvas's shorter side, which shapes and spacing follow.
    float type_unit; ///< What text sizes follow: more than `unit` on a wide or tall canvas, which has room for it.
    Timing time;
    Box content;

    const Palette& colors() const { return plan.palette; }

    /// A text fitted into `box`'s width and at most its height; none when it has no room or no words.
    std::optional<FittedText> fit(std::string_view content, const Box& box, const TextRole& role,
                                  TextAlignment alignment) {
        if (utf8::is_blank(content)) return std::nullopt;
        const FittedText fitted = fit_text(text_, content,
                                           {.family = plan.font_family,
                                            .weight = role.weight,
                                            .alignment = alignment,
                                            .width = box.width,
                                            .max_height = box.height,
                                            .max_size = role.share * type_unit,
                                            .line_height = role.line_height,
                                            .letter_spacing = role.letter_spacing,
                                            .max_lines = role.max_lines});
        if (fitted.size <= 0) return std::nullopt;
        return fitted;
    }

    void add_text(std::string name, std::string content, const Box& box, const FittedText& fitted, std::uint16_t weight,
                  TextAlignment alignment, Color color) {
        const std::string family = plan.font_family;
        p.text(std::move(name), box.at(), std::move(content), fitted.size, box.size(), color)
            .text_weight(weight)
            .text_alignment(alignment)
            .letter_spacing(fitted.letter_spacing)
            .edit_last([&](Entity& entity) {
                entity.text()->style.line_height = fitted.line_height;
                entity.text()->style.font_family = family;
            });
    }

    /// The eyebrow, headline, rule and subline, stacked in `region` below the logo.
    Stack stack(Box region, const StackStyle& style) {
        const PlanTexts& texts = plan.texts;
        if (logo_ && logo_->bottom() > region.y && logo_->y < region.bottom()) {
            const float below = logo_->bottom() + gap_share * unit;
            region.height -= below - region.y;
            region.y = below;
        }
        const std::string headline = style.uppercase_headline ? upper(texts.headline) : texts.headline;
        const float gap = gap_share * unit;
        const TextRole headline_role{
            .share = style.headline_share, .weight = style.headline_weight, .line_height = 1.04f, .max_lines = 4};

        auto eyebrow = fit(texts.eyebrow, {0, 0, region.width, region.height * 0.12f}, eyebrow_role, style.alignment);
        auto subline =
            fit(texts.subline, {0, 0, region.width * 0.9f, region.height * 0.26f}, subline_role, style.alignment);
        const float rule_height = style.rule ? std::max(1.0f, 0.008f * unit) : 0;
        std::optional<FittedText> title;
        // A text that leaves the headline no room gives way: the subline first, then the eyebrow.
        for (int attempt = 0; attempt < 3 && !title; ++attempt) {
            float taken = 0;
            if (eyebrow) taken += eyebrow->height + gap;
            if (subline) taken += subline->height + gap;
            if (style.rule) taken += rule_height + gap;
            if (region.height - taken > 0)
                title = fit(headline, {0, 0, region.width, region.height - taken}, headline_role, style.alignment);
            if (!title && subline)
                subline.reset();
            else if (!title)
                eyebrow.reset();
        }

        float total = 0;
        const auto grow = [&](float extent) { total += (total > 0 ? gap : 0) + extent; };
        if (eyebrow) grow(eyebrow->height);
        if (title) grow(title->height);
        if (title && style.rule) grow(rule_height);
        if (subline) grow(subline->height);
        float y = region.y;
        if (style.place == Place::Center) y += (region.height - total) / 2;
        if (style.place == Place::Bottom) y += region.height - total;

        Stack placed;
        const auto next = [&](float extent, float box_width) {
            float x = region.x;
            if (style.alignment == TextAlignment::Center) x += (region.width - box_width) / 2;
            if (style.alignment == TextAlignment::End) x += region.width - box_width;
            const Box box{x, y, box_width, extent};
            y += extent + gap;
            return box;
        };
        if (eyebrow) {
            placed.eyebrow = next(eyebrow->height, region.width);
            add_text("Eyebrow", plan.texts.eyebrow, *placed.eyebrow, *eyebrow, eyebrow_role.weight, style.alignment,
                     style.eyebrow_color);
        }
        if (title) {
            placed.headline = next(title->height, region.width);
            add_text("Headline", headline, *placed.headline, *title, style.headline_weight, style.alignment,
                     style.headline_color);
        }
        if (title && style.rule) {
            placed.rule = next(rule_height, std::min(region.width, std::max(8.0f, 0.14f * unit)));
            p.rectangle("Rule", placed.rule->at(), placed.rule->size(), rule_height / 2, style.rule_color);
        }
        if (subline) {
            placed.subline = next(subline->height, region.width * 0.9f);
            add_text("Subline", plan.texts.subline, *placed.subline, *subline, subline_role.weight, style.alignment,
                     style.subline_color);
        }
        return placed;
    }

    /// Fades in while the built-in animation moves it.
    void arrive(std::string_view target, AnimationPreset preset, Span span) {
        p.preset(preset, target, span.start, span.length)
            .clip(std::string(target) + " fades in", target, In, span.start,
                  std::max(shortest_clip_seconds, span.length * 0.6), {factor(Opacity, 0, 1)});
    }

    /// The usual order of a stack's entrance, from `from` (a share of the entrance) on.
    void animate_stack(const Stack& stack, double from, ClipAnchor rule_anchor) {
        const MotionStyle& motion = plan.motion;
        if (stack.eyebrow) arrive("Eyebrow", motion.supporting, time.at(from, 0.3));
        if (stack.headline) {
            const Span span = time.at(from + 0.1, 0.45);
            const float letters = static_cast<float>(
                utf8::character_count(p.project().entities.find(p.entity_id("Headline"))->text()->content));
            const float unit_seconds = static_cast<float>(std::min(0.6, span.length * 0.5));
            const float stagger =
                std::min(0.05f, (static_cast<float>(span.length) - unit_seconds) / std::max(1.0f, letters));
            reveal_text(p, "Headline reveal", "Headline", span.start, span.length, motion.headline_reveal, unit_seconds,
                        stagger, 0.25f * stack.headline->height / 2);
        }
        if (stack.rule) {
            const Span span = time.at(from + 0.4, 0.3);
            p.clip("Rule grows", "Rule", In, span.start, span.length, {factor(ScaleX, 0, 1, motion.easing)})
                .edit_clip([&](AnimationClip& clip) { clip.anchor = rule_anchor; });
        }
        if (stack.subline) arrive("Subline", motion.supporting, time.at(from + 0.5, 0.35));
    }

    /// The brand's logo in the top corner at `right`, when the request asks for it.
    void logo(bool right) {
        if (!plan.logo) return;
        const ByteSpan bytes = plan.logo->bytes.span();
        const auto format = image::detect_format(bytes);
        if (!format) return;
        const auto size = image::read_size(bytes, *format);
        if (!size) return;
        const float side = 0.12f * unit;
        const float scale = side / static_cast<float>(std::max(size->width, size->height));
        const Size display{static_cast<float>(size->width) * scale, static_cast<float>(size->height) * scale};
        const Position at{right ? content.right() - display.width : content.x, content.y};
        p.image("Logo", at, plan.logo->bytes, document_format(*format),
                {static_cast<float>(size->width), static_cast<float>(size->height)}, display);
        logo_ = Box{at.x, at.y, display.width, display.height};
        arrive("Logo", plan.motion.accent, time.at(0.05, 0.35));
    }

    /// A slow drift of a background layer for the rest of the timeline.
    void drift(std::string_view target, float dx, float dy) {
        if (!time.has_ambient()) return;
        const Span span = time.ambient();
        p.clip(std::string(target) + " drifts", target, Loop, span.start, span.length,
               {offset(PositionX, 0, dx, ease::glide), offset(PositionY, 0, dy, ease::glide)})
            .loop_every(time.ambient_period(), true);
    }

    void breathe(std::string_view target, float amount) {
        if (!time.has_ambient()) return;
        const Span span = time.ambient();
        p.clip(std::string(target) + " breathes", target, Loop, span.start, span.length,
               {factor(Scale, 1, amount, ease::glide)})
            .loop_every(time.ambient_period() / 2, true);
    }

private:
    static ImageFormat document_format(image::Format format) {
        switch (format) {
        case image::Format::Png: return ImageFormat::Png;
        case image::Format::Jpeg: return ImageFormat::Jpeg;
        case image::Format::Gif: return ImageFormat::Gif;
        case image::Format::Bmp: return ImageFormat::Bmp;
        case image::Format::WebP: return ImageFormat::WebP;
        case image::Format::RadianceHdr: break;
        }
        return ImageFormat::Png;
    }

    text_layout::TextLayoutContext& text_;
    std::optional<Box> logo_;
};

// Two soft lights behind a centred title.
void spotlight(Composer& c) {
    const Palette& colors = c.colors();
    const float w = c.width, h = c.height;
    const float diameter = 1.15f * std::max(w, h);
    const float radius = diameter / 2;
    c.p.ellipse("Light", {0.12f * w - radius, 0.08f * h - radius}, {diameter, diameter}, opaque_white)
        .fill_paint(radial_paint({radius, radius}, radius,
                                 {{0, with_alpha(colors.accent, 0.5f)}, {1, with_alpha(colors.accent, 0)}}))
        .ellipse("Second light", {0.9f * w - radius, 0.95f * h - radius}, {diameter, diameter}, opaque_white)
        .fill_paint(radial_paint({radius, radius}, radius,
                                 {{0, with_alpha(colors.accent_2, 0.45f)}, {1, with_alpha(colors.accent_2, 0)}}));
    c.logo(true);
    const Box region{c.content.x + 0.04f * c.content.width, c.content.y, 0.92f * c.content.width, c.content.height};
    const Stack stack = c.stack(region, {.alignment = TextAlignment::Center,
                                         .place = Place::Center,
                                         .headline_share = 0.16f,
                                         .eyebrow_color = colors.accent,
                                         .headline_color = colors.ink,
                                         .subline_color = colors.muted,
                                         .rule_color = colors.accent_2});
    c.p.clip("Light rises", "Light", In, 0, c.time.at(0, 0.6).length, {factor(Opacity, 0, 1, ease::glide)});
    c.animate_stack(stack, 0.15, ClipAnchor::Center);
    c.drift("Light", 0.08f * w, 0.06f * h);
    c.drift("Second light", -0.07f * w, -0.05f * h);
}

// A colour panel on the left (above, on a tall canvas) with a ring on it, and the title beside it.
void split(Composer& c) {
    const Palette& colors = c.colors();
    const float w = c.width, h = c.height;
    const bool side_by_side = w >= h;
    const Box panel = side_by_side ? Box{0, 0, 0.42f * w, h} : Box{0, 0, w, 0.42f * h};
    c.p.gradient_rectangle("Panel", panel.at(), panel.size(), 0, colors.accent, colors.accent_2);
    const float ring = 0.5f * std::min(panel.width, panel.height);
    const float ring_width = std::max(1.0f, 0.05f * ring);
    c.p.shape("Ring", {panel.x + (panel.width - ring) / 2, panel.y + (panel.height - ring) / 2},
              EllipseGeometry{{ring, ring}}, std::nullopt)
        .stroke(with_alpha(colors.background, 0.85f), ring_width);
    const float dot = 0.22f * ring;
    c.p.ellipse("Dot",
                {panel.x + (panel.width + ring) / 2 - dot * 0.9f, panel.y + (panel.height - ring) / 2 - dot * 0.1f},
                {dot, dot}, colors.background);
    const Margins& m = c.plan.margins;
    const Box region =
        side_by_side ? Box{panel.right() + m.left, m.top, w - panel.right() - m.left - m.right, h - m.top - m.bottom}
                     : Box{m.left, panel.bottom() + m.top * 0.8f, w - m.left - m.right,
                           h - panel.bottom() - m.top * 0.8f - m.bottom};
    c.logo(!side_by_side);
    const Stack stack = c.stack(region, {.alignment = TextAlignment::Start,
                                         .place = Place::Center,
                                         .headline_share = 0.11f,
                                         .eyebrow_color = colors.accent,
                                         .headline_color = colors.ink,
                                         .subline_color = colors.muted,
                                         .rule_color = colors.accent_2});
    const Span in = c.time.at(0, 0.35);
    c.p.clip("Panel slides in", "Panel", In, in.start, in.length,
             {side_by_side ? offset(PositionX, -panel.width, 0, c.plan.motion.easing)
                           : offset(PositionY, -panel.height, 0, c.plan.motion.easing)});
    c.arrive("Ring", c.plan.motion.accent, c.time.at(0.2, 0.35));
    c.p.clip("Dot pops", "Dot", In, c.time.at(0.35, 0.3).start, c.time.at(0.35, 0.3).length, templates::pop_in());
    c.animate_stack(stack, 0.3, ClipAnchor::Left);
    c.breathe("Ring", 1.06f);
    c.drift("Dot", 0.04f * ring, 0.12f * ring);
}

// The title on a raised card with a label chip and three dots.
void card(Composer& c) {
    const Palette& colors = c.colors();
    const float w = c.width, h = c.height;
    c.p.rectangle("Backdrop", {0, 0}, {w, h}, 0, opaque_white)
        .fill_paint(linear_paint(
            {0, 0}, {w, h},
            {{0, mix(colors.accent, colors.background, 0.15f)}, {1, mix(colors.accent_2, colors.background, 0.35f)}}));
    const float inset = 0.04f * c.unit;
    const Box area{c.content.x + inset, c.content.y + inset, c.content.width - 2 * inset, c.content.height - 2 * inset};
    const float radius = 0.045f * c.unit;
    c.p.rectangle("Card", area.at(), area.size(), radius, colors.surface)
        .effect(
            DropShadowEffect{.offset = {0, 0.018f * c.unit}, .blur_radius = 0.05f * c.unit, .color = {0, 0, 0, 0.28f}});
    const float pad = 0.07f * c.unit;
    const float dot = 0.03f * c.unit;
    Box inner{area.x + pad, area.y + pad, area.width - 2 * pad, area.height - 2 * pad - dot * 1.5f};
    if (inner.width <= 0 || inner.height <= 0) inner = area;
    c.logo(true);
    const Stack stack = c.stack(inner, {.alignment = TextAlignment::Start,
                                        .place = Place::Center,
                                        .headline_share = 0.1f,
                                        .rule = false,
                                        .eyebrow_color = colors.accent,
                                        .headline_color = colors.ink,
                                        .subline_color = colors.muted,
                                        .rule_color = colors.accent});
    const std::array dots{colors.accent, colors.accent_2, colors.muted};
    for (std::size_t index = 0; index < dots.size(); ++index) {
        const std::string name = fmt::format("Dot {}", index + 1);
        c.p.ellipse(
            name,
            {area.right() - pad - dot * (3.6f - 1.3f * static_cast<float>(index)), area.bottom() - pad * 0.6f - dot},
            {dot, dot}, dots[index]);
        const Span span = c.time.at(0.55 + 0.08 * static_cast<double>(index), 0.25);
        c.p.clip(name + " pops", name, In, span.start, span.length, templates::pop_in());
    }
    const Span in = c.time.at(0, 0.4);
    c.p.clip("Card rises", "Card", In, in.start, in.length,
             {offset(PositionY, 0.05f * h, 0, c.plan.motion.easing), factor(Opacity, 0, 1)});
    c.animate_stack(stack, 0.25, ClipAnchor::Left);
    if (c.time.has_ambient()) {
        const Span span = c.time.ambient();
        c.p.clip("Card floats", "Card", Loop, span.start, span.length, {offset(PositionY, 0, -0.008f * h, ease::glide)})
            .loop_every(c.time.ambient_period(), true);
    }
}

// Diagonal bands sweep in to a corner and leave the title in capitals on the open side.
void stripes(Composer& c) {
    const Palette& colors = c.colors();
    const float w = c.width, h = c.height;
    const float angle = -0.62f;
    const float along_x = std::cos(angle), along_y = std::sin(angle);
    const float across_x = -along_y, across_y = along_x;
    const float length = 2.4f * std::max(w, h), band = 0.06f * (w + h);
    const std::array band_colors{colors.accent, colors.accent_2, mix(colors.accent, colors.ink, 0.35f)};
    for (std::size_t index = 0; index < band_colors.size(); ++index) {
        // Each band's middle line passes through a point on the diagonal towards the bottom-right corner.
        const float share = 0.74f + 0.13f * static_cast<float>(index);
        const float cx = share * w, cy = share * h;
        const Position corner{cx - along_x * length / 2 - across_x * band / 2,
                              cy - along_y * length / 2 - across_y * band / 2};
        const std::string name = fmt::format("Band {}", index + 1);
        c.p.rectangle(name, corner, {length, band}, 0, band_colors[index]).rotation(angle);
        const Span span = c.time.at(0.08 * static_cast<double>(index), 0.4);
        c.p.clip(name + " sweeps in", name, In, span.start, span.length,
                 {offset(PositionX, -along_x * length, 0, c.plan.motion.easing),
                  offset(PositionY, -along_y * length, 0, c.plan.motion.easing)});
    }
    const Box& area = c.content;
    const bool wide = w >= h;
    const Box region{area.x, area.y, area.width * (wide ? 0.7f : 0.92f), area.height * (wide ? 0.82f : 0.62f)};
    c.logo(false);
    const Stack stack = c.stack(region, {.alignment = TextAlignment::Start,
                                         .place = wide ? Place::Top : Place::Center,
                                         .headline_share = 0.14f,
                                         .headline_weight = 800,
                                         .uppercase_headline = true,
                                         .eyebrow_color = colors.accent,
                                         .headline_color = colors.ink,
                                         .subline_color = colors.muted,
                                         .rule_color = colors.accent});
    c.animate_stack(stack, 0.35, ClipAnchor::Left);
}

// A drawn frame, a large title set low, and a marker that keeps time.
void editorial(Composer& c) {
    const Palette& colors = c.colors();
    const float w = c.width, h = c.height;
    const Margins& m = c.plan.margins;
    const float inset = 0.5f * std::min({m.left, m.top, m.right, m.bottom});
    c.p.shape("Frame", {inset, inset}, RectangleGeometry{{w - 2 * inset, h - 2 * inset}, 0}, std::nullopt)
        .stroke(with_alpha(colors.muted, 0.6f), std::max(1.0f, 0.003f * c.unit));
    const float marker = 0.035f * c.unit;
    if (!c.plan.logo) c.p.ellipse("Marker", {c.content.right() - marker, c.content.y}, {marker, marker}, colors.accent);
    c.logo(true);
    const Box region{c.content.x, c.content.y + 1.5f * marker, c.content.width, c.content.height - 1.5f * marker};
    const Stack stack = c.stack(region, {.alignment = TextAlignment::Start,
                                         .place = Place::Bottom,
                                         .headline_share = 0.12f,
                                         .headline_weight = 700,
                                         .eyebrow_color = colors.muted,
                                         .headline_color = colors.ink,
                                         .subline_color = colors.muted,
                                         .rule_color = colors.accent});
    draw_on(c.p, "Frame draws", "Frame", c.time.at(0, 0.5).start, c.time.at(0, 0.5).length, c.plan.motion.easing);
    if (!c.plan.logo) {
        c.arrive("Marker", c.plan.motion.accent, c.time.at(0.3, 0.3));
        c.breathe("Marker", 1.3f);
    }
    c.animate_stack(stack, 0.2, ClipAnchor::Left);
}

} // namespace

std::optional<Project> compose_project(const DesignPlan& plan, const GenerationRequest& request, IdSource& ids,
                                       text_layout::TextLayoutContext& text, const CancelFlag& cancel) {
    if (cancel.is_cancelled()) return std::nullopt;
    Composer composer(plan, request, ids, text);
    switch (plan.layout) {
    case Layout::Spotlight: spotlight(composer); break;
    case Layout::Split: split(composer); break;
    case Layout::Card: card(composer); break;
    case Layout::Stripes: stripes(composer); break;
    case Layout::Editorial: editorial(composer); break;
    }
    if (cancel.is_cancelled()) return std::nullopt;
    return std::move(composer.p).build();
}

} // namespace corvane::ai
