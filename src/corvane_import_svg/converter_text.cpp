#include "corvane_import_svg/converter.hpp"

#include "corvane_base/utf8.hpp"
#include "corvane_text_layout/fonts/font.hpp"
#include "corvane_text_layout/glyph_layout.hpp"
#include "corvane_text_layout/text_layout_context.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ranges>

namespace corvane::import_svg {
namespace {

using document::ImportOutcome;

constexpr std::size_t most_name_characters = 40;

struct GenericFamily {
    std::string_view generic;
    std::array<std::string_view, 3> candidates;
};
constexpr GenericFamily generic_families[] = {
    {"sans-serif", {"DejaVu Sans", "Noto Sans", "Roboto"}},
    {"sans", {"DejaVu Sans", "Noto Sans", "Roboto"}},
    {"mono", {"DejaVu Sans Mono", "Noto Sans Mono", "Roboto"}},
    {"serif", {"DejaVu Serif", "Noto Serif", "Roboto"}},
    {"monospace", {"DejaVu Sans Mono", "Noto Sans Mono", "Roboto"}},
    {"cursive", {"DejaVu Sans", "Noto Sans", "Roboto"}},
    {"fantasy", {"DejaVu Sans", "Noto Sans", "Roboto"}},
    {"system-ui", {"DejaVu Sans", "Noto Sans", "Roboto"}},
};
constexpr std::string_view built_in_family = "Roboto";
/// U+200E, which sets no glyph and has a direction of its own, left to right.
constexpr std::string_view left_to_right_mark = "\xE2\x80\x8E";

/// Where each cluster comes from in the text, from left to right; a mark of `marked` bytes in front is left out.
std::vector<std::size_t> visual_order(const text_layout::TextLayout& layout, std::size_t marked) {
    std::vector<std::size_t> order;
    for (const text_layout::GlyphCluster& cluster : layout.clusters)
        if (cluster.text_start >= marked) order.push_back(cluster.text_start - marked);
    return order;
}

/// Families that systems replace with their successors, whose letters have the same widths.
struct Successor {
    std::string_view family;
    std::string_view successor;
};
constexpr Successor successors[] = {
    {"Bitstream Vera Sans", "DejaVu Sans"},
    {"Bitstream Vera Serif", "DejaVu Serif"},
    {"Bitstream Vera Sans Mono", "DejaVu Sans Mono"},
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
};

std::optional<double> first_coordinate(pugi::xml_node element, const char* name, const LengthContext& lengths,
                                       LengthAxis axis) {
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) return std::nullopt;
    std::string_view list = trim_space(attribute.value());
    list = list.substr(0, list.find_first_of(" ,\t\n"));
    return parse_length(list, lengths, axis);
}

bool has_several(pugi::xml_node element, const char* name) {
    const std::string_view list = trim_space(element.attribute(name).value());
    return list.find_first_of(" ,\t\n") != std::string_view::npos;
}

/// A shift of the pen given as one length, which moves all that follows; none when absent or given per character.
std::optional<double> pen_shift(pugi::xml_node element, const char* name, const LengthContext& lengths,
                                LengthAxis axis) {
    if (has_several(element, name)) return std::nullopt;
    return first_coordinate(element, name, lengths, axis);
}

/// Lengths given to single characters, which the text is not set by: lists of positions or shifts, and turns.
bool places_characters(pugi::xml_node element) {
    return element.attribute("rotate") || has_several(element, "x") || has_several(element, "y") ||
           has_several(element, "dx") || has_several(element, "dy");
}

/// The anchor of a chunk is that of its first character; none before it has one.
std::optional<TextAnchor> anchor_of(const TextChunk& chunk) {
    for (const TextRun& run : chunk.runs)
        if (!utf8::is_blank(run.characters)) return run.style.text_anchor;
    return std::nullopt;
}

/// Adds characters as SVG lays out text without xml:space="preserve": line breaks go, tabs become spaces and
/// runs of spaces become one.
void append_collapsed(std::string& out, std::string_view text, bool preserve, bool& after_space) {
    for (const char c : text) {
        if (preserve) {
            out += c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
            continue;
        }
        if (c == '\n' || c == '\r') continue;
        const bool space = c == ' ' || c == '\t';
        if (space && after_space) continue;
        out += space ? ' ' : c;
        after_space = space;
    }
}

bool same_look(const ComputedStyle& a, const ComputedStyle& b) {
    return a.font_families == b.font_families && a.font_size == b.font_size && a.font_weight == b.font_weight &&
           a.font_style == b.font_style && a.fill.kind == b.fill.kind && a.fill.color == b.fill.color &&
           a.fill.reference == b.fill.reference && a.fill_opacity == b.fill_opacity && a.stroke.kind == b.stroke.kind &&
           a.stroke.color == b.stroke.color && a.stroke.reference == b.stroke.reference &&
           a.stroke_width == b.stroke_width && a.stroke_opacity == b.stroke_opacity && a.paint_order == b.paint_order &&
           a.visible == b.visible && a.letter_spacing == b.letter_spacing && a.underline == b.underline &&
           a.overline == b.overline && a.line_through == b.line_through;
}

/// A text's name when nothing names it: its first words.
std::string name_for_words(std::string_view content) {
    return std::string(content.size() > most_name_characters
                           ? content.substr(0, utf8::floor_boundary(content, most_name_characters))
                           : content);
}

/// Neighbouring runs of one look joined, in order.
std::vector<TextRun> pieces_of(const std::vector<TextRun>& runs) {
    std::vector<TextRun> pieces;
    for (const TextRun& run : runs) {
        if (!pieces.empty() && same_look(pieces.back().style, run.style)) {
            pieces.back().characters += run.characters;
        } else {
            pieces.push_back(run);
        }
    }
    // Pieces of nothing but spaces only move the pen; they join the piece before them.
    std::vector<TextRun> kept;
    for (TextRun& piece : pieces) {
        if (!kept.empty() && utf8::is_blank(piece.characters)) {
            kept.back().characters += piece.characters;
        } else {
            kept.push_back(std::move(piece));
        }
    }
    while (kept.size() > 1 && utf8::is_blank(kept.front().characters)) {
        kept[1].characters = kept.front().characters + kept[1].characters;
        kept.erase(kept.begin());
    }
    return kept;
}

std::optional<Rect> translated(const std::optional<Rect>& rect, Vec2 by) {
    if (!rect) return std::nullopt;
    return rect->translated(by);
}

/// The outlines of a laid-out text's glyphs, in its box, for the non-zero rule.
BezierPath glyph_outlines(const text_layout::TextLayout& layout) {
    BezierPath outlines;
    for (const text_layout::GlyphCluster& cluster : layout.clusters)
        for (const text_layout::PositionedGlyph& glyph : cluster.glyphs)
            if (const auto outline = cluster.font ? cluster.font->glyph_outline(glyph.id) : nullptr)
                outlines.append(outline->transformed(text_layout::glyph_transform(cluster, glyph)));
    return outlines;
}

} // namespace

