#pragma once

#include "corvane_base/result.hpp"
#include "corvane_json/error.hpp"
#include "corvane_json/writer.hpp"
#include "corvane_review/review_package.hpp"
#include "corvane_review/validation/review_validation.hpp"

#include <cstdint>
#include <string>
#include <variant>

namespace corvane::review {

struct ReviewTooLarge {
    std::uint64_t size = 0;
    std::uint64_t limit = 0;
};
/// Why a package could not be encoded.
using ReviewPackageError = std::variant<ReviewTooLarge, json::Error, ReviewValidationError>;
std::string describe(const ReviewPackageError& error);

/// The package with schema version 1, once it passes validation with the default limits.
Result<ReviewPackage, ReviewValidationError> new_review_package(ReviewSnapshot snapshot, ReviewShare share,
                                                                std::vector<ReviewAuthor> authors,
                                                                std::vector<ReviewThread> threads);

/// The pretty-printed file, validated again and at most `ReviewLimits::max_package_bytes` long.
Result<std::string, ReviewPackageError> encode_review_package(const ReviewPackage& package);

/// The scene as one value, right after its key: the document file's records, in the writer's layout.
void write_review_scene(json::Writer& writer, const document::Scene& scene);

} // namespace corvane::review
