#include "corvane_import_svg/converter.hpp"

#include "corvane_base/utf8.hpp"
#include "corvane_text_layout/text_layout_context.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ranges>

namespace corvane::import_svg {
namespace {

using document::ImportOutcome;

/// Elements that draw nothing where they stand; what they hold is reached through references.
constexpr std::array<std::string_view, 20> unrendered_elements{
    "defs",      "symbol", "clipPath",      "mask",   "linearGradient", "radialGradient", "pattern",
    "marker",    "filter", "style",         "title",  "desc",           "metadata",       "font",
    "font-face", "glyph",  "missing-glyph", "cursor", "view",           "solidcolor",
};
constexpr std::array<std::string_view, 14> drawing_elements{
    "svg",  "g",       "a",     "switch", "use",  "rect",    "circle",
    "line", "ellipse", "image", "path",   "text", "polygon", "polyline",
};
constexpr std::array<std::string_view, 6> animation_elements{
    "animate", "animateTransform", "animateMotion", "animateColor", "set", "discard"};

bool is_one_of(std::string_view name, std::span<const std::string_view> names) {
    return std::ranges::find(names, name) != names.end();
}

/// What an element's conditions say of showing it. No extension is supported; the reader's language is taken as
/// English, since the drawing does not say who reads it.
enum class Condition : std::uint8_t { Shown, NoExtension, OtherLanguage };

Condition condition_of(pugi::xml_node element) {
    if (const char* extensions = element.attribute("requiredExtensions").value(); *extensions)
        return Condition::NoExtension;
    const pugi::xml_attribute languages = element.attribute("systemLanguage");
    if (!languages) return Condition::Shown;
    std::string_view list = languages.value();
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view language = trim_space(list.substr(0, comma));
        // Language tags are the same in any case.
        if (equals_ignoring_case(language.substr(0, 2), "en") && (language.size() == 2 || language[2] == '-'))
            return Condition::Shown;
        if (comma == std::string_view::npos) break;
        list = list.substr(comma + 1);
    }
    return Condition::OtherLanguage;
}

struct ViewportSize {
    double width = 0;
    double height = 0;
};

/// The `width` and `height` of an element that sets up a viewport, each the current viewport's where it is absent.
ViewportSize viewport_size(pugi::xml_node element, const LengthContext& lengths) {
    const auto given = [&](const char* name) {
        const pugi::xml_attribute attribute = element.attribute(name);
        return trim_space(attribute.value()) == "auto" ? pugi::xml_attribute() : attribute;
    };
    const auto width = given("width");
    const auto height = given("height");
    return {
        .width =
            width ? parse_length(width.value(), lengths, LengthAxis::Horizontal).value_or(0) : lengths.viewport_width,
        .height =
            height ? parse_length(height.value(), lengths, LengthAxis::Vertical).value_or(0) : lengths.viewport_height,
    };
}

/// A style sheet applies when it says it is CSS, or says nothing of its type.
bool is_css(pugi::xml_node style) {
    const std::string_view type = style.attribute("type").value();
    const std::string_view media_type = trim_space(type.substr(0, type.find(';')));
    return media_type.empty() || equals_ignoring_case(media_type, "text/css");
}

/// Whether the root gives its own width and height, rather than taking the size of the window it is shown in.
bool has_own_size(pugi::xml_node root) {
    for (const char* name : {"width", "height"}) {
        const std::string_view value = trim_space(root.attribute(name).value());
        if (value.empty() || value == "auto" || value.ends_with('%')) return false;
    }
    return true;
}

} // namespace

Converter::Converter(pugi::xml_node root, const SvgImportOptions& options, IdSource& ids, document::Project& project,
                     document::ImportReport& report, std::string_view text)
    : root_(root), text_(text), options_(options), ids_(ids), project_(project), report_(report) {
    // The first element with an id keeps it, as browsers do. Style sheets count wherever they stand.
    for (pugi::xml_node node = root; node; node = next_inside(node, root)) {
        if (node.type() == pugi::node_element) {
            if (const char* id = node.attribute("id").value(); *id)
                if (!ids_by_name_.try_emplace(id, node).second) repeated_ids_.insert(id);
            if (element_name(node) == "style" && is_svg_element(node)) {
                if (!is_css(node)) {
                    note(ImportOutcome::Skipped, "svg_style_sheet_skipped", node,
                         fmt::format("The style sheet of type \"{}\" is not CSS and was not applied",
                                     trim_space(node.attribute("type").value())));
                    continue;
                }
                if (!is_for_screen(node.attribute("media").value())) {
                    note(ImportOutcome::Skipped, "svg_style_sheet_skipped", node,
                         fmt::format("The style sheet for the media \"{}\" was not applied; the drawing is shown "
                                     "as on a screen",
                                     trim_space(node.attribute("media").value())));
                    continue;
                }
                for (const pugi::xml_node part : node.children())
                    if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) sheet_.add(part.value());
            }
        }
    }
}