void Converter::text(pugi::xml_node element, const ComputedStyle& style, const Affine& full, const Place& place) {
    const LengthContext& lengths = place.lengths;
    std::vector<TextChunk> chunks;
    chunks.push_back({first_coordinate(element, "x", lengths, LengthAxis::Horizontal),
                      first_coordinate(element, "y", lengths, LengthAxis::Vertical),
                      {},
                      element});
    if (const auto dx = pen_shift(element, "dx", lengths, LengthAxis::Horizontal)) chunks.back().dx = *dx;
    if (const auto dy = pen_shift(element, "dy", lengths, LengthAxis::Vertical))
        chunks.back().y = chunks.back().y.value_or(0) + *dy;
    bool after_space = true;
    bool positioned_glyphs = places_characters(element);
    bool fitted_length = element.attribute("textLength");

    // The spans in document order, with the style each one computes; bounded like every other walk.
    struct Pending {
        pugi::xml_node node;
        ComputedStyle style;
        std::size_t depth;
    };
    std::vector<Pending> stack;
    for (pugi::xml_node child = element.last_child(); child; child = child.previous_sibling())
        stack.push_back({child, style, place.depth + 1});
    while (!stack.empty()) {
        Pending pending = std::move(stack.back());
        stack.pop_back();
        if (pending.depth > max_svg_depth)
            return fail(fmt::format("the drawing nests elements more than {} levels deep", max_svg_depth));
        const pugi::xml_node node = pending.node;
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            TextChunk& chunk = chunks.back();
            if (chunk.runs.empty() || chunk.runs.back().element != node.parent())
                chunk.runs.push_back({"", pending.style, node.parent()});
            append_collapsed(chunk.runs.back().characters, node.value(), pending.style.preserve_space, after_space);
            continue;
        }
        if (node.type() != pugi::node_element || !svg_or_noted(node)) continue;
        const std::string_view name = element_name(node);
        // The older text reference takes the characters of the element it refers to, in a look of its own.
        pugi::xml_node referred;
        if (name == "tref") {
            const auto id = local_reference(href_of(node));
            referred = id ? find_id(*id) : pugi::xml_node();
            if (!referred) {
                note(ImportOutcome::Skipped, "svg_reference_missing", node,
                     "The text that this <tref> refers to does not exist, so it adds nothing");
                continue;
            }
        } else if (name != "tspan" && name != "textPath" && name != "a") {
            continue;
        }
        if (!passes_conditions(node)) continue;
        ComputedStyle span_style = styled(node, pending.style, lengths);
        if (!span_style.displayed) continue;
        check_attributes(node, lengths);
        whole_text_properties(span_style, style, node);
        if (name == "textPath")
            note(ImportOutcome::Approximated, "svg_text_on_path", node, "Text along a path is set on a straight line");
        // An absolute position starts a chunk; one given only a new line starts where the pen stands. A shift of
        // the pen moves what follows: the chunk's start before its first character, else the rest of a chunk set
        // from its start, which anchors nowhere else.
        const auto x = first_coordinate(node, "x", lengths, LengthAxis::Horizontal);
        const auto y = first_coordinate(node, "y", lengths, LengthAxis::Vertical);
        const auto dx = pen_shift(node, "dx", lengths, LengthAxis::Horizontal);
        const auto dy = pen_shift(node, "dy", lengths, LengthAxis::Vertical);
        const auto shifted = [&](std::optional<double> at) { return dy ? std::optional(at.value_or(0) + *dy) : at; };
        if (x || y) {
            chunks.push_back({x, shifted(y ? y : chunks.back().y), {}, node, dx.value_or(0)});
            after_space = true;
        } else if (dx || dy) {
            TextChunk& current = chunks.back();
            const auto anchor = anchor_of(current);
            if (!anchor) {
                current.dx += dx.value_or(0);
                current.y = shifted(current.y);
            } else if (*anchor == TextAnchor::Start) {
                chunks.push_back({std::nullopt, shifted(current.y), {}, node, dx.value_or(0), true});
            } else {
                positioned_glyphs = true;
            }
        }
        if (places_characters(node)) positioned_glyphs = true;
        if (node.attribute("textLength")) fitted_length = true;
        if (referred) {
            TextChunk& chunk = chunks.back();
            chunk.runs.push_back({"", span_style, node});
            for (pugi::xml_node part = referred.first_child(); part; part = next_inside(part, referred))
                if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata)
                    append_collapsed(chunk.runs.back().characters, part.value(), span_style.preserve_space,
                                     after_space);
            continue;
        }
        for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
            stack.push_back({child, span_style, pending.depth + 1});
    }
    if (positioned_glyphs)
        note(ImportOutcome::Approximated, "svg_text_glyph_positions", element,
             "Positions and turns given to single characters were left out; the text is set as a line");
    if (fitted_length)
        note(ImportOutcome::Approximated, "svg_text_length", element,
             "The text is set at its font's own width; the length its textLength fits it to was left out");
    if (style.vertical_text)
        note(ImportOutcome::Approximated, "svg_text_vertical", element, "Vertical text is set horizontally");

    // Spaces that end a chunk are set wherever characters follow them in a later chunk.
    bool followed = false;
    for (TextChunk& chunk : chunks | std::views::reverse) {
        const bool keeps_spaces = !chunk.runs.empty() && chunk.runs.back().style.preserve_space;
        chunk.sets_trailing_spaces = followed || keeps_spaces;
        followed = followed ||
                   std::ranges::any_of(chunk.runs, [](const TextRun& run) { return !utf8::is_blank(run.characters); });
    }
    for (std::size_t index = 0; index < chunks.size(); ++index) {
        TextChunk& chunk = chunks[index];
        std::vector<TextRun> pieces = pieces_of(chunk.runs);
        if (chunk.continues)
            for (TextRun& piece : pieces) piece.style.text_anchor = TextAnchor::Start;
        chunk.x = chunk.x.value_or(0) + chunk.dx;
        if (index + 1 < chunks.size() && !chunks[index + 1].x)
            chunks[index + 1].x = chunk_end(element, chunk, *chunk.x, pieces);
        if (pieces.size() == 1) {
            const TextRun& piece = pieces.front();
            const std::string_view trimmed = utf8::trim(piece.characters);
            const std::string_view trailing =
                std::string_view(piece.characters).substr(utf8::trim_end(piece.characters).size());
            if (!trimmed.empty())
                text_entity(chunk.element, element, piece.style, std::string(trimmed), full, chunk.x.value_or(0),
                            chunk.y.value_or(0), place,
                            chunk.sets_trailing_spaces ? advance_of(piece.style, trailing, element) : 0);
        } else if (!pieces.empty()) {
            styled_pieces(element, chunk, pieces, full, place);
        }
        if (failure_) return;
    }
}

