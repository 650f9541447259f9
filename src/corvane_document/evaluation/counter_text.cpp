#include "corvane_document/evaluation/counter_text.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace corvane::document {

std::string format_counter_text(const CounterValue& counter) {
    const CounterFormat& format = counter.format;
    const std::string magnitude =
        std::isnan(counter.number)
            ? "NaN"
            : fmt::format("{:.{}f}", std::abs(counter.number), std::min(format.decimals, max_counter_decimals));
    const bool negative = std::signbit(counter.number) && !std::isnan(counter.number);
    const std::size_t point = std::min(magnitude.find('.'), magnitude.size());

    std::string whole = fmt::format("{:0>{}}", magnitude.substr(0, point),
                                    std::min(format.minimum_integer_digits, max_counter_integer_digits));
    if (format.use_grouping)
        for (auto place = std::ssize(whole) - 3; place > 0; place -= 3) whole.insert(place, ",");
    return format.prefix + (negative ? "-" : "") + whole + magnitude.substr(point) + format.suffix;
}

} // namespace corvane::document