std::optional<ViewportContent> viewport_content(pugi::xml_node element, double width, double height,
                                                const LengthContext& lengths) {
    ViewportContent content{{}, lengths};
    content.lengths.viewport_width = width;
    content.lengths.viewport_height = height;
    if (const auto box = number_list(element.attribute("viewBox").value()); box && box->size() == 4) {
        const auto& v = *box;
        if (!(v[2] > 0 && v[3] > 0)) return std::nullopt;
        content.map = viewbox_transform({v[0], v[1], v[0] + v[2], v[1] + v[3]}, width, height,
                                        element.attribute("preserveAspectRatio").value());
        content.lengths.viewport_width = v[2];
        content.lengths.viewport_height = v[3];
    }
    return content;
}

Converter::~Converter() = default;

double Converter::root_font_size() const {
    std::vector<StyleProblem> noted_when_converted;
    return compute_style(root_, ComputedStyle{}, sheet_, LengthContext{}, noted_when_converted).font_size;
}

void Converter::clip_to_viewport(OpenedGroup& opened, std::string_view overflow, const Rect& frame) {
    if (overflow == "visible" || overflow == "auto") return;
    const BezierPath outline = BezierPath::rectangle(frame);
    opened.group->clip = document::WireGroupClip{to_path_geometry(outline.transformed(opened.inner.pending)), {}};
}

Result<void> Converter::convert(const Affine& root_transform, const LengthContext& given_viewport) {
    viewport_ = given_viewport;
    for (const std::string& unsupported : sheet_.unsupported)
        note(ImportOutcome::Skipped, "svg_css_rule_skipped", {},
             fmt::format("The style rule \"{}\" uses CSS this importer does not apply", unsupported));
    note_repeated_ids();
    const ComputedStyle root_style = styled(root_, ComputedStyle{}, viewport_);
    // A drawing whose root is not displayed draws nothing.
    if (!root_style.displayed) return {};
    check_attributes(root_, viewport_);
    if (const std::string_view transform = trim_space(root_.attribute("transform").value());
        !transform.empty() || (root_style.css_transform && trim_space(*root_style.css_transform) != "none"))
        note(ImportOutcome::Skipped, "svg_root_transform_skipped", root_,
             fmt::format("The drawing's own transform \"{}\", which programs place differently in the window "
                         "showing it, was left out",
                         root_style.css_transform ? *root_style.css_transform : std::string(transform)));
    // Programs differ on whether the root's own conditions hide the whole drawing; it is drawn.
    if (const Condition condition = condition_of(root_); condition != Condition::Shown)
        note(ImportOutcome::Approximated, "svg_root_condition", root_,
             condition == Condition::OtherLanguage
                 ? fmt::format("The drawing as a whole is for readers of \"{}\"; it was drawn all the same",
                               trim_space(root_.attribute("systemLanguage").value()))
                 : fmt::format("The drawing as a whole asks for extensions (\"{}\") that this importer lacks; it "
                               "was drawn all the same",
                               trim_space(root_.attribute("requiredExtensions").value())));
    for (const char* side : {"width", "height"})
        if (const std::string_view value = trim_space(root_.attribute(side).value()); value.ends_with('%'))
            note(ImportOutcome::Approximated, "svg_root_size_unsettled", root_,
                 fmt::format("The drawing's {} \"{}\" is a share of the window showing it; the frame takes it as a "
                             "share of the drawing's own view box",
                             side, value));
    viewport_.root_font_size = root_style.font_size;
    if ((!root_style.clip_path.empty() || !root_style.mask.empty()) && !has_own_size(root_))
        note(ImportOutcome::Approximated, "svg_root_cut_unsized", root_,
             fmt::format("The drawing gives no size of its own, so the window showing it sizes its root, and programs "
                         "differ on where the root's {} then falls; it was laid over the drawing's own coordinates",
                         root_style.clip_path.empty() ? "mask" : "clip path"));
    const LengthContext& viewport = viewport_;
    Place place{.pending = root_transform, .out = &project_.hierarchy, .depth = 1, .lengths = viewport};
    place.lengths.font_size = root_style.font_size;
    if (root_style.opacity < 1 || !root_style.clip_path.empty() || !root_style.mask.empty()) {
        group(root_, root_style, root_transform, {.pending = {}, .out = &project_.hierarchy, .lengths = viewport},
              false);
    } else {
        children(root_, root_style, place);
    }
    if (!failure_) blend_with_backdrops();
    if (failure_) return corvane::fail(*failure_);
    return {};
}

void Converter::children(pugi::xml_node element, const ComputedStyle& style, const Place& place) {
    for (const pugi::xml_node child : element.children()) {
        if (failure_) return;
        if (child.type() == pugi::node_element) this->element(child, style, place);
    }
}