void Converter::whole_text_properties(ComputedStyle& span_style, const ComputedStyle& text_style, pugi::xml_node span) {
    // A part of a text is painted with the text as one layer: what applies to a whole element is the text's.
    const auto dropped = [&](std::string_view property, std::string_view value) {
        note(ImportOutcome::Skipped, "svg_text_part_property_skipped", span,
             fmt::format("The {} \"{}\" of a part of a text is not applied; the part is drawn as the rest of its text",
                         property, value));
    };
    if (!span_style.clip_path.empty()) dropped("clip-path", span_style.clip_path);
    if (!span_style.mask.empty()) dropped("mask", span_style.mask);
    if (!span_style.filter.empty()) dropped("filter", span_style.filter);
    if (span_style.opacity < 1) dropped("opacity", fmt::format("{}", span_style.opacity));
    if (!span_style.blend_mode_name.empty() && span_style.blend_mode_name != "normal")
        dropped("mix-blend-mode", span_style.blend_mode_name);
    span_style.clip_path = text_style.clip_path;
    span_style.mask = text_style.mask;
    span_style.filter = text_style.filter;
    span_style.opacity = text_style.opacity;
    span_style.blend_mode = text_style.blend_mode;
    span_style.blend_mode_name = text_style.blend_mode_name;
    span_style.isolated = text_style.isolated;
}

