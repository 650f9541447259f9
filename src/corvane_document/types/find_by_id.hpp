#pragma once

#include <algorithm>
#include <ranges>

namespace corvane::document {

/// The first record of a list whose `id` member is `id`, or null.
template <class Records, class ID>
auto* find_by_id(Records& records, const ID& id) {
    const auto found = std::ranges::find(records, id, &std::ranges::range_value_t<Records>::id);
    return found == records.end() ? nullptr : &*found;
}

} // namespace corvane::document