void Converter::element(pugi::xml_node element, const ComputedStyle& parent, const Place& place) {
    if (failure_ || !svg_or_noted(element)) return;
    if (place.depth > max_svg_depth)
        return fail(fmt::format("the drawing nests elements more than {} levels deep", max_svg_depth));
    const std::string_view name = element_name(element);
    if (is_one_of(name, unrendered_elements)) return;
    if (is_one_of(name, animation_elements))
        return note(
            ImportOutcome::Skipped, "svg_animation_skipped", element.parent(),
            fmt::format("The SVG animation element <{}> was left out; the drawing shows its first state", name));
    if (name == "script")
        return note(ImportOutcome::Skipped, "svg_script_skipped", element, "A script was left out; it never runs");
    if (name == "foreignObject")
        return note(ImportOutcome::Skipped, "svg_foreign_object_skipped", element,
                    "Content in another language (a foreign object) was left out");
    if (!passes_conditions(element)) return;

    entries_at_element_ = report_.entries.size();
    leaf_blend_.reset();
    ComputedStyle style = styled(element, parent, place.lengths);
    if (!style.displayed) return;
    if (coverage_depth_ > 0) {
        // A clip path covers what its shapes' outlines enclose, whatever they would paint.
        style.fill = {SvgPaint::Kind::Color, document::opaque_white};
        style.fill_opacity = 1;
        style.fill_even_odd = style.clip_even_odd;
        style.stroke = {};
        style.opacity = 1;
        style.mask.clear();
        style.filter.clear();
        style.blend_mode = document::BlendMode::Normal;
        style.has_markers = false;
    }
    const auto given = element_transform(element, style);
    const Affine own = given.value_or(Affine{});
    if (!given)
        note(ImportOutcome::Approximated, "svg_transform_invalid", element,
             style.css_transform
                 ? fmt::format("The style's transform \"{}\" could not be read and was left out", *style.css_transform)
                 : fmt::format("The transform \"{}\" could not be read and was left out",
                               element.attribute("transform").value()));
    const Affine full = place.pending * own;
    if (!full.is_finite()) return;
    // Lengths in ems and ch are measured by the element's own font.
    Place at = place;
    at.lengths.font_size = style.font_size;
    if (std::ranges::any_of(element.attributes(),
                            [](const pugi::xml_attribute attribute) { return in_advances(attribute.value()); }))
        at.lengths.zero_advance = advance_of(style, "0", element);
    check_attributes(element, at.lengths);
    if (!style.filter.empty())
        note(ImportOutcome::Skipped, "svg_filter_skipped", element,
             "A filter effect was left out; the element is drawn without it");

    if (name == "svg")
        if (const std::string_view clip = trim_space(element.attribute("clip").value());
            !clip.empty() && clip != "auto")
            note(ImportOutcome::Skipped, "svg_clip_rectangle_skipped", element,
                 "The clip rectangle of the older clip property was left out; the element is drawn whole");
    const bool container = name == "g" || name == "a" || name == "switch" || name == "svg";
    if (!container)
        for (const pugi::xml_node child : element.children())
            if (child.type() == pugi::node_element && is_one_of(element_name(child), animation_elements))
                note(ImportOutcome::Skipped, "svg_animation_skipped", element,
                     fmt::format("The SVG animation element <{}> was left out; the drawing shows its first state",
                                 element_name(child)));
    if (name == "g" || name == "a") return group(element, style, full, at, false);
    if (name == "switch") return group(element, style, full, at, true);
    if (name == "svg") return viewport(element, style, full, at);
    if (name == "use") return use(element, style, full, at);
    if (name == "text") return text(element, style, full, at);
    if (name == "image") return image(element, style, full, at);
    if (name == "rect" || name == "circle" || name == "ellipse" || name == "line" || name == "polyline" ||
        name == "polygon" || name == "path")
        return shape(element, style, full, at);
    if (name == "tspan" || name == "textPath") return; // Only inside text.
    note(ImportOutcome::Skipped, "svg_element_unsupported", element,
         fmt::format("The element <{}> is not part of what this importer reads and was left out", name));
}

std::optional<Converter::OpenedGroup> Converter::open_group(pugi::xml_node element, const ComputedStyle& style,
                                                            const Affine& full, const Place& place,
                                                            std::string_view fallback_name) {
    const document::Transform carried = similarity_part(full);
    const auto to_group = affine_of(carried).inverse();
    if (!to_group || !take_node()) return std::nullopt;
    // What the group's transform cannot carry (stretching, mirroring, skew) its children take on.
    const Affine remainder = *to_group * full;
    document::Group group;
    group.name = name_of(element, fallback_name);
    group.transform = carried;
    group.transform.opacity = static_cast<float>(style.opacity);
    group.visible = true;
    std::vector<PictureCut> cuts;
    if (!attach_clip_and_masks(group, element, style, remainder, place.to_canvas * full, cuts)) return std::nullopt;
    if (!style.blend_mode && !(can_picture() && is_non_separable(style.blend_mode_name)))
        note(ImportOutcome::Approximated, "svg_blend_mode_unsupported", element,
             fmt::format("The blend mode \"{}\" is not available; normal blending is used", style.blend_mode_name));
    const document::GroupID id = ids_.next<document::GroupID>();
    document::Group& stored = project_.groups.insert(id, std::move(group));
    place.out->push_back(id);
    Place inner{.pending = remainder,
                .out = nullptr,
                .depth = place.depth + 1,
                .use_depth = place.use_depth,
                .lengths = place.lengths,
                .to_canvas = place.to_canvas * affine_of(carried)};
    inner.lengths.font_size = style.font_size;
    return OpenedGroup{&stored, id, inner, std::move(cuts)};
}