double Converter::chunk_end(pugi::xml_node element, const TextChunk& chunk, double x,
                            const std::vector<TextRun>& pieces) {
    // Trailing spaces that are not set do not move the anchor, but the pen passes them.
    double set = 0, passed = 0;
    for (const TextRun& piece : pieces) {
        const double whole = advance_of(piece.style, piece.characters, element);
        const bool last = &piece == &pieces.back();
        set = passed + (last && !chunk.sets_trailing_spaces
                            ? advance_of(piece.style, utf8::trim_end(piece.characters), element)
                            : whole);
        passed += whole;
    }
    if (pieces.empty()) return x;
    const TextAnchor anchor = pieces.front().style.text_anchor;
    const double shift = anchor == TextAnchor::Middle ? set / 2 : anchor == TextAnchor::End ? set : 0;
    return x - shift + passed;
}

void Converter::styled_pieces(pugi::xml_node element, const TextChunk& chunk, const std::vector<TextRun>& pieces,
                              const Affine& full, const Place& place) {
    // Each piece is a text of its own, set where the one before it ends; the anchor moves them all.
    std::vector<double> starts;
    double pen = 0;
    for (const TextRun& piece : pieces) {
        std::string_view characters = piece.characters;
        const std::string_view leading = characters.substr(0, characters.size() - utf8::trim_start(characters).size());
        starts.push_back(pen + advance_of(piece.style, leading, element));
        if (&piece == &pieces.back() && !chunk.sets_trailing_spaces) characters = utf8::trim_end(characters);
        pen += advance_of(piece.style, characters, element);
    }
    const TextAnchor anchor = pieces.front().style.text_anchor;
    const double shift = anchor == TextAnchor::Middle ? pen / 2 : anchor == TextAnchor::End ? pen : 0;
    if (!take_node()) return;
    note(ImportOutcome::Flattened, "svg_text_split_by_style", element,
         "The parts of this text in a look of their own (font, colour, spacing, lines or visibility) became "
         "texts of their own, side by side");
    document::Group group;
    group.name = name_of(element, "Text");
    Place inner = place;
    std::vector<document::HierarchyNode> members;
    inner.out = &members;
    inner.depth = place.depth + 1;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string_view trimmed = utf8::trim(pieces[i].characters);
        if (trimmed.empty()) continue;
        ComputedStyle look = pieces[i].style;
        look.text_anchor = TextAnchor::Start;
        text_entity(pieces[i].element, element, look, std::string(trimmed), full,
                    chunk.x.value_or(0) + starts[i] - shift, chunk.y.value_or(0), inner);
        if (failure_) return;
        // The group carries the text's id; a piece without an id of its own is named by its words.
        const bool own_name = pieces[i].element != element && !name_of(pieces[i].element, "").empty();
        const auto made = members.empty() ? std::nullopt : members.back().entity();
        if (document::Entity* entity = made ? project_.entities.find(*made) : nullptr; entity && !own_name)
            entity->name = name_for_words(trimmed);
    }
    group.children = std::move(members);
    const document::GroupID id = ids_.next<document::GroupID>();
    project_.groups.insert(id, std::move(group));
    place.out->push_back(id);
}

double Converter::advance_of(const ComputedStyle& style, std::string_view content, pugi::xml_node element) {
    if (content.empty() || !(style.font_size > 0)) return 0;
    const document::TextStyle text_style = line_style(style, element);
    // A line's width leaves its trailing spaces out; the advances of its clusters keep them in. Letters are not
    // kerned against the piece that follows, as a change of look breaks a line's shaping.
    const auto layout = text_layout::layout_text(layout_context(), content, text_layout::layout_request(text_style));
    double advance = 0;
    for (const text_layout::GlyphCluster& cluster : layout->clusters) advance += cluster.advance;
    return std::max(0.0, advance);
}

