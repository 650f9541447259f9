#include "corvane_review/review_export.hpp"

#include <algorithm>

#include "corvane_base/atomic_write.hpp"
#include "corvane_base/overloaded.hpp"
#include "corvane_base/utf8.hpp"

#include <limits>

namespace corvane::review {

ReviewIdentity new_review_identity(IdSource& ids) {
    return {.document_id = ids.next_uuid(), .owner_id = ids.next_uuid(), .share_id = ids.next_uuid()};
}

std::string describe(const ReviewExportError& error) {
    return match(
        error, [](const RevisionExhausted&) -> std::string { return "the review revision counter is exhausted"; },
        [](const ReviewValidationError& invalid) { return "review metadata is invalid: " + describe(invalid); },
        [](const ReviewPackageError& encoding) { return "review package encoding failed: " + describe(encoding); },
        [](const ReviewWriteFailure& write) {
            return "review package could not be written: " + write.cause.message();
        });
}

std::uint64_t unix_milliseconds(std::chrono::system_clock::time_point time) {
    using Milliseconds = std::chrono::duration<long double, std::milli>;
    const long double milliseconds = std::chrono::duration_cast<Milliseconds>(time.time_since_epoch()).count();
    if (milliseconds <= 0) return 0;
    constexpr auto largest = std::numeric_limits<std::uint64_t>::max();
    if (milliseconds >= static_cast<long double>(largest)) return largest;
    return static_cast<std::uint64_t>(milliseconds);
}

std::string review_base_name(const std::optional<std::filesystem::path>& document_file, const document::Scene& scene,
                             std::string_view untitled) {
    if (document_file) {
        std::string stem = document_file->stem().string();
        if (!stem.empty() && utf8::is_valid(stem)) return stem;
    }
    // A project's name may hold a slash, which would make the suggestion a path into some folder; a blank one would
    // suggest a hidden file.
    if (!scene.projects.empty() && !utf8::is_blank(scene.projects.begin()->second.name)) {
        std::string name = scene.projects.begin()->second.name;
        std::ranges::replace(name, '/', '-');
        return name;
    }
    return std::string(untitled);
}

Result<void, ReviewExportError> export_review_package(ReviewIdentity& identity, const document::Scene& scene,
                                                      const std::filesystem::path& destination,
                                                      std::uint64_t now_unix_ms, IdSource& ids) {
    if (identity.next_revision == std::numeric_limits<std::uint64_t>::max()) return fail(RevisionExhausted{});

    ReviewSnapshot snapshot{
        .document_id = identity.document_id,
        .snapshot_id = ids.next_uuid(),
        .parent_snapshot_id = identity.last_snapshot_id,
        .revision = identity.next_revision,
        .created_at_unix_ms = now_unix_ms,
        .created_by = identity.owner_id,
        .document_schema_version = 1,
        .scene = scene,
    };
    const Uuid snapshot_id = snapshot.snapshot_id;
    ReviewShare share{
        .id = identity.share_id,
        .owner_id = identity.owner_id,
        .link_access = AnyoneWithLink{ReviewPermission::View},
    };
    std::vector<ReviewAuthor> authors{{.id = identity.owner_id, .display_name = std::string(local_owner_name)}};

    auto package = new_review_package(std::move(snapshot), std::move(share), std::move(authors), {});
    if (!package) return fail(ReviewExportError(package.error()));
    auto bytes = encode_review_package(*package);
    if (!bytes) return fail(ReviewExportError(bytes.error()));
    const AtomicWriteOptions options{.temporary_prefix = ".lumenfold-review-", .sync_folder = true};
    if (auto written = write_file_atomically(destination, bytes_of(*bytes), options); !written)
        return fail(ReviewExportError(ReviewWriteFailure{written.error().cause}));

    identity.next_revision = package->snapshot.revision + 1;
    identity.last_snapshot_id = snapshot_id;
    return {};
}

} // namespace corvane::review
