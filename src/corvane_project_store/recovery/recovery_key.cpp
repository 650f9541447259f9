#include "corvane_project_store/recovery/recovery_key.hpp"

#include "corvane_project_store/store_error.hpp"

#include <algorithm>

namespace corvane::project_store {

bool RecoveryKey::is_valid(std::string_view text) {
    const auto allowed = [](char byte) {
        return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
               byte == '-' || byte == '_';
    };
    return !text.empty() && text.size() <= max_recovery_key_length && std::ranges::all_of(text, allowed);
}

Result<RecoveryKey, RecoveryError> RecoveryKey::make(std::string_view text) {
    if (!is_valid(text))
        return fail(RecoveryError{.kind = RecoveryError::Kind::InvalidRecoveryKey, .key = std::string(text)});
    return RecoveryKey(std::string(text));
}

} // namespace corvane::project_store
