#include "corvane_review/validation/review_validation.hpp"

#include "corvane_base/utf8.hpp"

#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace corvane::review {
namespace {

using Kind = ReviewValidationKind;
using Verdict = Result<void, ReviewValidationError>;

std::unexpected<ReviewValidationError> refuse(std::string path, std::string_view message, Kind kind) {
    return fail(ReviewValidationError{std::move(path), std::string(message), kind});
}

std::uint64_t saturating_add(std::uint64_t total, std::uint64_t count) {
    return count > std::numeric_limits<std::uint64_t>::max() - total ? std::numeric_limits<std::uint64_t>::max()
                                                                     : total + count;
}

std::uint64_t trimmed_length(std::string_view text) { return utf8::trim(text).size(); }

std::string indexed(std::string_view path, std::size_t index) { return fmt::format("{}[{}]", path, index); }

Verdict check_versions(const ReviewPackage& package) {
    if (package.schema_version != current_review_schema_version)
        return refuse("schema_version", "package schema version is not current", Kind::InvalidValue);
    const ReviewSnapshot& snapshot = package.snapshot;
    if (snapshot.document_schema_version != 1)
        return refuse("snapshot.document_schema_version", "embedded document schema version is not current",
                      Kind::InvalidValue);
    if (snapshot.revision == 0) return refuse("snapshot.revision", "revision must be positive", Kind::InvalidValue);
    if (snapshot.parent_snapshot_id == snapshot.snapshot_id)
        return refuse("snapshot.parent_snapshot_id", "snapshot cannot be its own parent", Kind::InvalidValue);
    return {};
}

Verdict check_counts(const ReviewPackage& package, const ReviewLimits& limits) {
    const document::Scene& scene = package.snapshot.scene;
    CORVANE_TRY(check_review_item_limit(scene.projects.size(), limits.max_projects, "snapshot.scene.projects"));
    std::uint64_t layers = 0;
    std::uint64_t animations = 0;
    for (const auto& [id, project] : scene.projects) {
        layers = saturating_add(layers, project.entities.size());
        layers = saturating_add(layers, project.groups.size());
        animations = saturating_add(animations, project.timeline->clips.size());
    }
    CORVANE_TRY(check_review_item_limit(layers, limits.max_layers, "snapshot.scene.layers"));
    CORVANE_TRY(check_review_item_limit(animations, limits.max_animations, "snapshot.scene.animations"));
    return check_review_item_limit(package.authors.size(), limits.max_authors, "authors");
}

Verdict check_authors(const std::vector<ReviewAuthor>& authors, const ReviewLimits& limits, UuidSet& author_ids) {
    author_ids.reserve(authors.size());
    for (std::size_t index = 0; index < authors.size(); ++index) {
        const ReviewAuthor& author = authors[index];
        const std::string path = indexed("authors", index);
        if (!author_ids.insert(author.id).second)
            return refuse(path + ".id", "author identity is duplicated", Kind::DuplicateIdentity);
        const std::uint64_t name_length = trimmed_length(author.display_name);
        if (name_length == 0 || name_length > limits.max_display_name_bytes)
            return refuse(path + ".display_name", "display name must be non-empty and within the byte limit",
                          Kind::InvalidValue);
        if (author.email) {
            const std::uint64_t length = trimmed_length(*author.email);
            if (length == 0 || length > max_email_bytes)
                return refuse(path + ".email", "email must be non-empty and at most 320 bytes", Kind::InvalidValue);
        }
        if (author.avatar_url &&
            (trimmed_length(*author.avatar_url) == 0 || author.avatar_url->size() > max_avatar_url_bytes))
            return refuse(path + ".avatar_url", "avatar URL must be non-empty and at most 2048 bytes",
                          Kind::InvalidValue);
    }
    return {};
}

Verdict check_share(const ReviewPackage& package, const ReviewLimits& limits, const UuidSet& author_ids) {
    const ReviewShare& share = package.share;
    CORVANE_TRY(check_reviewer_exists(author_ids, package.snapshot.created_by, "snapshot.created_by"));
    CORVANE_TRY(check_reviewer_exists(author_ids, share.owner_id, "share.owner_id"));
    CORVANE_TRY(check_review_item_limit(share.members.size(), limits.max_share_members, "share.members"));
    UuidSet members;
    members.reserve(share.members.size());
    for (std::size_t index = 0; index < share.members.size(); ++index) {
        const Uuid& reviewer = share.members[index].reviewer_id;
        const std::string path = indexed("share.members", index) + ".reviewer_id";
        CORVANE_TRY(check_reviewer_exists(author_ids, reviewer, path));
        if (reviewer == share.owner_id)
            return refuse(path, "owner must not be duplicated as a member", Kind::InvalidValue);
        if (!members.insert(reviewer).second)
            return refuse(path, "share member is duplicated", Kind::DuplicateIdentity);
    }

    if (share.expires_at_unix_ms && *share.expires_at_unix_ms <= package.snapshot.created_at_unix_ms)
        return refuse("share.expires_at_unix_ms", "share expiry must be after snapshot creation", Kind::InvalidValue);
    if (share.expires_at_unix_ms && share.revoked_at_unix_ms && *share.revoked_at_unix_ms > *share.expires_at_unix_ms)
        return refuse("share.revoked_at_unix_ms", "revocation cannot occur after share expiry", Kind::InvalidValue);
    return {};
}

Verdict check_comments(const ReviewThread& thread, const std::string& path, const ReviewLimits& limits,
                       const UuidSet& author_ids, UuidSet& comment_ids) {
    for (std::size_t index = 0; index < thread.comments.size(); ++index) {
        const ReviewComment& comment = thread.comments[index];
        const std::string comment_path = indexed(path + ".comments", index);
        if (!comment_ids.insert(comment.id).second)
            return refuse(comment_path + ".id", "comment identity is duplicated", Kind::DuplicateIdentity);
        CORVANE_TRY(check_reviewer_exists(author_ids, comment.author_id, comment_path + ".author_id"));
        if (trimmed_length(comment.body) == 0 || comment.body.size() > limits.max_comment_body_bytes)
            return refuse(comment_path + ".body", "comment must be non-empty and within the byte limit",
                          Kind::InvalidValue);
        if (index > 0 && comment.created_at_unix_ms < thread.comments[index - 1].created_at_unix_ms)
            return refuse(comment_path + ".created_at_unix_ms", "comments must be ordered by creation time",
                          Kind::InvalidValue);
        CORVANE_TRY(check_review_item_limit(comment.mentions.size(), limits.max_mentions_per_comment,
                                            comment_path + ".mentions"));
        UuidSet mentioned;
        mentioned.reserve(comment.mentions.size());
        for (std::size_t mention = 0; mention < comment.mentions.size(); ++mention) {
            const std::string mention_path = indexed(comment_path + ".mentions", mention);
            CORVANE_TRY(check_reviewer_exists(author_ids, comment.mentions[mention], mention_path));
            if (!mentioned.insert(comment.mentions[mention]).second)
                return refuse(mention_path, "mention is duplicated", Kind::DuplicateIdentity);
        }
    }
    return {};
}

Verdict check_history(const ReviewThread& thread, const std::string& path, const UuidSet& author_ids) {
    const auto& history = thread.state_history;
    if (history.empty())
        return refuse(path + ".state_history", "thread state history must not be empty", Kind::InconsistentHistory);
    if (history.front().state == ReviewThreadState::Resolved)
        return refuse(path + ".state_history[0].state", "thread history must start open", Kind::InconsistentHistory);
    for (std::size_t index = 0; index < history.size(); ++index) {
        const ReviewStateChange& change = history[index];
        const std::string entry_path = indexed(path + ".state_history", index);
        CORVANE_TRY(check_reviewer_exists(author_ids, change.changed_by, entry_path + ".changed_by"));
        const std::uint64_t earliest =
            index == 0 ? thread.comments.front().created_at_unix_ms : history[index - 1].changed_at_unix_ms;
        if (change.changed_at_unix_ms < earliest)
            return refuse(entry_path + ".changed_at_unix_ms", "state changes must be ordered after the root comment",
                          Kind::InconsistentHistory);
        if (index > 0 && change.state == history[index - 1].state)
            return refuse(entry_path + ".state", "consecutive state changes must alternate", Kind::InconsistentHistory);
    }
    if (thread.state != history.back().state)
        return refuse(path + ".state", "thread state must match its latest history entry", Kind::InconsistentHistory);
    return {};
}

Verdict check_threads(const ReviewPackage& package, const ReviewLimits& limits, const UuidSet& author_ids) {
    CORVANE_TRY(check_review_item_limit(package.threads.size(), limits.max_threads, "threads"));
    UuidSet thread_ids;
    thread_ids.reserve(package.threads.size());
    UuidSet comment_ids;
    std::uint64_t total_comments = 0;
    for (std::size_t index = 0; index < package.threads.size(); ++index) {
        const ReviewThread& thread = package.threads[index];
        const std::string path = indexed("threads", index);
        if (!thread_ids.insert(thread.id).second)
            return refuse(path + ".id", "thread identity is duplicated", Kind::DuplicateIdentity);
        CORVANE_TRY(validate_review_anchor(thread.anchor, package.snapshot.scene, path + ".anchor"));
        if (thread.comments.empty())
            return refuse(path + ".comments", "thread must have a root comment", Kind::InvalidValue);
        CORVANE_TRY(
            check_review_item_limit(thread.comments.size(), limits.max_comments_per_thread, path + ".comments"));
        total_comments = saturating_add(total_comments, thread.comments.size());
        CORVANE_TRY(check_comments(thread, path, limits, author_ids, comment_ids));
        CORVANE_TRY(check_history(thread, path, author_ids));
    }
    return check_review_item_limit(total_comments, limits.max_total_comments, "threads.comments");
}

Verdict check_layer(const std::optional<ReviewAnchorLayer>& layer, const document::Project& project,
                    std::string_view path) {
    if (!layer) return {};
    if (const auto* entity = std::get_if<document::EntityID>(&*layer)) {
        if (!project.entities.contains(*entity))
            return refuse(fmt::format("{}.layer", path), "entity does not exist in the project",
                          Kind::MissingReference);
    } else if (!project.groups.contains(std::get<document::GroupID>(*layer))) {
        return refuse(fmt::format("{}.layer", path), "group does not exist in the project", Kind::MissingReference);
    }
    return {};
}

const document::Project* find_project(const document::Scene& scene, document::ProjectID id) {
    return scene.projects.find(id);
}

} // namespace

