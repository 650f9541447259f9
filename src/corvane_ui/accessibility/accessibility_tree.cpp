#include "corvane_ui/accessibility/accessibility_tree.hpp"

#include "corvane_ui/widgets/bezier_editor.hpp"
#include "corvane_ui/widgets/range_bar.hpp"
#include "corvane_ui/widgets/timeline_ruler.hpp"
#include "corvane_ui/widgets/track.hpp"

#include "corvane_base/utf8.hpp"

#include <cmath>

namespace corvane::ui {
namespace {

/// A node is worth announcing once this many pixels of it show on both axes, or all of it if it is smaller.
constexpr float min_visible_extent = 12;

bool is_visible(const LayoutNode& node) {
    const UiRect visible = node.visible_rect();
    return visible.is_finite() && visible.width() >= std::min(node.rect.width(), min_visible_extent) &&
           visible.height() >= std::min(node.rect.height(), min_visible_extent);
}

/// The icon font's glyphs lie in the private use areas.
bool is_private_use(char32_t character) { return (character >= 0xe000 && character <= 0xf8ff) || character >= 0xf0000; }

/// A window held by the node, which screen readers present as a dialog; a menu is not one.
bool is_dialog(const LayoutNode& node) {
    const auto& scope = node.style.focus_scope;
    return scope && scope->kind != FocusScopeKind::Menu;
}

bool is_menu(const LayoutNode& node) {
    const auto& scope = node.style.focus_scope;
    return scope && scope->kind == FocusScopeKind::Menu;
}

/// Whether a screen reader is told of the node at all. Tree lines, gaps, icons on their own, controls that serve the
/// pointer alone and texts that repeat what their control tells are left out; a dialog always counts, and so does an
/// icon that explains itself in a tooltip, such as a warning.
bool is_exposed(const LayoutNode& node) {
    if (is_dialog(node)) return true;
    if (const Button* button = node.as<Button>()) return !button->pointer_only;
    if (const Label* label = node.as<Label>())
        return !label->decoration &&
               (!readable_text(label->text).empty() || !readable_text(node.tooltip.value_or("")).empty());
    return !node.is<TreeConnector>() && !node.is<Spacer>();
}

/// The decimals that tell a value's steps apart, as a panel prints them: those of the step itself when it has one
/// more than its size needs (0.25), else as many as its size needs (a frame of 1/30 s gives hundredths).
int decimals_of(float step) {
    constexpr int most = 6;
    const int needed = std::clamp(static_cast<int>(std::ceil(-std::log10(step))), 0, most);
    const auto is_whole_at = [&](int decimals) {
        const double scaled = step * std::pow(10.0, decimals);
        return std::abs(scaled - std::round(scaled)) < 1e-3;
    };
    return !is_whole_at(needed) && needed < most && is_whole_at(needed + 1) ? needed + 1 : needed;
}

/// A value rounded to its step's decimals, so that 7.0000005, a sum of steps of 1/30, reads as 7.
float as_shown(float value, float step) {
    if (!std::isfinite(value) || !(step > 0) || !std::isfinite(step)) return value;
    const double scale = std::pow(10.0, decimals_of(step));
    return static_cast<float>(std::round(value * scale) / scale);
}

/// Fills in the role, label and values of one kind of node.
struct Describer {
    AccessibilityNode& node;
    const WidgetState& state;

    void widget(AccessibilityRole role, const auto& payload) const {
        node.role = role;
        node.label = readable_text(payload.label);
        node.disabled = !payload.enabled;
    }

    void bounds(ValueRange range) const {
        node.min_value = range.lo;
        node.max_value = range.hi;
    }

    void slider(const auto& payload, ValueRange range, std::optional<float> value) const {
        widget(AccessibilityRole::Slider, payload);
        bounds(range);
        node.numeric_value = shown(state.value ? state.value : value, range.step);
    }

    static std::optional<float> shown(std::optional<float> value, float step) {
        return value ? std::optional(as_shown(*value, step)) : std::nullopt;
    }

    void operator()(const Button& button) const {
        node.role = AccessibilityRole::Button;
        node.label = readable_text(button.name);
        node.disabled = !button.enabled;
        node.shortcut = button.shortcut;
        node.opens_submenu = button.opens_submenu;
        // Named by the label beside it, the trigger reads its shown choice as its value; one with no label has only
        // the choice to be named by.
        if (std::string shown = readable_text(button.text.value_or("")); button.shows_value && shown != node.label)
            node.text_value = std::move(shown);
        switch (button.selected_means) {
        case SelectedMeans::Highlight: break;
        case SelectedMeans::Checked:
            node.role = AccessibilityRole::RadioButton;
            node.toggled = button.selected;
            break;
        case SelectedMeans::Toggle:
            node.role = AccessibilityRole::CheckBox;
            node.toggled = button.selected;
            break;
        case SelectedMeans::Selected: node.selected = button.selected; break;
        }
    }