void Converter::group(pugi::xml_node element, const ComputedStyle& style, const Affine& full, const Place& place,
                      bool only_first_child) {
    const std::size_t entries_before = entries_at_element_;
    auto opened = open_group(element, style, full, place, only_first_child ? "Switch" : "Group");
    if (!opened) return;
    bool clean = report_.entries.size() == entries_before;
    std::vector<document::HierarchyNode> members;
    opened->inner.out = &members;
    for (const pugi::xml_node child : element.children()) {
        if (failure_) return;
        if (child.type() != pugi::node_element) continue;
        if (only_first_child && (!svg_or_noted(child) || !passes_conditions(child))) continue;
        this->element(child, style, opened->inner);
        if (only_first_child) break;
    }
    const document::BlendMode blend = style.blend_mode.value_or(document::BlendMode::Normal);
    const bool blend_later = !style.blend_mode && can_picture() && is_non_separable(style.blend_mode_name);
    // A group that is blended, faded, masked or isolated composes its content on its own first.
    const bool isolated = style.isolated || style.opacity < 1 || blend != document::BlendMode::Normal ||
                          !style.mask.empty() || !style.clip_path.empty();
    const bool kept_inside = isolated && blends_inside(members);
    const bool fade_overlaps = style.opacity < 1 && layers_may_overlap(members);
    const bool single_entity = members.size() == 1 && members.front().entity();
    const bool blend_spread = blend != document::BlendMode::Normal && !single_entity;
    // Pointers into the group map move as groups are added, so the members are set last.
    project_.groups.at(opened->id).children = std::move(members);
    if (can_picture() && (!opened->cuts.empty() || kept_inside || fade_overlaps || blend_spread || blend_later)) {
        const std::string_view why = !opened->cuts.empty() ? "mask or clip"
                                     : kept_inside         ? "blending kept inside it"
                                     : fade_overlaps       ? "opacity over overlapping layers"
                                                           : "blend mode";
        const auto picture = picture_of_group(opened->id, place, opened->cuts, blend, element, why);
        if (picture && blend_later) pending_blends_.push_back({*picture, style.blend_mode_name, element});
        return;
    }
    if (blend != document::BlendMode::Normal) {
        const auto& children = project_.groups.at(opened->id).children;
        for (const document::HierarchyNode& member : children)
            if (const auto entity = member.entity())
                if (document::Entity* found = project_.entities.find(*entity)) found->blend_mode = blend;
        if (!single_entity) {
            clean = false;
            note(ImportOutcome::Approximated, "svg_group_blend_mode", element,
                 fmt::format("The group's blend mode \"{}\" was given to each of its layers", style.blend_mode_name));
        }
    }
    if (fade_overlaps) {
        clean = false;
        note(ImportOutcome::Approximated, "svg_group_opacity", element,
             "The group's opacity applies to each of its layers, so where they overlap they show through each other");
    }
    if (kept_inside) {
        clean = false;
        note(ImportOutcome::Approximated, "svg_group_isolation", element,
             "The layers inside this group blend with what lies behind the group, not only with each other");
    }
    if (clean) native();
}

void Converter::viewport(pugi::xml_node element, const ComputedStyle& style, const Affine& full, const Place& place) {
    const LengthContext& lengths = place.lengths;
    const double x = parse_length(element.attribute("x").value(), lengths, LengthAxis::Horizontal).value_or(0);
    const double y = parse_length(element.attribute("y").value(), lengths, LengthAxis::Vertical).value_or(0);
    ViewportSize size = viewport_size(element, lengths);
    // A use's width and height stand in for those of the drawing it shows.
    if (const auto sized = std::exchange(sized_by_use_, std::nullopt); sized && sized->first == element) {
        const ViewportSize given = viewport_size(sized->second, lengths);
        for (const auto& [name, side, use_side] : {std::tuple{"width", &ViewportSize::width, given.width},
                                                   std::tuple{"height", &ViewportSize::height, given.height}})
            if (const std::string_view value = trim_space(sized->second.attribute(name).value());
                !value.empty() && value != "auto")
                size.*side = use_side;
    }
    const auto [width, height] = size;
    // SVG of old holds a negative side an error, and newer readers take it as no side given: nothing is drawn.
    for (const auto& [name, side] : {std::pair{"width", width}, std::pair{"height", height}})
        if (side < 0) {
            note(ImportOutcome::Skipped, "svg_viewport_negative_size", element,
                 fmt::format("The viewport's {} \"{}\" is negative, which programs read as an error or as no {} "
                             "given; what it holds was left out",
                             name, trim_space(element.attribute(name).value()), name));
            return;
        }
    if (!(width > 0 && height > 0)) return;
    const auto content = viewport_content(element, width, height, lengths);
    if (!content) return;
    const Affine inner_map = Affine::translate({x, y}) * content->map;
    const LengthContext& inner_lengths = content->lengths;
    auto opened = open_group(element, style, full, place, "Viewport");
    if (!opened) return;
    clip_to_viewport(*opened, style.overflow, Rect{x, y, x + width, y + height});
    std::vector<document::HierarchyNode> members;
    opened->inner.out = &members;
    opened->inner.pending = opened->inner.pending * inner_map;
    opened->inner.lengths = inner_lengths;
    opened->inner.lengths.font_size = style.font_size;
    children(element, style, opened->inner);
    project_.groups.at(opened->id).children = std::move(members);
    native();
}

