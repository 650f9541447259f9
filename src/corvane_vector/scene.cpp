#include "corvane_vector/scene.hpp"

#include "corvane_vector/scene_item.hpp"

namespace corvane::vector {

std::span<const SceneItem> Scene::items() const { return items_ ? std::span(*items_) : std::span<const SceneItem>(); }

void Scene::visit_placeholders(const Rect& area, const std::function<void(PlaceholderId, const Rect&)>& visit) const {
    if (!has_placeholders_) return;
    struct Window {
        Rect area;
        std::size_t last_index;
    };
    const auto all = items();
    std::vector<Window> windows{{area, all.size()}};
    for (std::size_t index = 0; index < all.size(); ++index) {
        while (windows.back().last_index < index) windows.pop_back();
        const SceneItem& item = all[index];
        const Rect shown = windows.back().area.intersected(item.bounds);
        if (shown.is_empty()) {
            index += item.member_count;
        } else if (item.member_count > 0) {
            windows.push_back({shown.rounded_out(), index + item.member_count});
        } else if (const auto* placeholder = std::get_if<PlaceholderItem>(&item.content)) {
            visit(placeholder->id, shown);
        } else if (const auto* nested = std::get_if<NestedItem>(&item.content)) {
            nested->scene.visit_placeholders(item.transform.inverse()->map_bounds(shown.rounded_out()), visit);
        }
    }
}

} // namespace corvane::vector