    void operator()(const AnimationPresetTile& tile) const {
        widget(AccessibilityRole::Button, tile);
        node.label = readable_text(tile.label);
    }

    void operator()(const Checkbox& checkbox) const {
        widget(AccessibilityRole::CheckBox, checkbox);
        node.label = readable_text(checkbox.label);
        node.toggled = state.checked.value_or(checkbox.checked);
    }

    void operator()(const TextField& field) const {
        widget(AccessibilityRole::TextInput, field);
        node.text_value = state.text.value_or(field.value);
        // The field is named by its label; the placeholder it shows while empty is what a sighted user reads in it,
        // so a reader hears it too when it says something else.
        if (std::string shown = readable_text(field.placeholder.value_or("")); shown != node.label)
            node.description = std::move(shown);
    }

    void operator()(const Slider& payload) const {
        slider(payload, range_of(payload), range_of(payload).snap(payload.value));
        // Nothing sets a progress, and it is not unavailable for that.
        if (payload.progress) {
            node.role = AccessibilityRole::ProgressBar;
            node.disabled = false;
        }
    }

    void operator()(const TimelineRuler& ruler) const {
        // While the duration handle is held, the state's value is the duration, and the playhead stays.
        const ValueRange range = range_of(ruler);
        widget(AccessibilityRole::Slider, ruler);
        bounds(range);
        const bool holds_duration = state.item == ruler_part::duration;
        node.numeric_value =
            as_shown(state.value && !holds_duration ? *state.value : range.snap(ruler.value), range.step);
    }

    void operator()(const GradientEditor& editor) const {
        const auto stop = first_selected(editor.stops);
        slider(editor, {.lo = 0, .hi = 1}, stop ? std::optional(editor.stops[*stop].offset) : std::nullopt);
    }

    void operator()(const KeyframeLane& lane) const {
        const ValueRange range = range_of(lane);
        const auto handle = first_selected(lane.handles);
        slider(lane, range, handle ? std::optional(range.snap(lane.handles[*handle].value)) : std::nullopt);
    }

    void operator()(const AnimationRangeBar& bar) const {
        widget(AccessibilityRole::RangeSlider, bar);
        bounds(range_of(bar));
        const ValueSpan span = state.range.value_or(range_bar_values(bar).span);
        const float step = range_of(bar).step;
        node.range_value = ValueSpan{as_shown(span.start, step), as_shown(span.end, step)};
    }

    void operator()(const CubicBezierEditor& editor) const {
        widget(AccessibilityRole::TwoDimensionalSlider, editor);
        if (const auto handle = first_selected(editor.handles))
            node.point_value = bezier_control_point(editor, *handle);
        if (state.point) node.point_value = state.point;
        if (auto& point = node.point_value)
            *point = {as_shown(point->x, editor.x_step), as_shown(point->y, editor.y_step)};
    }

    void operator()(const ColorPicker& picker) const {
        widget(AccessibilityRole::ColorWell, picker);
        node.color = state.color.value_or(picker.color);
    }

    void operator()(const Label& label) const {
        node.role = AccessibilityRole::Label;
        node.label = readable_text(label.text);
    }