void Converter::text_entity(pugi::xml_node source, pugi::xml_node text_element, const ComputedStyle& style,
                            std::string content, const Affine& full, double x, double y, const Place& place,
                            double spaces_after) {
    if (!(style.font_size > 0)) return;
    document::TextStyle text_style = line_style(style, text_element);
    text_style.line_height = static_cast<float>(style.font_size * 1.2);

    text_layout::TextLayoutContext& context = layout_context();
    const std::string written = content;
    auto layout = text_layout::layout_text(context, content, text_layout::layout_request(text_style));
    // SVG sets a text left to right unless told otherwise, where a text entity takes the direction of its first
    // letter that has one. A mark in front settles it, wherever the two would order the letters differently.
    if (!layout->lines.empty() && layout->lines.front().right_to_left) {
        std::string marked = std::string(left_to_right_mark) + content;
        auto marked_layout = text_layout::layout_text(context, marked, text_layout::layout_request(text_style));
        if (visual_order(*marked_layout, left_to_right_mark.size()) != visual_order(*layout, 0)) {
            content = std::move(marked);
            layout = std::move(marked_layout);
        }
    }
    const float baseline = layout->lines.empty() ? text_style.font_size * 0.8f : layout->lines.front().baseline;
    const double width = layout->width;
    const double anchored = width + spaces_after;
    const double shift = style.text_anchor == TextAnchor::Middle ? anchored / 2
                         : style.text_anchor == TextAnchor::End  ? anchored
                                                                 : 0;
    std::vector<document::HierarchyNode> wrapped;
    std::optional<document::GroupID> wrapper;
    const auto target = wrap_if_clipped(text_element, style, full, place, wrapped, wrapper);
    if (!target || !take_node()) return;
    const std::size_t entries_before = entries_at_element_;
    // The text's box in its user space, and what its stroke reaches around it.
    const Vec2 box_origin{x - shift, y - baseline};
    // A text's box is what its glyphs cover, measured glyph by glyph: a long text's outlines joined would be large.
    const auto ink = translated(text_layout::GlyphInk().of(layout->clusters), box_origin);
    const Rect box = ink ? *ink : Rect{0, 0, width, layout->height}.translated(box_origin);
    const bool stroked = style.stroke.kind != SvgPaint::Kind::None && style.stroke_width > 0;
    const Rect reach = box.inflated(stroked ? style.stroke_width * std::max(1.0, style.miter_limit) : 0);

    // Text paints one colour. A part painted by a gradient or a pattern is a picture of that paint through what the
    // text covers with that part alone.
    const auto pictured = [&](const SvgPaint& paint) {
        if (!can_picture() || paint.kind != SvgPaint::Kind::Reference || paint.outside) return false;
        const pugi::xml_node found = find_id(paint.reference);
        if (!found) return false;
        if (element_name(found) == "pattern") return ink.has_value();
        if (element_name(found) != "linearGradient" && element_name(found) != "radialGradient") return false;
        const CoverageSource unused;
        return gradient_picture(text_element, paint, 1, box, BezierPath::rectangle(reach), false, full, *target,
                                place.lengths, "text", true, &unused);
    };
    const bool fill_pictured = style.fill.kind != SvgPaint::Kind::None && pictured(style.fill);
    const bool stroke_pictured = stroked && pictured(style.stroke);
    if (fill_pictured) {
        text_style.fill = document::opaque_white;
    } else if (style.fill.kind == SvgPaint::Kind::None) {
        text_style.fill = document::transparent_black;
    } else {
        const auto color = solid_color_of(text_element, style.fill, style.fill_opacity, "text fill");
        text_style.fill = color.value_or(document::transparent_black);
    }
    ComputedStyle white = style;
    white.stroke = {SvgPaint::Kind::Color, document::opaque_white};
    white.stroke_opacity = 1;
    text_style.stroke = stroke_of(text_element, stroke_pictured ? white : style, std::nullopt, {}, place.lengths);

    const auto& order = style.paint_order;
    // A text draws its outline beneath its fill; an outline painted above the fill is a copy of the text with the
    // outline alone. Without a fill nothing covers the stroke, whichever is drawn first.
    const bool stroke_above = text_style.stroke && text_style.fill.a > 0 &&
                              std::ranges::find(order, PaintLayer::Fill) < std::ranges::find(order, PaintLayer::Stroke);
    const bool parted = fill_pictured || stroke_pictured;
    // A layer blended by a mode the document lacks is blended later as one layer.
    const bool split_stroke = stroke_above && (style.blend_mode || !is_non_separable(style.blend_mode_name));
    if (stroke_above && !split_stroke && !parted)
        note(ImportOutcome::Approximated, "svg_text_stroke_under_fill", text_element,
             "The text's outline is drawn beneath its fill, which covers the outline's inner half");
    const SplitTransform split = split_transform(full * Affine::translate(box_origin));
    // Text cannot skew: skewed text in plain paints is its letters' outlines with the skew built in.
    if (split.has_shear() && !parted && (style.blend_mode || !is_non_separable(style.blend_mode_name)) &&
        skewed_text(source, text_element, style, written,
                    glyph_outlines(*layout).transformed(Affine::translate(box_origin)), text_style, full, *target)) {
        close_wrapper(wrapper, wrapped, place, text_element);
        return;
    }
    if (split.has_shear())
        note(ImportOutcome::Approximated, "svg_text_sheared", text_element, "Skewed text is set without its skew");

    document::TextEntity text;
    text.content = content;
    text.style = std::move(text_style);
    text.sizing = document::TextSizing::AutoWidth;
    text.display_size = {std::max(static_cast<float>(width), 1.0f), std::max(layout->height, 1.0f)};
    document::Entity entity = document::new_text_entity(std::move(text));
    entity.name = name_of(source, name_of(text_element, name_for_words(written)));
    place_leaf(entity, split.transform, style, text_element);
    // Lines under and over the text lie beneath it, a line through it above it; all are painted as the text is.
    const bool decorated = style.underline || style.overline || style.line_through;
    const bool lines_drawn = decorated && !split.has_shear() && style.opacity >= 1 && !pattern_of(style.fill) &&
                             !pattern_of(style.stroke) &&
                             (style.blend_mode || !is_non_separable(style.blend_mode_name));
    if (decorated && !lines_drawn)
        note(ImportOutcome::Skipped, "svg_text_decoration_skipped", text_element,
             "Underlines and other text decorations were left out");
    const double line_start = x - shift;
    if (lines_drawn) text_lines(text_element, style, *layout, line_start, y, width, box, full, *target, false);
    if (parted) {
        text_parts(std::move(entity), style, text_element, fill_pictured, stroke_pictured, box, reach, full, *target);
    } else if (split_stroke) {
        stroke_above_fill(std::move(entity), style, text_element, *target);
    } else {
        add_entity(std::move(entity), *target);
    }
    if (lines_drawn) text_lines(text_element, style, *layout, line_start, y, width, box, full, *target, true);
    close_wrapper(wrapper, wrapped, place, text_element);
    if (report_.entries.size() == entries_before) native();
}

