#pragma once

#include <memory>
#include <utility>

namespace corvane::gpu {

/// A shared reference to a GPU object; empty when default-constructed. Drop one whenever you like: the object lives
/// until the last view, bind group or submitted command that uses it is gone.
template <typename State>
class Handle {
public:
    Handle() = default;
    explicit Handle(std::shared_ptr<State> state) : state_(std::move(state)) {}

    explicit operator bool() const { return state_ != nullptr; }
    /// Whether both refer to the same object.
    bool operator==(const Handle&) const = default;

    /// Opaque outside this library.
    const std::shared_ptr<State>& state() const { return state_; }

private:
    std::shared_ptr<State> state_;
};

} // namespace corvane::gpu
