#pragma once

#include <atomic>
#include <memory>
#include <utility>

namespace corvane {

/// A value that its copies share until one of them is edited. Read through `*` and `->`; write through `edit()`.
template <class T>
class Cow {
public:
    Cow() = default;
    Cow(T value) : value_(std::make_shared<T>(std::move(value))) {}

    const T& operator*() const { return value_ ? *value_ : default_value(); }
    const T* operator->() const { return &**this; }

    /// Unshares the value. Do not keep the reference across a copy of this holder.
    T& edit() {
        if (value_.use_count() != 1) value_ = std::make_shared<T>(**this);
        // Another thread may just have dropped the last other copy; its reads must come before our writes.
        std::atomic_thread_fence(std::memory_order_acquire);
        return *value_;
    }

    /// True when neither has been edited since one was copied from the other.
    bool shares_with(const Cow& other) const { return value_ == other.value_; }

    bool operator==(const Cow& other) const { return shares_with(other) || **this == *other; }

private:
    static const T& default_value() {
        static const T value{};
        return value;
    }

    std::shared_ptr<T> value_;
};

} // namespace corvane
