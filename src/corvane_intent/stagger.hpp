#pragma once

namespace corvane::intent {

/// How one animation is spread in time over several selected layers.
struct Stagger {
    /// The delay from one layer to the next.
    double seconds = 0;
    bool reverse = false;
    /// Spread the layers over the rest of the timeline instead.
    bool distribute = false;

    bool operator==(const Stagger&) const = default;
};

} // namespace corvane::intent
