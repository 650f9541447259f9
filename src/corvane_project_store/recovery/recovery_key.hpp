#pragma once

#include "corvane_base/result.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace corvane::project_store {

struct RecoveryError;

inline constexpr std::size_t max_recovery_key_length = 128;
inline constexpr std::string_view recovery_suffix = ".lumenfold-recovery";
/// The key of a program's first running copy; the next ones add "-2", "-3" and so on.
inline constexpr std::string_view default_recovery_key = "active-document";

/// Names one snapshot: 1 to 128 ASCII letters, digits, '-' and '_'.
class RecoveryKey {
public:
    static Result<RecoveryKey, RecoveryError> make(std::string_view text);
    static bool is_valid(std::string_view text);

    const std::string& text() const { return text_; }
    /// The snapshot's file name.
    std::string file_name() const { return text_ + std::string(recovery_suffix); }
    bool operator==(const RecoveryKey&) const = default;

private:
    explicit RecoveryKey(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

} // namespace corvane::project_store
