#include "corvane_ui_script/view/script_view.hpp"
#include "corvane_ui_script/view/value_checks.hpp"
#include "corvane_ui_script/view/widget_rules.hpp"

#include <fmt/format.h>

namespace corvane::ui_script {
namespace {

constexpr std::size_t max_connector_guides = 32;

Result<> validate_scroll_indicator(const ui::ScrollIndicator& indicator) {
    CORVANE_TRY(check_non_negative({
        {"scroll indicator width", indicator.width},
        {"scroll indicator inset", indicator.inset},
        {"scroll indicator min_thumb_length", indicator.min_thumb_length},
    }));
    return check_colour_components(indicator.color, "scroll indicator color");
}

/// The rules whose messages name no widget.
Result<> validate_decoration(const ui::ViewKind& kind) {
    if (const auto* scroll = std::get_if<ui::Scroll>(&kind)) return validate_scroll_indicator(scroll->indicator);
    if (const auto* list = std::get_if<ui::VirtualList>(&kind)) return validate_scroll_indicator(list->indicator);
    const auto* connector = std::get_if<ui::TreeConnector>(&kind);
    if (connector && connector->guides.size() >= max_connector_guides)
        return fail(fmt::format("tree connector exceeds {} levels", max_connector_guides));
    return {};
}

} // namespace

Result<> validate_view_tree(const ScriptViewNode& node, int depth, ValidationPass& pass) {
    CORVANE_TRY(pass.nodes.count(depth, "UI tree"));
    CORVANE_TRY(validate_style(node.style));
    if (node.id) CORVANE_TRY(pass.register_ui_id(*node.id));
    CORVANE_TRY(validate_decoration(node.kind));
    CORVANE_TRY(check_widget_rules(node));
    for (const ScriptViewNode& child : node.children) CORVANE_TRY(validate_view_tree(child, depth + 1, pass));
    return {};
}

} // namespace corvane::ui_script