void Converter::text_lines(pugi::xml_node element, const ComputedStyle& style, const text_layout::TextLayout& layout,
                           double x, double baseline, double width, const Rect& box, const Affine& full,
                           const Place& place, bool through) {
    const auto font = std::ranges::find_if(
        layout.clusters, [](const text_layout::GlyphCluster& cluster) { return cluster.font != nullptr; });
    if (font == layout.clusters.end() || !(width > 0)) return;
    const double size = font->font_size;
    const text_layout::DecorationLine under = font->font->underline();
    std::vector<text_layout::DecorationLine> lines;
    if (through && style.line_through) lines.push_back(font->font->strikeout());
    if (!through && style.underline) lines.push_back(under);
    // An overline runs along the top of the font's ascent, as thick as its underline.
    if (!through && style.overline)
        lines.push_back(text_layout::DecorationLine{.top = -font->font->ascent(), .thickness = under.thickness});
    for (const text_layout::DecorationLine& line : lines) {
        if (!(line.thickness > 0) || !take_node()) continue;
        const Rect band{x, baseline + line.top * size, x + width, baseline + (line.top + line.thickness) * size};
        const SplitTransform split = split_transform(full * Affine::translate(band.origin()));
        const auto to_entity = affine_of(split.transform).inverse();
        if (!to_entity) continue;
        const Affine user_to_geometry = *to_entity * full;
        document::Shape shape;
        shape.geometry =
            document::RectangleGeometry{{static_cast<float>(band.width()), static_cast<float>(band.height())}, 0.0f};
        const auto to_user = (place.to_canvas * full).inverse();
        shape.fill = style.fill.context_box && to_user
                         ? fill_of(element, style, Rect{0, 0, 1, 1},
                                   user_to_geometry * *to_user * *style.fill.context_box, place.lengths)
                         : fill_of(element, style, box, user_to_geometry, place.lengths);
        shape.stroke = stroke_of(element, style, box, user_to_geometry, place.lengths);
        document::Entity entity = document::new_shape_entity(std::move(shape));
        entity.name = name_of(element, "Text") + " line";
        place_leaf(entity, split.transform, style, element);
        add_entity(std::move(entity), place);
    }
}