void Converter::use(pugi::xml_node element, const ComputedStyle& style, const Affine& full, const Place& place) {
    const std::string_view href = href_of(element);
    if (is_outside_reference(href) || href.empty()) {
        if (!href.empty())
            note(ImportOutcome::MissingAsset, "svg_use_outside_file", element,
                 fmt::format("The reference \"{}\" points outside the file, which is never read", href));
        return;
    }
    const auto id = local_reference(href);
    const pugi::xml_node target = id ? find_id(*id) : pugi::xml_node();
    if (!target)
        return note(ImportOutcome::Skipped, "svg_reference_missing", element,
                    fmt::format("The element \"{}\" that this use refers to does not exist", href));
    for (pugi::xml_node up = element; up; up = up.parent())
        if (up == target)
            return note(ImportOutcome::Skipped, "svg_use_cycle", element,
                        "This use refers to an element that contains it, which would never end");
    if (std::ranges::find(use_stack_, target) != use_stack_.end())
        return note(ImportOutcome::Skipped, "svg_use_cycle", element,
                    "This use refers back to itself through other uses, which would never end");
    if (place.use_depth >= max_use_depth)
        return fail(fmt::format("the drawing's use references nest more than {} levels deep", max_use_depth));

    const LengthContext& lengths = place.lengths;
    const double x = parse_length(element.attribute("x").value(), lengths, LengthAxis::Horizontal).value_or(0);
    const double y = parse_length(element.attribute("y").value(), lengths, LengthAxis::Vertical).value_or(0);
    const Affine placed = full * Affine::translate({x, y});
    note(ImportOutcome::Flattened, "svg_use_expanded", element,
         fmt::format("The reused element \"{}\" became an independent copy", *id));

    use_stack_.push_back(target);
    // The copy's context paints are the use's own.
    std::optional<Rect> copied = user_bounds(target, lengths, 0);
    if (copied) copied = own_transform(target, lengths).map_bounds(*copied);
    const auto outer_context = std::exchange(context_, ContextPaints{style.fill, style.stroke, element,
                                                                     unit_box_map(copied, place.to_canvas * placed),
                                                                     place.to_canvas * placed, copied});
    Place inner = place;
    inner.use_depth = place.use_depth + 1;
    if (element_name(target) == "symbol") {
        // The use's size, else the symbol's own, else the whole viewport.
        const ViewportSize own = viewport_size(target, lengths);
        ViewportSize given = viewport_size(element, lengths);
        for (const auto& [name, side, own_side] : {std::tuple{"width", &ViewportSize::width, own.width},
                                                   std::tuple{"height", &ViewportSize::height, own.height}})
            if (const std::string_view value = trim_space(element.attribute(name).value());
                value.empty() || value == "auto")
                given.*side = own_side;
        const auto [width, height] = given;
        auto opened = open_group(element, style, placed, place, "Symbol");
        if (opened && width > 0 && height > 0) {
            const ComputedStyle symbol_style = styled(target, style, lengths);
            check_attributes(target, lengths);
            Affine map;
            LengthContext inner_lengths = lengths;
            if (const auto box = number_list(target.attribute("viewBox").value()); box && box->size() == 4) {
                const auto& v = *box;
                if (v[2] > 0 && v[3] > 0) {
                    map = viewbox_transform({v[0], v[1], v[0] + v[2], v[1] + v[3]}, width, height,
                                            target.attribute("preserveAspectRatio").value());
                    inner_lengths.viewport_width = v[2];
                    inner_lengths.viewport_height = v[3];
                }
                clip_to_viewport(*opened, symbol_style.overflow, Rect{0, 0, width, height});
            }
            std::vector<document::HierarchyNode> members;
            opened->inner.out = &members;
            opened->inner.pending = opened->inner.pending * map;
            opened->inner.lengths = inner_lengths;
            opened->inner.use_depth = inner.use_depth;
            children(target, symbol_style, opened->inner);
            project_.groups.at(opened->id).children = std::move(members);
        }
    } else {
        auto opened = open_group(element, style, placed, place, "Use");
        if (opened) {
            std::vector<document::HierarchyNode> members;
            opened->inner.out = &members;
            opened->inner.use_depth = inner.use_depth;
            if (element_name(target) == "svg") sized_by_use_ = std::pair{target, element};
            this->element(target, style, opened->inner);
            sized_by_use_.reset();
            project_.groups.at(opened->id).children = std::move(members);
        }
    }
    use_stack_.pop_back();
    context_ = outer_context;
}

