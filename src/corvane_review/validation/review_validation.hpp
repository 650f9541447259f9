#pragma once

#include "corvane_base/result.hpp"
#include "corvane_review/review_package.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

namespace corvane::review {

enum class ReviewValidationKind : std::uint8_t {
    ItemLimit,
    DuplicateIdentity,
    MissingReference,
    InvalidValue,
    InconsistentHistory,
};

/// The first problem of a package, at a path of its JSON keys such as "threads[3].comments[0].body".
struct ReviewValidationError {
    std::string path;
    std::string message;
    ReviewValidationKind kind = ReviewValidationKind::InvalidValue;
    bool operator==(const ReviewValidationError&) const = default;
};
/// "path: message".
std::string describe(const ReviewValidationError& error);

using UuidSet = std::unordered_set<Uuid>;

/// Stops at the first problem.
Result<void, ReviewValidationError> validate_review_package(const ReviewPackage& package, const ReviewLimits& limits);

/// A count equal to the limit passes.
Result<void, ReviewValidationError> check_review_item_limit(std::uint64_t count, std::uint64_t limit,
                                                            std::string_view path);
Result<void, ReviewValidationError> check_reviewer_exists(const UuidSet& author_ids, const Uuid& id,
                                                          std::string_view path);
Result<void, ReviewValidationError> validate_review_anchor(const ReviewAnchor& anchor, const document::Scene& scene,
                                                           std::string_view path);

} // namespace corvane::review