void Converter::text_parts(document::Entity entity, const ComputedStyle& style, pugi::xml_node element,
                           bool fill_pictured, bool stroke_pictured, const Rect& box, const Rect& reach,
                           const Affine& full, const Place& place) {
    const document::TextStyle& look = entity.text()->style;
    std::vector<PaintLayer> parts;
    for (const PaintLayer part : style.paint_order) {
        if (part == PaintLayer::Fill && (fill_pictured || look.fill.a > 0)) parts.push_back(part);
        if (part == PaintLayer::Stroke && look.stroke) parts.push_back(part);
    }
    // Parts that overlap fade as one.
    Place destination = place;
    std::vector<document::HierarchyNode> members;
    std::optional<document::GroupID> faded;
    if (parts.size() > 1 && style.opacity < 1 && take_node()) {
        document::Group group;
        group.name = entity.name;
        group.transform.opacity = static_cast<float>(style.opacity);
        faded = ids_.next<document::GroupID>();
        project_.groups.insert(*faded, std::move(group));
        place.out->push_back(*faded);
        destination.out = &members;
        destination.depth = place.depth + 1;
    }
    const double opacity = faded ? 1 : style.opacity;
    for (const PaintLayer part : parts) {
        const bool fill = part == PaintLayer::Fill;
        document::Entity alone = entity;
        alone.transform.opacity = static_cast<float>(opacity);
        if (faded) alone.blend_mode = document::BlendMode::Normal;
        if (fill) {
            alone.text()->style.stroke.reset();
        } else {
            alone.text()->style.fill = document::transparent_black;
            alone.name += " stroke";
        }
        if (!(fill ? fill_pictured : stroke_pictured)) {
            add_entity(std::move(alone), destination);
            continue;
        }
        // Drawn alone in white to find what the part covers, then given way to its paint's picture through that.
        alone.transform.opacity = 1;
        alone.blend_mode = document::BlendMode::Normal;
        const std::string name = alone.name;
        std::vector<document::HierarchyNode> scratch_nodes;
        Place scratch = destination;
        scratch.out = &scratch_nodes;
        add_entity(std::move(alone), scratch);
        bool taken = false;
        const CoverageSource coverage = [&](const PictureFrame& frame) -> std::optional<std::vector<float>> {
            if (taken) return std::nullopt;
            taken = true;
            const document::Project drawn_alone = take_out(scratch_nodes, destination.to_canvas, frame);
            const auto drawn = options_.painter(drawn_alone, frame.width, frame.height);
            if (!drawn || drawn->size() != frame.pixels() * 4) return std::nullopt;
            std::vector<float> covered(frame.pixels());
            for (std::size_t i = 0; i < covered.size(); ++i) covered[i] = (*drawn)[i * 4 + 3] / 255.0f;
            return covered;
        };
        const SvgPaint& paint = fill ? style.fill : style.stroke;
        const double paint_opacity = (fill ? style.fill_opacity : style.stroke_opacity) * opacity;
        const pugi::xml_node pattern = pattern_of(paint);
        if (!pattern) {
            const std::size_t before = destination.out->size();
            gradient_picture(element, paint, paint_opacity, box, BezierPath::rectangle(reach), false, full, destination,
                             destination.lengths, "text", false, &coverage);
            if (destination.out->size() > before)
                if (document::Entity* made = project_.entities.find(*destination.out->back().entity()))
                    made->name = name;
        } else if (take_node()) {
            // The pattern's tiles over all the part may cover, then cut to what it does cover.
            document::Group tiles;
            tiles.name = name;
            tiles.transform.opacity = static_cast<float>(paint_opacity);
            ShapeOutline boxed;
            boxed.path = BezierPath::rectangle(box);
            if (const auto space = pattern_space(paint, full, boxed, destination);
                space && has_box_for(pattern, *space))
                pattern_tiles(element, full, destination, *space, pattern, reach, tiles);
            if (!tiles.children.empty() && !failure_) {
                const document::GroupID id = ids_.next<document::GroupID>();
                project_.groups.insert(id, std::move(tiles));
                destination.out->push_back(id);
                picture_of_group(id, destination, {}, document::BlendMode::Normal, element, "pattern on the text",
                                 &coverage);
            }
        }
        if (!taken) take_out(scratch_nodes, destination.to_canvas, picture_frame(std::nullopt));
    }
    if (!faded) return;
    project_.groups.at(*faded).children = std::move(members);
    picture_of_group(*faded, place, {}, entity.blend_mode, element, "opacity over its outline and fill");
}

bool Converter::skewed_text(pugi::xml_node source, pugi::xml_node element, const ComputedStyle& style,
                            const std::string& content, const BezierPath& glyphs, const document::TextStyle& look,
                            const Affine& full, const Place& place) {
    if (glyphs.empty()) return false;
    const SplitTransform split = split_transform(full);
    const std::string name = name_of(source, name_of(element, name_for_words(content)));
    document::Shape fill;
    if (look.fill.a > 0) {
        fill.geometry = to_path_geometry(glyphs.transformed(split.shear));
        fill.fill = document::WireFill{look.fill, document::SolidPaint{}};
    }
    document::Shape outline;
    if (look.stroke) {
        const BezierPath area = stroke_area(style, glyphs, full);
        if (!area.empty()) {
            outline.geometry = to_path_geometry(area.transformed(split.shear));
            outline.fill = document::WireFill{look.stroke->color, document::SolidPaint{}};
        }
    }
    std::vector<document::Entity> parts;
    for (const PaintLayer part : style.paint_order) {
        if (part == PaintLayer::Fill && fill.fill) {
            parts.push_back(document::new_shape_entity(fill));
            parts.back().name = name;
        }
        if (part == PaintLayer::Stroke && outline.fill) {
            parts.push_back(document::new_shape_entity(outline));
            parts.back().name = name + " stroke";
        }
    }
    note(ImportOutcome::Flattened, "svg_text_skew_baked", element,
         "The skewed text became the outlines of its letters, paths with the skew built in");
    for (document::Entity& part : parts) place_leaf(part, split.transform, style, element);
    text_parts_as_one(parts, name, style, element, place);
    return true;
}

void Converter::stroke_above_fill(document::Entity entity, const ComputedStyle& style, pugi::xml_node element,
                                  const Place& place) {
    document::Entity outline = entity;
    entity.text()->style.stroke.reset();
    outline.text()->style.fill = document::transparent_black;
    outline.name += " stroke";
    const std::string name = entity.name;
    document::Entity parts[] = {std::move(entity), std::move(outline)};
    text_parts_as_one(parts, name, style, element, place);
}