std::optional<Place> Converter::wrap_if_clipped(pugi::xml_node element, const ComputedStyle& style, const Affine& full,
                                                const Place& place, std::vector<document::HierarchyNode>& members,
                                                std::optional<document::GroupID>& wrapper,
                                                const std::optional<Rect>& clip_rectangle) {
    if (style.clip_path.empty() && style.mask.empty() && !clip_rectangle) return place;
    if (!take_node()) return std::nullopt;
    document::Group group;
    group.name = name_of(element, "Clipped");
    std::vector<PictureCut> cuts;
    if (!attach_clip_and_masks(group, element, style, full, place.to_canvas * full, cuts)) return std::nullopt;
    if (clip_rectangle) {
        if (clip_rectangle->is_empty()) return std::nullopt;
        // A clip beside the clip path's: every mask of a group applies.
        auto mask = document::new_group_mask(ids_.next<document::MaskID>(), document::MaskMode::Vector,
                                             to_path_geometry(BezierPath::rectangle(*clip_rectangle).transformed(full)),
                                             {}, 1.0f);
        if (!mask) return std::nullopt;
        group.masks.push_back(std::move(*mask));
    }
    wrapper = ids_.next<document::GroupID>();
    project_.groups.insert(*wrapper, std::move(group));
    if (!cuts.empty()) pending_cuts_.emplace_back(*wrapper, std::move(cuts));
    place.out->push_back(*wrapper);
    Place inner = place;
    inner.out = &members;
    inner.depth = place.depth + 1;
    return inner;
}

void Converter::close_wrapper(const std::optional<document::GroupID>& wrapper,
                              std::vector<document::HierarchyNode>& members, const Place& place,
                              pugi::xml_node element) {
    if (!wrapper) return;
    project_.groups.at(*wrapper).children = std::move(members);
    const auto cut = std::ranges::find(pending_cuts_, *wrapper, &decltype(pending_cuts_)::value_type::first);
    if (cut == pending_cuts_.end()) return;
    const std::vector<PictureCut> cuts = std::move(cut->second);
    pending_cuts_.erase(cut);
    // The layer's own blending applies to what the mask leaves of it.
    document::BlendMode blend = document::BlendMode::Normal;
    for (const document::HierarchyNode& member : project_.groups.at(*wrapper).children)
        if (const auto entity = member.entity())
            if (document::Entity* found = project_.entities.find(*entity))
                blend = std::exchange(found->blend_mode, document::BlendMode::Normal);
    const std::vector<document::HierarchyNode> inside = project_.groups.at(*wrapper).children;
    const auto picture = picture_of_group(*wrapper, place, cuts, blend, element, "mask or clip");
    // A mode the document lacks blends the picture, which holds the layer now.
    for (PendingBlend& pending : pending_blends_)
        if (picture && std::ranges::find(inside, pending.node) != inside.end()) pending.node = *picture;
}

bool Converter::take_node() {
    if (failure_) return false;
    if (++nodes_ > max_svg_nodes) {
        fail(fmt::format("the drawing expands into more than {} layers and groups", max_svg_nodes));
        return false;
    }
    return true;
}

document::EntityID Converter::add_entity(document::Entity entity, const Place& place) {
    const document::EntityID id = ids_.next<document::EntityID>();
    project_.entities.insert(id, std::move(entity));
    place.out->push_back(id);
    if (leaf_blend_) {
        leaf_blend_->node = id;
        pending_blends_.push_back(std::move(*leaf_blend_));
        leaf_blend_.reset();
    }
    return id;
}

void Converter::place_leaf(document::Entity& entity, const document::Transform& transform, const ComputedStyle& style,
                           pugi::xml_node element) {
    entity.transform = transform;
    entity.transform.opacity = static_cast<float>(style.opacity);
    entity.visible = style.visible;
    if (style.blend_mode)
        entity.blend_mode = *style.blend_mode;
    else if (can_picture() && is_non_separable(style.blend_mode_name))
        leaf_blend_ = PendingBlend{{}, style.blend_mode_name, element};
    else
        note(document::ImportOutcome::Approximated, "svg_blend_mode_unsupported", element,
             fmt::format("The blend mode \"{}\" is not available; normal blending is used", style.blend_mode_name));
}

pugi::xml_node Converter::find_id(std::string_view id) const {
    const auto found = ids_by_name_.find(id);
    return found == ids_by_name_.end() ? pugi::xml_node() : found->second;
}

ComputedStyle Converter::styled(pugi::xml_node element, const ComputedStyle& parent, const LengthContext& lengths) {
    std::vector<StyleProblem> problems;
    ComputedStyle style = compute_style(element, parent, sheet_, lengths, problems);
    for (const StyleProblem& problem : problems) note_style_problem(problem, element);
    resolve_context(style, element);
    return style;
}

