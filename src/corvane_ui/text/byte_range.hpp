#pragma once

#include <cstddef>

namespace corvane::ui {

/// A half-open range of a UTF-8 text, with both ends on character boundaries.
struct ByteRange {
    std::size_t start = 0;
    std::size_t end = 0;

    bool operator==(const ByteRange&) const = default;
};

} // namespace corvane::ui
