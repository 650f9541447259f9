#include "corvane_window/qt/accessibility_adapter.hpp"

#include "corvane_window/qt/accessible_widget.hpp"
#include "corvane_window/qt/accessible_window.hpp"
#include "corvane_window/qt/strings.hpp"
#include "corvane_window/qt/toolkit_identity.hpp"

namespace corvane::window {
namespace {

/// A node that the root reaches, and the first parent that lists it.
struct PlacedNode {
    AccessibleNode node;
    std::optional<std::uint64_t> parent;
};

/// Parents come before their children, and a node listed twice or in a cycle is placed once.
std::vector<PlacedNode> place_nodes(AccessibleTree tree) {
    std::unordered_map<std::uint64_t, AccessibleNode*> unplaced;
    for (AccessibleNode& node : tree.nodes) unplaced.emplace(node.id, &node);

    std::vector<PlacedNode> placed;
    placed.reserve(tree.nodes.size());
    const auto place = [&](std::uint64_t id, std::optional<std::uint64_t> parent) {
        if (const auto found = unplaced.extract(id)) placed.push_back({std::move(*found.mapped()), parent});
    };
    place(tree.root, std::nullopt);
    for (std::size_t next = 0; next < placed.size(); ++next) {
        for (const std::uint64_t child : std::exchange(placed[next].node.children, {}))
            place(child, placed[next].node.id);
    }
    return placed;
}

void announce(QAccessibleInterface* object, QAccessible::Event type) {
    QAccessibleEvent event(object, type);
    QAccessible::updateAccessibility(&event);
}

void destroy(AccessibleWidget* widget) { QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(widget)); }

} // namespace

AccessibilityAdapter::AccessibilityAdapter(QWindow& window, EventQueue& queue) : window_(window), queue_(queue) {
    QAccessible::installFactory(create_accessible_window);
}

AccessibilityAdapter::~AccessibilityAdapter() {
    for (const auto& [id, widget] : widgets_) destroy(widget);
}

bool AccessibilityAdapter::is_active() const { return has_client_ && QAccessible::isActive(); }

void AccessibilityAdapter::update(AccessibleTree tree) {
    if (ToolkitIdentity* identity = ToolkitIdentity::current())
        identity->name(to_qt(tree.toolkit_name), to_qt(tree.toolkit_version));
    const bool focus_moved = std::exchange(focus_, tree.focus) != tree.focus;
    root_ = tree.root;
    Widgets gone = std::exchange(widgets_, {});
    std::vector<AccessibleWidget*> added;
    std::vector<std::pair<AccessibleWidget*, AccessibleNode>> kept;

    for (auto& [node, parent] : place_nodes(std::move(tree))) {
        const auto previous = gone.extract(node.id);
        AccessibleWidget* widget = previous ? previous.mapped() : new AccessibleWidget(*this);
        widgets_.emplace(node.id, widget);
        AccessibleNode before = widget->reset(std::move(node), parent ? find(*parent) : nullptr);
        if (previous) {
            kept.emplace_back(widget, std::move(before));
        } else {
            QAccessible::registerAccessibleInterface(widget);
            added.push_back(widget);
        }
    }

    // Announcements make Qt walk the tree, so they wait until it is whole, and deletions until they are over.
    for (const auto& [id, widget] : gone) announce(widget, QAccessible::ObjectDestroyed);
    std::vector<AccessibleWidget*> news;
    for (AccessibleWidget* widget : added) {
        announce(widget, QAccessible::ObjectCreated);
        if (widget->has_news_since(nullptr)) news.push_back(widget);
    }
    for (const auto& [widget, before] : kept) {
        widget->announce_changes_since(before);
        if (widget->has_news_since(&before)) news.push_back(widget);
    }
    if (focus_moved) announce_focus();
    // After the move of the focus, which a screen reader speaks at once, cutting short what it was saying, and which
    // makes it drop the notifications it has not yet spoken when it is behind; as an export's outcome comes with the
    // focus going back to the button that started it.
    for (AccessibleWidget* widget : news) widget->announce_news();
    for (const auto& [id, widget] : gone) destroy(widget);
}

void AccessibilityAdapter::announce_activation() {
    if (!QAccessible::isActive()) return;
    QAccessible::State changed;
    changed.active = true;
    QAccessibleStateChangeEvent event(&window_, changed);
    QAccessible::updateAccessibility(&event);
    announce_focus();
}

void AccessibilityAdapter::announce_focus() const {
    if (window_.isActive() && focused()) announce(focused(), QAccessible::Focus);
}

AccessibleWidget* AccessibilityAdapter::root_for_client() {
    if (!std::exchange(has_client_, true)) queue_.push(AccessibilityTreeRequested{});
    return find(root_);
}

AccessibleWidget* AccessibilityAdapter::focused() const { return find(focus_); }

void AccessibilityAdapter::request(AccessibilityRequest request) const { queue_.push(std::move(request)); }

AccessibleWidget* AccessibilityAdapter::find(std::uint64_t id) const {
    const auto found = widgets_.find(id);
    return found == widgets_.end() ? nullptr : found->second;
}

} // namespace corvane::window