std::optional<Affine> Converter::unit_box_map(const std::optional<Rect>& bounds, const Affine& user_to_canvas) {
    if (!bounds || !(bounds->width() > 0 && bounds->height() > 0)) return std::nullopt;
    return user_to_canvas * Affine::translate(bounds->origin()) * Affine::scale(bounds->width(), bounds->height());
}

void Converter::resolve_context(ComputedStyle& style, pugi::xml_node element) {
    for (SvgPaint* paint : {&style.fill, &style.stroke}) {
        if (paint->context == SvgPaint::Context::None) continue;
        const bool fill = paint->context == SvgPaint::Context::Fill;
        *paint = context_ ? (fill ? context_->fill : context_->stroke) : SvgPaint{};
        paint->from_context = context_.has_value();
        // The context's colour is settled by the context's own `color`.
        paint->current_color = false;
        if (paint->kind != SvgPaint::Kind::Reference || paint->outside) continue;
        const pugi::xml_node found = find_id(paint->reference);
        if (found && element_name(found) == "pattern") {
            // A pattern's tiles lie in the context's space and box.
            paint->context_space = context_->user_to_canvas;
            paint->context_bounds = context_->bounds;
            continue;
        }
        if (!found || std::string_view(found.attribute("gradientUnits").value()) == "userSpaceOnUse") continue;
        // A gradient in box units is laid over the context's box.
        paint->context_box = context_->unit_to_canvas;
        if (!paint->context_box)
            note(ImportOutcome::Approximated, "svg_context_paint_box", element,
                 fmt::format("The {} of the context, which has no box, is laid over this element's own box",
                             fill ? "fill" : "stroke"));
    }
}

ComputedStyle Converter::style_in_place(pugi::xml_node element, const LengthContext& lengths) {
    if (const auto found = in_place_styles_.find(element.internal_object()); found != in_place_styles_.end())
        return found->second;
    std::vector<pugi::xml_node> chain;
    for (pugi::xml_node node = element; node && node.type() == pugi::node_element; node = node.parent()) {
        chain.push_back(node);
        if (chain.size() > max_svg_depth) break;
    }
    ComputedStyle style;
    for (const pugi::xml_node node : chain | std::views::reverse) {
        if (const auto found = in_place_styles_.find(node.internal_object()); found != in_place_styles_.end()) {
            style = found->second;
            continue;
        }
        std::vector<StyleProblem> ignored;
        style = compute_style(node, style, sheet_, lengths, ignored);
        in_place_styles_.emplace(node.internal_object(), style);
    }
    return style;
}

ComputedStyle Converter::noted_style_in_place(pugi::xml_node element, const LengthContext& lengths,
                                              pugi::xml_node where) {
    std::vector<StyleProblem> problems;
    compute_style(element, style_in_place(element.parent(), lengths), sheet_, lengths, problems);
    for (const StyleProblem& problem : problems) note_style_problem(problem, where);
    return style_in_place(element, lengths);
}

Affine Converter::own_transform(pugi::xml_node element, const LengthContext& lengths) {
    return element_transform(element, style_in_place(element, lengths)).value_or(Affine{});
}

std::string Converter::name_of(pugi::xml_node element, std::string_view fallback) const {
    for (const char* attribute : {"id", "inkscape:label"})
        if (const std::string_view name = element.attribute(attribute).value(); !utf8::is_blank(name))
            return std::string(utf8::trim(name));
    return std::string(fallback);
}

void Converter::note(document::ImportOutcome outcome, std::string_view code, pugi::xml_node element,
                     std::string message) {
    if (held_notes_) {
        held_notes_->push_back({outcome, std::string(code), element, std::move(message)});
        return;
    }
    // An element without an id is found by its line.
    std::optional<std::string> source;
    if (element) {
        if (const char* id = element.attribute("id").value(); *id)
            source = id;
        else if (const auto line = line_of(element))
            message += fmt::format(" (the <{}> on line {})",
                                   is_svg_element(element) ? element_name(element) : element.name(), *line);
    }
    // A copy made by `use` has the same problems as its original: one entry says it. Other problems of one element
    // each have theirs.
    if (!noted_.emplace(std::string(code), fmt::format("{}\n{}", source.value_or(""), message)).second) return;
    report_.note(outcome, code, std::move(source), std::move(message));
}