void Converter::text_parts_as_one(std::span<document::Entity> parts, const std::string& name,
                                  const ComputedStyle& style, pugi::xml_node element, const Place& place) {
    // Where the parts overlap, a faded or blended text shows the upper one alone.
    const bool composed =
        parts.size() > 1 && (style.opacity < 1 || parts.front().blend_mode != document::BlendMode::Normal);
    if (!composed || !take_node()) {
        for (document::Entity& part : parts) add_entity(std::move(part), place);
        return;
    }
    const document::BlendMode blend = parts.front().blend_mode;
    document::Group group;
    group.name = name;
    group.transform.opacity = static_cast<float>(style.opacity);
    const document::GroupID id = ids_.next<document::GroupID>();
    project_.groups.insert(id, std::move(group));
    place.out->push_back(id);
    std::vector<document::HierarchyNode> layers;
    Place inner = place;
    inner.out = &layers;
    inner.depth = place.depth + 1;
    for (document::Entity& part : parts) {
        part.transform.opacity = 1;
        part.blend_mode = document::BlendMode::Normal;
        add_entity(std::move(part), inner);
    }
    project_.groups.at(id).children = std::move(layers);
    if (can_picture()) {
        picture_of_group(id, place, {}, blend, element, "opacity over its outline and fill");
        return;
    }
    note(ImportOutcome::Approximated, "svg_group_opacity", element,
         "The text's opacity applies to its fill and its outline each, so where they overlap they show through "
         "each other");
    for (const document::HierarchyNode& layer : project_.groups.at(id).children)
        if (document::Entity* found = project_.entities.find(*layer.entity())) found->blend_mode = blend;
}

std::optional<Rect> Converter::text_box(pugi::xml_node element, const LengthContext& lengths) {
    const ComputedStyle style = style_in_place(element, lengths);
    if (!(style.font_size > 0)) return std::nullopt;
    std::string content;
    bool after_space = true;
    for (pugi::xml_node node = element.first_child(); node;
         node = next_inside(node, element, node.type() == pugi::node_element)) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            append_collapsed(content, node.value(), style.preserve_space, after_space);
    }
    content = std::string(utf8::trim(content));
    if (content.empty()) return std::nullopt;
    const auto first = [&](const char* name) {
        const auto list = number_list(element.attribute(name).value());
        return list && !list->empty() ? list->front() : 0.0;
    };
    const document::TextStyle text_style = line_style(style, element);
    const auto layout = text_layout::layout_text(layout_context(), content, text_layout::layout_request(text_style));
    if (!layout || layout->lines.empty()) return std::nullopt;
    const text_layout::TextLine& line = layout->lines.front();
    const double width = layout->width;
    const double x = first("x") - (style.text_anchor == TextAnchor::Middle ? width / 2
                                   : style.text_anchor == TextAnchor::End  ? width
                                                                           : 0);
    const double y = first("y");
    if (const auto ink = text_layout::GlyphInk().of(layout->clusters)) return ink->translated({x, y - line.baseline});
    return Rect{x, y - line.ascent, x + width, y + line.descent};
}

document::TextStyle Converter::line_style(const ComputedStyle& style, pugi::xml_node element) {
    document::TextStyle text_style;
    text_style.font_family = font_family_for(style, element);
    text_style.font_weight = style.font_weight;
    text_style.font_style = style.font_style;
    text_style.font_size = static_cast<float>(style.font_size);
    text_style.letter_spacing = static_cast<float>(style.letter_spacing);
    return text_style;
}

std::string Converter::font_family_for(const ComputedStyle& style, pugi::xml_node element) {
    const auto installed = [&](std::string_view family) {
        return std::ranges::any_of(options_.font_families,
                                   [&](const std::string& known) { return equals_ignoring_case(known, family); }) ||
               equals_ignoring_case(family, built_in_family);
    };
    const auto generic_choice = [&](std::string_view family) -> std::optional<std::string> {
        for (const GenericFamily& generic : generic_families) {
            if (!equals_ignoring_case(family, generic.generic)) continue;
            for (std::string_view candidate : generic.candidates)
                if (installed(candidate)) return std::string(candidate);
            return std::string(built_in_family);
        }
        return std::nullopt;
    };
    const auto successor_of = [&](std::string_view family) -> std::optional<std::string> {
        for (const Successor& known : successors)
            if (equals_ignoring_case(family, known.family) && installed(known.successor))
                return std::string(known.successor);
        return std::nullopt;
    };
    std::optional<std::string> chosen;
    for (const std::string& family : style.font_families) {
        if (auto generic = generic_choice(family)) {
            chosen = std::move(generic);
            break;
        }
        if (installed(family)) {
            chosen = family;
            break;
        }
        if (auto successor = successor_of(family)) {
            chosen = std::move(successor);
            break;
        }
    }
    if (style.font_families.empty()) return std::string(built_in_family);
    const std::string& wanted = style.font_families.front();
    if (!chosen || (!generic_choice(wanted) && !installed(wanted))) {
        const std::string used = chosen.value_or(std::string(built_in_family));
        note(ImportOutcome::MissingFont, "svg_font_missing", element,
             fmt::format("The font \"{}\" is not installed; the text is set in {} instead", wanted, used));
        return used;
    }
    return *chosen;
}

text_layout::TextLayoutContext& Converter::layout_context() {
    if (options_.text) return *options_.text;
    if (!own_text_)
        own_text_ = std::make_unique<text_layout::TextLayoutContext>(text_layout::new_text_layout_context());
    return *own_text_;
}

} // namespace corvane::import_svg
