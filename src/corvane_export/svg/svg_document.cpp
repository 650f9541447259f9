#include "corvane_base/overloaded.hpp"
#include "corvane_document/evaluation/shape_paths.hpp"
#include "corvane_document/project/placement.hpp"
#include "corvane_export/content_losses.hpp"
#include "corvane_export/embedded_picture.hpp"
#include "corvane_export/svg/svg_export.hpp"
#include "corvane_text_layout/glyph_layout.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace corvane::exporting {
namespace {

using namespace document;
using Out = std::string;

constexpr float smallest_written = 5e-7f;

std::string number(float value) { return format_svg_number(value); }

float unit(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

std::string colour(const Color& color) {
    const auto channel = [](float value) { return std::min(static_cast<int>(std::round(unit(value) * 255.0f)), 255); };
    return fmt::format("#{:02x}{:02x}{:02x}", channel(color.r), channel(color.g), channel(color.b));
}

std::string indent(std::size_t levels) { return std::string(2 * levels, ' '); }

/// C0 controls, DEL, the two-byte C1 controls and the two noncharacters U+FFFE and U+FFFF: XML cannot carry most of
/// them, in text or in attributes, and none of them draws.
std::string without_control_characters(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7f) continue;
        const auto next = [&](std::size_t ahead) {
            return i + ahead < text.size() ? static_cast<unsigned char>(text[i + ahead]) : 0;
        };
        if (byte == 0xc2 && next(1) >= 0x80 && next(1) <= 0x9f) {
            ++i;
            continue;
        }
        if (byte == 0xef && next(1) == 0xbf && (next(2) == 0xbe || next(2) == 0xbf)) {
            i += 2;
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string escape_text(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

std::string stroke_attributes(const std::optional<WireStroke>& stroke, float opacity = 1) {
    if (!stroke || !(stroke->width > 0)) return R"( stroke="none")";
    static constexpr std::string_view caps[] = {"butt", "round", "square"};
    static constexpr std::string_view joins[] = {"bevel", "miter", "round"};
    std::string out = fmt::format(
        R"( stroke="{}" stroke-opacity="{}" stroke-width="{}" stroke-linecap="{}" stroke-linejoin="{}" stroke-miterlimit="{}")",
        colour(stroke->color), number(unit(stroke->color.a) * unit(opacity)), number(stroke->width),
        caps[static_cast<int>(stroke->cap)], joins[static_cast<int>(stroke->join)], number(stroke->miter_limit));
    if (!stroke->dash_pattern.empty()) {
        std::string dashes;
        for (std::size_t i = 0; i < stroke->dash_pattern.size() && i < max_dash_lengths; ++i) {
            if (i) dashes += ' ';
            dashes += number(stroke->dash_pattern[i]);
        }
        out += fmt::format(R"( stroke-dasharray="{}" stroke-dashoffset="{}")", dashes, number(stroke->dash_offset));
    }
    return out;
}

void write_stops(Out& out, const std::vector<GradientStop>& stops, const Color& tint) {
    for (const GradientStop& stop : stops) {
        const Color tinted{stop.color.r * tint.r, stop.color.g * tint.g, stop.color.b * tint.b, 1};
        out += fmt::format("      <stop offset=\"{}\" stop-color=\"{}\" stop-opacity=\"{}\" />\n",
                           number(unit(stop.offset)), colour(tinted), number(unit(stop.color.a * tint.a)));
    }
}

/// A solid paint writes nothing.
bool write_gradient(Out& out, const FillPaint& paint, std::string_view id, const Color& tint) {
    return match(
        paint, [](const SolidPaint&) { return false; },
        [&](const LinearGradient& linear) {
            out += fmt::format("    <linearGradient id=\"{}\" gradientUnits=\"userSpaceOnUse\" x1=\"{}\" y1=\"{}\" "
                               "x2=\"{}\" y2=\"{}\">\n",
                               id, number(linear.start.x), number(linear.start.y), number(linear.end.x),
                               number(linear.end.y));
            write_stops(out, linear.stops, tint);
            out += "    </linearGradient>\n";
            return true;
        },
        [&](const RadialGradient& radial) {
            out += fmt::format(
                "    <radialGradient id=\"{}\" gradientUnits=\"userSpaceOnUse\" cx=\"{}\" cy=\"{}\" r=\"{}\">\n", id,
                number(radial.center.x), number(radial.center.y), number(radial.radius));
            write_stops(out, radial.stops, tint);
            out += "    </radialGradient>\n";
            return true;
        });
}

bool is_gradient(const FillPaint& paint) { return !std::holds_alternative<SolidPaint>(paint); }

std::string fill_attribute(const Shape& shape, std::size_t index) {
    if (!shape.fill) return R"( fill="none")";
    if (is_gradient(shape.fill->paint)) return fmt::format(" fill=\"url(#fill-{})\"", index);
    return fmt::format(R"( fill="{}" fill-opacity="{}")", colour(shape.fill->color), number(unit(shape.fill->color.a)));
}

/// As the renderer draws it: no corner is rounder than half the shorter side.
float drawn_corner_radius(const RectangleGeometry& rectangle) {
    const float radius = std::min({rectangle.corner_radius, rectangle.size.width / 2, rectangle.size.height / 2});
    return std::isfinite(radius) ? std::max(radius, 0.0f) : 0.0f;
}

std::string points_text(const std::vector<Position>& points) {
    std::string out;
    for (const Position point : points) {
        if (!out.empty()) out += ' ';
        out += number(point.x) + "," + number(point.y);
    }
    return out;
}

void write_shape(Out& out, const ShapeGeometry& geometry, std::string_view attributes, std::size_t level) {
    out += indent(level);
    out += match(
        geometry,
        [](const RectangleGeometry& r) {
            return fmt::format(R"(<rect x="0" y="0" width="{}" height="{}" rx="{}")", number(r.size.width),
                               number(r.size.height), number(drawn_corner_radius(r)));
        },
        [](const EllipseGeometry& e) {
            const float rx = e.size.width / 2, ry = e.size.height / 2;
            return fmt::format(R"(<ellipse cx="{}" cy="{}" rx="{}" ry="{}")", number(rx), number(ry), number(rx),
                               number(ry));
        },
        [](const ArcGeometry& arc) { return fmt::format(R"(<path d="{}")", svg_path_data(arc_geometry_to_path(arc))); },
        [](const StarGeometry& star) {
            return fmt::format(R"(<path d="{}")", svg_path_data(star_geometry_to_path(star)));
        },
        [](const LineGeometry& line) {
            return fmt::format(R"(<line x1="{}" y1="{}" x2="{}" y2="{}")", number(line.from.x), number(line.from.y),
                               number(line.to.x), number(line.to.y));
        },
        [](const PolygonGeometry& polygon) {
            return fmt::format(R"(<polygon points="{}")", points_text(polygon.points));
        },
        [](const PathGeometry& path) { return fmt::format(R"(<path d="{}")", svg_path_data(path)); });
    out += attributes;
    out += " />\n";
}

void write_image(Out& out, const ImageEntity& image, std::size_t level) {
    out += indent(level);
    out += fmt::format(R"(<image x="0" y="0" width="{}" height="{}" opacity="{}" preserveAspectRatio="none" )"
                       R"(href="{}" />)",
                       number(image.display_size.width), number(image.display_size.height), number(unit(image.opacity)),
                       picture_data_uri(image));
    out += '\n';
}

// The lines sit on one line of the file, since white space between them would be drawn; each line has its own y,
// so an empty one still takes its height. Laid out, each line stands on its own baseline, which every renderer
// places alike; without a layout the lines hang from the top of their em boxes.
void write_text(Out& out, const TextEntity& text, const SvgTextLayout* layout, std::size_t index, std::size_t level) {
    const TextStyle& style = text.style;
    const float width = layout ? layout->box.width : text.display_size.width;
    const auto [anchor, x] = style.alignment == TextAlignment::Center ? std::pair{"middle", width / 2}
                             : style.alignment == TextAlignment::End  ? std::pair{"end", width}
                                                                      : std::pair{"start", 0.0f};
    static constexpr std::string_view font_styles[] = {"normal", "italic", "oblique"};
    out += indent(level);
    out +=
        fmt::format("<text clip-path=\"url(#text-clip-{})\" xml:space=\"preserve\" x=\"{}\" y=\"0\" {}"
                    R"(text-anchor="{}" font-family="{}" font-weight="{}" )"
                    R"(font-style="{}" font-size="{}" letter-spacing="{}" fill="{}" fill-opacity="{}")",
                    index, number(x), layout ? "" : R"(dominant-baseline="text-before-edge" )", anchor,
                    escape_xml_attribute(style.font_family), style.font_weight,
                    font_styles[static_cast<int>(style.font_style)], number(style.font_size),
                    number(style.letter_spacing), colour(style.fill), number(unit(style.fill.a) * unit(style.opacity)));
    out += stroke_attributes(style.stroke, style.opacity);
    if (style.stroke && style.stroke->width > 0) out += R"( paint-order="stroke")";
    out += '>';
    const auto write_line = [&](std::string_view line, float y) {
        out += fmt::format(R"(<tspan x="{}" y="{}">{}</tspan>)", number(x), number(y),
                           escape_text(without_control_characters(line)));
    };
    if (layout) {
        for (const SvgTextLine& line : layout->lines) write_line(line.text, line.baseline);
    } else {
        const std::vector<std::string_view> lines = lines_of(text.content);
        for (std::size_t line = 0; line < lines.size(); ++line)
            write_line(lines[line], static_cast<float>(line) * style.line_height);
    }
    out += "</text>\n";
}

void write_content(Out& out, const Entity& entity, const SvgTextLayout* text_layout, std::size_t index,
                   std::size_t level) {
    match(
        entity.kind,
        [&](const Shape& shape) {
            write_shape(out, shape.geometry, fill_attribute(shape, index) + stroke_attributes(shape.stroke), level);
        },
        [&](const ImageEntity& image) { write_image(out, image, level); },
        [&](const TextEntity& text) { write_text(out, text, text_layout, index, level); });
}

float frame_extent(float extent) { return std::isfinite(extent) && extent > 0 ? extent : 1.0f; }

bool writes_background_gradient(const Project& project) {
    return is_gradient(project.background_paint) && validate_fill_paint(project.background_paint).has_value() &&
           is_finite(project.background_color);
}

struct Placed {
    EntityPlacement placement;
    std::vector<GroupClipPlacement> clips;
    /// Where the entity is a text laid out by our layout.
    const SvgTextLayout* text_layout = nullptr;
    Size text_box() const {
        if (text_layout) return text_layout->box;
        const TextEntity* text = placement.entity->text();
        return text ? text->display_size : Size{};
    }
};

void write_definitions(Out& out, const Project& project, const std::vector<Placed>& placed) {
    out += "  <defs>\n";
    if (writes_background_gradient(project)) {
        write_gradient(out, project.background_paint, "background-gradient", project.background_color);
    }
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (std::size_t k = 0; k < placed[i].clips.size(); ++k) {
            const GroupClipPlacement& clip = placed[i].clips[k];
            out += fmt::format("    <clipPath id=\"clip-{}-{}\" clipPathUnits=\"userSpaceOnUse\">\n", i, k);
            write_shape(out, clip.clip->geometry,
                        fmt::format(R"( transform="{}")", svg_transform_matrix(clip.transform)), 3);
            out += "    </clipPath>\n";
        }
        const Entity& entity = *placed[i].placement.entity;
        if (const Shape* shape = entity.shape(); shape && shape->fill) {
            write_gradient(out, shape->fill->paint, fmt::format("fill-{}", i), shape->fill->color);
        }
        if (entity.text()) {
            out += fmt::format("    <clipPath id=\"text-clip-{}\" clipPathUnits=\"userSpaceOnUse\"><rect x=\"0\" "
                               "y=\"0\" width=\"{}\" height=\"{}\" /></clipPath>\n",
                               i, number(placed[i].text_box().width), number(placed[i].text_box().height));
        }
    }
    out += "  </defs>\n";
}

void write_background(Out& out, const Project& project, std::string_view width, std::string_view height) {
    const Color& color = project.background_color;
    if (!(color.a > 0)) return;
    out += fmt::format(R"(  <rect id="background" x="0" y="0" width="{}" height="{}")", width, height);
    if (writes_background_gradient(project)) {
        out += " fill=\"url(#background-gradient)\"";
    } else {
        out += fmt::format(R"( fill="{}" fill-opacity="{}")", colour(color), number(std::min(color.a, 1.0f)));
    }
    out += " />\n";
}

void write_placement(Out& out, const Placed& placed, std::size_t index) {
    const std::size_t clips = placed.clips.size();
    for (std::size_t k = 0; k < clips; ++k) {
        out += indent(k + 1) + fmt::format("<g clip-path=\"url(#clip-{}-{})\">\n", index, k);
    }
    const EntityPlacement& placement = placed.placement;
    out += indent(clips + 1) + fmt::format("<g id=\"layer-{}\" data-name=\"{}\" transform=\"{}\" opacity=\"{}\">\n",
                                           index, escape_xml_attribute(placement.entity->name),
                                           svg_transform_matrix(placement.transform),
                                           number(unit(placement.transform.opacity)));
    write_content(out, *placement.entity, placed.text_layout, index, clips + 2);
    out += indent(clips + 1) + "</g>\n";
    for (std::size_t k = clips; k-- > 0;) out += indent(k + 1) + "</g>\n";
}

} // namespace

std::string format_svg_number(float value) {
    if (!std::isfinite(value) || std::abs(value) < smallest_written) return "0";
    std::string text = fmt::format("{:.6f}", value);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string escape_xml_attribute(std::string_view text) {
    std::string out;
    for (const char c : without_control_characters(text)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string svg_transform_matrix(const Transform& transform) {
    const float cos = std::cos(transform.rotation), sin = std::sin(transform.rotation);
    const float sx = transform.scale * transform.scale_x, sy = transform.scale * transform.scale_y;
    return fmt::format("matrix({} {} {} {} {} {})", number(cos * sx), number(sin * sx), number(-sin * sy),
                       number(cos * sy), number(transform.position.x), number(transform.position.y));
}

std::string svg_path_data(const PathGeometry& path) {
    std::vector<std::string> words;
    const auto point = [&](Position p) {
        words.push_back(number(p.x));
        words.push_back(number(p.y));
    };
    const auto segment = [&](const PathNode& from, const PathNode& to) {
        if (from.out_handle || to.in_handle) {
            words.emplace_back("C");
            point(from.out_handle.value_or(from.position));
            point(to.in_handle.value_or(to.position));
        } else {
            words.emplace_back("L");
        }
        point(to.position);
    };
    for (const PathSubpath& subpath : path.subpaths) {
        if (subpath.nodes.empty()) continue;
        words.emplace_back("M");
        point(subpath.nodes.front().position);
        for (std::size_t i = 1; i < subpath.nodes.size(); ++i) segment(subpath.nodes[i - 1], subpath.nodes[i]);
        if (subpath.closed) {
            if (subpath.nodes.size() >= 2) segment(subpath.nodes.back(), subpath.nodes.front());
            words.emplace_back("Z");
        }
    }
    std::string out;
    for (const std::string& word : words) {
        if (!out.empty()) out += ' ';
        out += word;
    }
    return out;
}

SvgTextLayouts lay_out_svg_texts(const Project& evaluated, text_layout::TextLayoutContext& context) {
    context.fonts.register_fonts(evaluated.fonts);
    SvgTextLayouts layouts;
    for (const auto& [id, entity] : evaluated.entities) {
        const TextEntity* text = entity.text();
        if (!text) continue;
        const auto glyphs = text_layout::layout_text_glyphs(*text, text->content, context);
        if (!glyphs) continue;
        SvgTextLayout& layout = layouts[id];
        layout.box = {glyphs->width, glyphs->height};
        const std::string_view content = text->content;
        for (const text_layout::TextLine& line : glyphs->layout->lines) {
            const std::size_t start = std::min(line.text_start, content.size());
            const std::size_t end = std::clamp(line.text_end, start, content.size());
            layout.lines.push_back({std::string(content.substr(start, end - start)), line.baseline});
        }
    }
    return layouts;
}

std::string write_svg_document(const Project& project, const SvgTextLayouts& texts) {
    std::vector<Placed> placed;
    const ParentIndex parents(project);
    for (EntityPlacement& placement : entities_in_paint_order(project)) {
        if (!placement.visible || drawn_only_in_3d(project, placement.id)) continue;
        std::vector<GroupClipPlacement> clips = ancestor_group_clips(project, parents, placement.id);
        const auto laid_out = texts.find(placement.id);
        const SvgTextLayout* text_layout = laid_out == texts.end() ? nullptr : &laid_out->second;
        placed.push_back({std::move(placement), std::move(clips), text_layout});
    }
    const std::string width = number(frame_extent(project.frame.width()));
    const std::string height = number(frame_extent(project.frame.height()));
    Out out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += fmt::format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} "
                       "{1}\" overflow=\"{2}\">\n",
                       width, height, project.clip_to_bounds ? "hidden" : "visible");
    write_definitions(out, project, placed);
    write_background(out, project, width, height);
    for (std::size_t i = 0; i < placed.size(); ++i) write_placement(out, placed[i], i);
    out += "</svg>\n";
    return out;
}

} // namespace corvane::exporting
