#include "corvane_renderer/encoding/frame_encoding.hpp"

namespace corvane::renderer {
namespace {

using vector::PixelRect;

/// Beyond this many separate areas, they are drawn as the one that holds them all.
constexpr std::size_t max_damage_areas = 8;

/// Joins the area with those it overlaps or touches, so that no pixel is drawn twice.
void add_area(std::vector<PixelRect>& areas, PixelRect area) {
    for (bool joined = true; joined;) {
        joined = false;
        for (auto other = areas.begin(); other != areas.end(); ++other) {
            if (!area.inflated(1, 1).intersected(*other).is_empty()) {
                area = area.united(*other);
                areas.erase(other);
                joined = true;
                break;
            }
        }
    }
    areas.push_back(area);
    if (areas.size() > max_damage_areas) {
        PixelRect all;
        for (const PixelRect& each : areas) all = all.united(each);
        areas = {all};
    }
}

} // namespace

EncodingReuse::EncodingReuse(const FrameEncoding* before, const PixelRect& raster) : before_(before), raster_(raster) {
    if (before_) met_.assign(before_->placements.size(), false);
}

std::optional<std::size_t> EncodingReuse::earlier_index(document::EntityID id, std::size_t position) {
    const std::vector<EncodedPlacement>& earlier = before_->placements;
    // Mostly everything stays in its place; the index is made only once that is not so.
    if (position < earlier.size() && earlier[position].id == id) return position;
    if (earlier_index_.empty() && !earlier.empty()) {
        earlier_index_.reserve(earlier.size());
        for (std::size_t index = 0; index < earlier.size(); ++index) earlier_index_.emplace(earlier[index].id, index);
    }
    const auto found = earlier_index_.find(id);
    if (found == earlier_index_.end()) return std::nullopt;
    return found->second;
}

const EncodedPlacement* EncodingReuse::find(const document::EntityPlacement& placement, const Enclosure& enclosure,
                                            std::size_t next_blur, bool looks_behind, bool shows_media) {
    const std::size_t position = placed_++;
    if (!before_ || shows_media) return nullptr;
    const auto found = earlier_index(placement.id, position);
    if (!found) return nullptr;
    const std::size_t index = *found;
    const EncodedPlacement& earlier = before_->placements[index];
    // Reused placements keep their order among themselves, so that each pixel outside the damage meets the same
    // scenes in the same order.
    if (met_[index] || (last_reused_ && index < *last_reused_)) return nullptr;
    if (earlier.shows_media || earlier.first_blur != next_blur || earlier.transform != placement.transform ||
        !(*earlier.entity == *placement.entity) || !(earlier.enclosure == enclosure))
        return nullptr;
    // A backdrop effect blurs all that lies below it.
    if (looks_behind && !(all_as_before_ && index == position)) return nullptr;
    met_[index] = true;
    last_reused_ = index;
    all_as_before_ = all_as_before_ && index == position;
    return &earlier;
}

void EncodingReuse::changed(const EncodedPlacement& encoded, std::size_t position) {
    all_as_before_ = false;
    if (!before_) return;
    damage(encoded.scene.bounds());
    const auto found = earlier_index(encoded.id, position);
    if (found && !met_[*found]) {
        met_[*found] = true;
        damage(before_->placements[*found].scene.bounds());
    }
}

std::optional<FrameDamage> EncodingReuse::finish() {
    if (!before_) return std::nullopt;
    for (std::size_t index = 0; index < met_.size(); ++index)
        if (!met_[index]) damage(before_->placements[index].scene.bounds());
    return FrameDamage{before_->serial, std::move(areas_)};
}

void EncodingReuse::damage(const Rect& bounds) {
    const PixelRect area = raster_.under(bounds);
    if (!area.is_empty()) add_area(areas_, area);
}

} // namespace corvane::renderer
