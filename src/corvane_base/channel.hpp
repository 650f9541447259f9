#pragma once

#include <condition_variable>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>

namespace corvane {

/// A queue between threads. Copies are handles to the same queue.
template <class T>
class Channel {
public:
    explicit Channel(std::size_t capacity = std::numeric_limits<std::size_t>::max())
        : queue_(std::make_shared<Queue>()) {
        queue_->capacity = capacity;
    }

    /// Waits while the queue is full. False, and the value is dropped, once the channel is closed.
    bool send(T value) const {
        std::unique_lock lock(queue_->mutex);
        queue_->changed.wait(lock, [&] { return queue_->closed || queue_->values.size() < queue_->capacity; });
        if (queue_->closed) return false;
        queue_->values.push_back(std::move(value));
        queue_->changed.notify_all();
        return true;
    }

    /// Waits for a value; nothing once the channel is closed and drained.
    std::optional<T> receive() const {
        std::unique_lock lock(queue_->mutex);
        queue_->changed.wait(lock, [&] { return queue_->closed || !queue_->values.empty(); });
        return take();
    }

    std::optional<T> try_receive() const {
        const std::lock_guard lock(queue_->mutex);
        return take();
    }

    /// Either side may close. Values already sent can still be received.
    void close() const {
        const std::lock_guard lock(queue_->mutex);
        queue_->closed = true;
        queue_->changed.notify_all();
    }

    /// Closed and drained: no value will ever come.
    bool is_finished() const {
        const std::lock_guard lock(queue_->mutex);
        return queue_->closed && queue_->values.empty();
    }

private:
    struct Queue {
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<T> values;
        std::size_t capacity = 0;
        bool closed = false;
    };

    std::optional<T> take() const {
        if (queue_->values.empty()) return std::nullopt;
        std::optional<T> value = std::move(queue_->values.front());
        queue_->values.pop_front();
        queue_->changed.notify_all();
        return value;
    }

    std::shared_ptr<Queue> queue_;
};

} // namespace corvane
