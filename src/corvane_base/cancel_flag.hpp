#pragma once

#include <atomic>
#include <memory>

namespace corvane {

/// Asks work on another thread to stop. Copies are handles to the same flag.
class CancelFlag {
public:
    void cancel() const { cancelled_->store(true); }
    bool is_cancelled() const { return cancelled_->load(std::memory_order_relaxed); }

private:
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
};

} // namespace corvane
