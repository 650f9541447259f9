#pragma once

#include "corvane_base/result.hpp"
#include "corvane_base/uuid.hpp"
#include "corvane_document/scene/scene.hpp"
#include "corvane_review/review_encoding.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <variant>

namespace corvane::review {

inline constexpr std::string_view review_extension = "lumenfold-review";
inline constexpr std::string_view local_owner_name = "Local owner";

/// What a document keeps between its review exports; renewed whenever a document is created, opened or restored.
struct ReviewIdentity {
    Uuid document_id;
    Uuid owner_id;
    Uuid share_id;
    std::uint64_t next_revision = 1;
    std::optional<Uuid> last_snapshot_id;
    bool operator==(const ReviewIdentity&) const = default;
};
ReviewIdentity new_review_identity(IdSource& ids);

struct RevisionExhausted {};
struct ReviewWriteFailure {
    std::error_code cause;
};
/// Why an export wrote nothing: invalid metadata, a failed encoding or a failed write.
using ReviewExportError =
    std::variant<RevisionExhausted, ReviewValidationError, ReviewPackageError, ReviewWriteFailure>;
std::string describe(const ReviewExportError& error);

/// Milliseconds since the Unix epoch: 0 before it, the largest value past the range.
std::uint64_t unix_milliseconds(std::chrono::system_clock::time_point time);

/// What a review package of the document is named for, as it stands: the stem of its file when that is UTF-8, else
/// its first project's name with any slash made a hyphen when that is not blank, else `untitled`, what the program
/// calls an untitled document in the language shown.
std::string review_base_name(const std::optional<std::filesystem::path>& document_file, const document::Scene& scene,
                             std::string_view untitled);

/// Writes the scene as the next revision, owned and shared by view link by the local owner, and advances the
/// identity only once the file is in place.
Result<void, ReviewExportError> export_review_package(ReviewIdentity& identity, const document::Scene& scene,
                                                      const std::filesystem::path& destination,
                                                      std::uint64_t now_unix_ms, IdSource& ids);

} // namespace corvane::review