std::string describe(const ReviewValidationError& error) { return fmt::format("{}: {}", error.path, error.message); }

Verdict check_review_item_limit(std::uint64_t count, std::uint64_t limit, std::string_view path) {
    if (count <= limit) return {};
    return refuse(std::string(path), fmt::format("contains {} items; limit is {}", count, limit), Kind::ItemLimit);
}

Verdict check_reviewer_exists(const UuidSet& author_ids, const Uuid& id, std::string_view path) {
    if (author_ids.contains(id)) return {};
    return refuse(std::string(path), "reviewer does not exist in the author directory", Kind::MissingReference);
}

Verdict validate_review_anchor(const ReviewAnchor& anchor, const document::Scene& scene, std::string_view path) {
    if (const auto* timeline = std::get_if<TimelineAnchor>(&anchor)) {
        if (!std::isfinite(timeline->seconds) || timeline->seconds < 0)
            return refuse(fmt::format("{}.seconds", path), "timeline time must be finite and non-negative",
                          Kind::InvalidValue);
        const document::Project* project = find_project(scene, timeline->project_id);
        if (!project)
            return refuse(fmt::format("{}.project_id", path), "project does not exist", Kind::MissingReference);
        if (timeline->seconds > project->timeline->settings.duration_seconds)
            return refuse(fmt::format("{}.seconds", path), "timeline time exceeds the project duration",
                          Kind::InvalidValue);
        if (timeline->animation_id && !project->timeline->clips.contains(*timeline->animation_id))
            return refuse(fmt::format("{}.animation_id", path), "animation does not exist in the project",
                          Kind::MissingReference);
        return check_layer(timeline->layer, *project, path);
    }
    const auto& canvas = std::get<CanvasAnchor>(anchor);
    if (!std::isfinite(canvas.x) || !std::isfinite(canvas.y))
        return refuse(fmt::format("{}.position", path), "canvas position must be finite", Kind::InvalidValue);
    const document::Project* project = find_project(scene, canvas.project_id);
    if (!project) return refuse(fmt::format("{}.project_id", path), "project does not exist", Kind::MissingReference);
    return check_layer(canvas.layer, *project, path);
}

Verdict validate_review_package(const ReviewPackage& package, const ReviewLimits& limits) {
    CORVANE_TRY(check_versions(package));
    CORVANE_TRY(check_counts(package, limits));
    UuidSet author_ids;
    CORVANE_TRY(check_authors(package.authors, limits, author_ids));
    CORVANE_TRY(check_share(package, limits, author_ids));
    return check_threads(package, limits, author_ids);
}

} // namespace corvane::review
