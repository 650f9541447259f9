#pragma once

#include "corvane_base/result.hpp"

#include <vulkan/vulkan.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::gpu {

/// Abandons a sequence of Vulkan calls. It never leaves this library: each public function turns it into a value.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Throws a `Failure` saying "could not <action>" when `result` is an error.
void check(VkResult result, std::string_view action);

/// Throws a `Failure` stating the `rule` that a caller broke.
inline void require(bool holds, const char* rule) {
    if (!holds) throw Failure(rule);
}

/// The result of `work`, or the text of the `Failure` that it threw.
template <typename Work, typename Value = std::invoke_result_t<Work>>
Result<Value> failure_as_value(Work work) {
    try {
        if constexpr (std::is_void_v<Value>) {
            work();
            return {};
        } else {
            return work();
        }
    } catch (const Failure& failure) {
        return fail(std::string(failure.what()));
    }
}

/// Runs one of Vulkan's count-then-fill queries.
template <typename Item, typename Query, typename... Arguments>
std::vector<Item> enumerate(Query query, Arguments... arguments) {
    std::uint32_t count = 0;
    query(arguments..., &count, nullptr);
    std::vector<Item> items(count);
    query(arguments..., &count, items.data());
    items.resize(count);
    return items;
}

inline std::uint32_t count_of(const auto& items) { return static_cast<std::uint32_t>(items.size()); }

} // namespace corvane::gpu