    void operator()(const Separator&) const { node.role = AccessibilityRole::Separator; }
    void operator()(const auto&) const { node.role = AccessibilityRole::GenericContainer; }
};

/// Whether the widget has a name of its own: the text a button shows or a name it was given, or the label a panel
/// gives any other widget, such as a clip's bar or a slider. Only a button that shows nothing but an icon is named by
/// its tooltip; elsewhere the tooltip says how to use the widget, and every clip's bar would sound alike by it.
bool has_own_name(const LayoutNode& node) {
    if (const Button* button = node.as<Button>())
        return !readable_text(button->text.value_or("")).empty() ||
               button->name != button_name(button->icon, button->text);
    return true;
}

/// The texts that can be read in a node and its descendants, in order.
std::vector<std::string> texts_in(const UiLayout& layout, std::size_t node) {
    std::vector<std::string> texts;
    for (std::size_t index = node; index < layout.nodes[node].subtree_end; ++index) {
        if (const Label* label = layout.nodes[index].as<Label>()) {
            if (std::string text = readable_text(label->text); !text.empty()) texts.push_back(std::move(text));
        }
    }
    return texts;
}

/// A window's title: the first text in it that can be read.
std::string title_of(const UiLayout& layout, std::size_t window) {
    std::vector<std::string> texts = texts_in(layout, window);
    return texts.empty() ? std::string() : std::move(texts.front());
}

/// A notice says all that it shows at once, its lines joined as one text reads on, so that a screen reader speaks
/// it whole; its lines stay its children, to be read one at a time.
std::string notice_text(const UiLayout& layout, std::size_t notice) {
    std::string text;
    for (const std::string& line : texts_in(layout, notice)) text += (text.empty() ? "" : " ") + line;
    return text;
}

AccessibilityNode describe(const UiLayout& layout, std::size_t index, const WidgetState& state) {
    const LayoutNode& source = layout.nodes[index];
    AccessibilityNode node{.id = source.id, .bounds = source.visible_rect(), .focused = state.focused};
    std::visit(Describer{node, state}, source.kind);
    if (!source.parent) node.role = AccessibilityRole::Root;
    // A tooltip broken onto lines reads as one line too, and adds nothing when it says what the name or the value
    // says, as a drop-down's trigger shows its choice in its tooltip.
    if (std::string tooltip = readable_text(source.tooltip.value_or("")); !tooltip.empty()) {
        if (node.label.empty() || !has_own_name(source)) node.label = tooltip;
        if (node.label != tooltip && node.text_value != tooltip) node.description = std::move(tooltip);
    }
    if (is_dialog(source)) {
        node.role = AccessibilityRole::Dialog;
        node.label = title_of(layout, index);
        node.modal = source.style.focus_scope->kind == FocusScopeKind::Modal;
    }
    if (source.style.notice) {
        node.role = AccessibilityRole::Notice;
        node.label = notice_text(layout, index);
        node.occasion = *source.style.notice;
    }
    return node;
}

/// The record a node hangs from: its nearest exposed ancestor's, `around`, or for an open submenu the item that
/// opened it, which is how the bridge to the accessibility bus tells that an item opens a submenu.
std::size_t holder_of(const AccessibilityTree& tree, const LayoutNode& node, std::size_t around) {
    if (!is_menu(node) || !node.style.focus_scope->escape) return around;
    const WidgetId trigger = *node.style.focus_scope->escape;
    for (std::size_t record = around; record < tree.nodes.size(); ++record) {
        const AccessibilityNode& item = tree.nodes[record];
        if (item.id == trigger) return item.role == AccessibilityRole::MenuItem && item.opens_submenu ? record : around;
    }
    return around;
}

} // namespace

std::string readable_text(std::string_view text) {
    std::string readable;
    readable.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        const utf8::Decoded decoded = utf8::decode(text, offset);
        if (!is_private_use(decoded.character)) readable.append(text.substr(offset, decoded.length));
        offset += decoded.length;
    }
    // A label broken onto lines to fit its column is still one name: the white space around each break reads as one
    // space.
    std::string joined;
    joined.reserve(readable.size());
    for (std::size_t at = 0; at < readable.size();) {
        const std::size_t end = readable.find_first_not_of(" \t\r\n", at);
        const std::string_view run =
            std::string_view(readable).substr(at, (end == std::string::npos ? readable.size() : end) - at);
        if (run.empty()) {
            joined += readable[at++];
            continue;
        }
        if (run.find_first_of("\r\n") == std::string_view::npos)
            joined += run;
        else
            joined += ' ';
        at += run.size();
    }
    return std::string(utf8::trim(joined));
}

AccessibilityTree build_accessibility_nodes(const UiLayout& layout, const WidgetStates& states,
                                            std::optional<WidgetId> focus) {
    AccessibilityTree tree{.root = layout.root().id, .focus = focus};
    tree.nodes.reserve(layout.nodes.size());
    // For each laid-out node, the record that its visible children hang from: its own, or its nearest ancestor's.
    std::vector<std::size_t> holders;
    holders.reserve(layout.nodes.size());
    // For each laid-out node, the innermost window or menu around it, itself included, and that scope's record.
    struct Scope {
        bool menu = false;
        std::optional<std::size_t> record;
    };
    std::vector<Scope> scopes;
    scopes.reserve(layout.nodes.size());
    for (std::size_t index = 0; index < layout.nodes.size(); ++index) {
        const LayoutNode& node = layout.nodes[index];
        const Scope around = node.parent ? scopes[*node.parent] : Scope{};
        // A notice stays while it is scrolled out of sight: it is told once, as it comes, and scrolling it back
        // tells nothing new.
        if (node.parent && !((is_visible(node) || node.style.notice.has_value()) && is_exposed(node))) {
            holders.push_back(holders[*node.parent]);
            scopes.push_back(node.style.focus_scope ? Scope{.menu = is_menu(node)} : around);
            continue;
        }
        if (node.parent) tree.nodes[holder_of(tree, node, holders[*node.parent])].children.push_back(node.id);
        holders.push_back(tree.nodes.size());
        scopes.push_back(node.style.focus_scope ? Scope{.menu = is_menu(node), .record = tree.nodes.size()} : around);
        tree.nodes.push_back(describe(layout, index, widget_state(states, node.id)));
        // The buttons of a menu are its items, whatever their state tells; a popup that offers none, as one that
        // holds a colour picker, is no menu.
        if (around.menu && node.is<Button>()) {
            tree.nodes.back().role = AccessibilityRole::MenuItem;
            if (around.record) tree.nodes[*around.record].role = AccessibilityRole::Menu;
        }
    }
    return tree;
}

} // namespace corvane::ui