void Converter::note_style_problem(const StyleProblem& problem, pugi::xml_node element) {
    switch (problem.kind) {
    case StyleProblem::Kind::Unreadable:
        return note(
            ImportOutcome::Skipped, "svg_property_invalid", element,
            fmt::format("The value \"{}\" of {} could not be read and was left out", problem.value, problem.property));
    case StyleProblem::Kind::Unsettled:
        return note(ImportOutcome::Approximated, "svg_color_syntax_unsettled", element,
                    fmt::format("The colour \"{}\" of {} sets its channels apart by spaces, a form SVG does not "
                                "define and programs read differently; it was read as newer CSS reads it",
                                problem.value, problem.property));
    case StyleProblem::Kind::SpacedReference:
        return note(ImportOutcome::Approximated, "svg_reference_spaced", element,
                    fmt::format("The reference \"{}\" of {} has spaces inside its url(), which programs read "
                                "differently; it was read without them",
                                problem.value, problem.property));
    case StyleProblem::Kind::GuessedUnit:
        return note(ImportOutcome::Approximated, "svg_length_unit_approximated", element,
                    fmt::format("The length \"{}\" of {} is measured with {}", problem.value, problem.property,
                                problem.reading));
    case StyleProblem::Kind::Unapplied:
        return note(ImportOutcome::Skipped, "svg_property_skipped", element,
                    fmt::format("The {} \"{}\" is not applied; the element is drawn as if it were not given",
                                problem.property, problem.value));
    }
}

void Converter::note_repeated_ids() {
    if (repeated_ids_.empty()) return;
    // Only an id something refers to matters: by "#id", in a reference or a url().
    std::set<std::string_view> referred;
    for (pugi::xml_node node = root_; node; node = next_inside(node, root_))
        for (const pugi::xml_attribute attribute : node.attributes())
            for (std::string_view value = attribute.value(); !value.empty();) {
                const std::size_t hash = value.find('#');
                if (hash == std::string_view::npos) break;
                value.remove_prefix(hash + 1);
                const std::string_view id = value.substr(0, value.find_first_of(")\"' ,;"));
                if (repeated_ids_.contains(id)) referred.insert(id);
            }
    for (const std::string_view id : referred)
        note(ImportOutcome::Approximated, "svg_id_repeated", find_id(id),
             fmt::format("The id \"{}\" is given to more than one element, which programs resolve differently; what "
                         "refers to it takes the first",
                         id));
}

bool Converter::svg_or_noted(pugi::xml_node element) {
    const auto space = foreign_namespace(element);
    if (!space) return true;
    // Other vocabularies' elements, an editor's settings say, draw nothing anywhere. One that would draw were it
    // SVG's was meant to be seen.
    std::string_view local = element.name();
    local.remove_prefix(local.find(':') == std::string_view::npos ? 0 : local.find(':') + 1);
    const bool meant_to_draw =
        is_one_of(local, drawing_elements) ||
        std::ranges::any_of(element.children(), [](pugi::xml_node child) { return is_svg_element(child); });
    const std::string_view name = element.name();
    const bool prefixed = local.size() < name.size();
    // One entry for each namespace, and for each prefix bound to none; a space sets those apart from namespaces.
    const std::string kind = !space->empty() ? std::string(*space)
                             : prefixed      ? " " + std::string(name.substr(0, name.size() - local.size()))
                                             : std::string(" ");
    if (!meant_to_draw || !foreign_namespaces_.emplace(kind).second) return false;
    // What is not SVG is left out whether or not a clip or mask around it becomes a picture.
    std::vector<HeldNote>* const held = std::exchange(held_notes_, nullptr);
    note(ImportOutcome::Skipped, "svg_foreign_element_skipped", element,
         !space->empty() ? fmt::format("Elements of the namespace \"{}\", such as <{}>, are not SVG and were left out "
                                       "with what they hold",
                                       *space, element.name())
         : prefixed      ? fmt::format("The element <{}> has a prefix that no namespace is bound to; it is not SVG and "
                                            "was left out with what it holds",
                                       element.name())
                         : fmt::format("The element <{}> is in no namespace, so it is not SVG, and was left out with "
                                            "what it holds",
                                       element.name()));
    held_notes_ = held;
    return false;
}

bool Converter::passes_conditions(pugi::xml_node element) {
    const Condition condition = condition_of(element);
    // Which language the drawing is shown in is a choice that no picture of a clip or mask makes moot.
    std::vector<HeldNote>* const held = std::exchange(held_notes_, nullptr);
    if (condition == Condition::OtherLanguage)
        note(
            ImportOutcome::Skipped, "svg_language_chosen", element,
            fmt::format("The element for readers of \"{}\" was left out; the drawing is shown as to readers of English",
                        trim_space(element.attribute("systemLanguage").value())));
    held_notes_ = held;
    return condition == Condition::Shown;
}

std::optional<std::size_t> Converter::line_of(pugi::xml_node element) {
    const std::ptrdiff_t offset = element.offset_debug();
    if (offset < 0 || static_cast<std::size_t>(offset) > text_.size()) return std::nullopt;
    if (!line_starts_) {
        line_starts_.emplace();
        for (std::size_t at = text_.find('\n'); at != std::string_view::npos; at = text_.find('\n', at + 1))
            line_starts_->push_back(at + 1);
    }
    const auto after = std::ranges::upper_bound(*line_starts_, static_cast<std::size_t>(offset));
    return static_cast<std::size_t>(after - line_starts_->begin()) + 1;
}

void Converter::native() { report_.count_native(); }

void Converter::fail(std::string message) {
    if (!failure_) failure_ = std::move(message);
}

} // namespace corvane::import_svg
