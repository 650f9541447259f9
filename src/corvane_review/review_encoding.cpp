#include "corvane_review/review_encoding.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_document/format/document_file.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace corvane::review {
namespace {

constexpr std::size_t initial_buffer_bytes = 128;

std::string_view permission_word(ReviewPermission permission) {
    return permission == ReviewPermission::View ? "view" : "comment";
}

std::string_view state_word(ReviewThreadState state) { return state == ReviewThreadState::Open ? "open" : "resolved"; }

void write_id(json::Writer& writer, std::string_view key, const Uuid& id) { writer.member(key, id.to_string()); }

void write_snapshot(json::Writer& writer, const ReviewSnapshot& snapshot) {
    writer.begin_object();
    write_id(writer, "document_id", snapshot.document_id);
    write_id(writer, "snapshot_id", snapshot.snapshot_id);
    writer.key("parent_snapshot_id");
    if (snapshot.parent_snapshot_id) {
        writer.value(snapshot.parent_snapshot_id->to_string());
    } else {
        writer.null();
    }
    writer.member("revision", snapshot.revision);
    writer.member("created_at_unix_ms", snapshot.created_at_unix_ms);
    write_id(writer, "created_by", snapshot.created_by);
    writer.member("document_schema_version", snapshot.document_schema_version);
    writer.key("scene");
    write_review_scene(writer, snapshot.scene);
    writer.end_object();
}

void write_share(json::Writer& writer, const ReviewShare& share) {
    writer.begin_object();
    write_id(writer, "id", share.id);
    write_id(writer, "owner_id", share.owner_id);
    writer.key("link_access");
    writer.begin_object();
    match(
        share.link_access, [&](const LinkDisabled&) { writer.member("kind", "disabled"); },
        [&](const AnyoneWithLink& link) {
            writer.member("kind", "anyone_with_link");
            writer.member("permission", permission_word(link.permission));
        });
    writer.end_object();
    if (!share.members.empty()) {
        writer.key("members");
        writer.begin_array();
        for (const ReviewShareMember& member : share.members) {
            writer.begin_object();
            write_id(writer, "reviewer_id", member.reviewer_id);
            writer.member("permission", permission_word(member.permission));
            writer.end_object();
        }
        writer.end_array();
    }
    if (share.expires_at_unix_ms) writer.member("expires_at_unix_ms", *share.expires_at_unix_ms);
    if (share.revoked_at_unix_ms) writer.member("revoked_at_unix_ms", *share.revoked_at_unix_ms);
    writer.end_object();
}

void write_author(json::Writer& writer, const ReviewAuthor& author) {
    writer.begin_object();
    write_id(writer, "id", author.id);
    writer.member("display_name", author.display_name);
    if (author.email) writer.member("email", *author.email);
    if (author.avatar_url) writer.member("avatar_url", *author.avatar_url);
    writer.end_object();
}

void write_layer(json::Writer& writer, const std::optional<ReviewAnchorLayer>& layer) {
    if (!layer) return;
    writer.key("layer");
    writer.begin_object();
    match(
        *layer,
        [&](const document::EntityID& entity) {
            writer.member("kind", "entity");
            write_id(writer, "id", entity.uuid);
        },
        [&](const document::GroupID& group) {
            writer.member("kind", "group");
            write_id(writer, "id", group.uuid);
        });
    writer.end_object();
}

void write_anchor(json::Writer& writer, const ReviewAnchor& anchor) {
    writer.begin_object();
    match(
        anchor,
        [&](const TimelineAnchor& timeline) {
            writer.member("kind", "timeline");
            write_id(writer, "project_id", timeline.project_id.uuid);
            write_layer(writer, timeline.layer);
            if (timeline.animation_id) write_id(writer, "animation_id", timeline.animation_id->uuid);
            writer.member("seconds", timeline.seconds);
        },
        [&](const CanvasAnchor& canvas) {
            writer.member("kind", "canvas");
            write_id(writer, "project_id", canvas.project_id.uuid);
            write_layer(writer, canvas.layer);
            writer.key("position");
            writer.begin_object();
            writer.member("x", canvas.x);
            writer.member("y", canvas.y);
            writer.end_object();
        });
    writer.end_object();
}

void write_comment(json::Writer& writer, const ReviewComment& comment) {
    writer.begin_object();
    write_id(writer, "id", comment.id);
    write_id(writer, "author_id", comment.author_id);
    writer.member("created_at_unix_ms", comment.created_at_unix_ms);
    writer.member("body", comment.body);
    if (!comment.mentions.empty()) {
        writer.key("mentions");
        writer.begin_array();
        for (const Uuid& mention : comment.mentions) writer.value(mention.to_string());
        writer.end_array();
    }
    writer.end_object();
}

void write_thread(json::Writer& writer, const ReviewThread& thread) {
    writer.begin_object();
    write_id(writer, "id", thread.id);
    writer.key("anchor");
    write_anchor(writer, thread.anchor);
    writer.member("state", state_word(thread.state));
    writer.key("comments");
    writer.begin_array();
    for (const ReviewComment& comment : thread.comments) write_comment(writer, comment);
    writer.end_array();
    writer.key("state_history");
    writer.begin_array();
    for (const ReviewStateChange& change : thread.state_history) {
        writer.begin_object();
        writer.member("state", state_word(change.state));
        write_id(writer, "changed_by", change.changed_by);
        writer.member("changed_at_unix_ms", change.changed_at_unix_ms);
        writer.end_object();
    }
    writer.end_array();
    writer.end_object();
}

void write_package(json::Writer& writer, const ReviewPackage& package) {
    writer.begin_object();
    writer.member("schema_version", package.schema_version);
    writer.key("snapshot");
    write_snapshot(writer, package.snapshot);
    writer.key("share");
    write_share(writer, package.share);
    writer.key("authors");
    writer.begin_array();
    for (const ReviewAuthor& author : package.authors) write_author(writer, author);
    writer.end_array();
    writer.key("threads");
    writer.begin_array();
    for (const ReviewThread& thread : package.threads) write_thread(writer, thread);
    writer.end_array();
    writer.end_object();
}

} // namespace

std::string describe(const ReviewPackageError& error) {
    return match(
        error,
        [](const ReviewTooLarge& too_large) {
            return fmt::format("review package is {} bytes; limit is {}", too_large.size, too_large.limit);
        },
        [](const json::Error& json) { return "invalid review package JSON: " + json.message; },
        [](const ReviewValidationError& invalid) { return "invalid review package: " + describe(invalid); });
}

Result<ReviewPackage, ReviewValidationError> new_review_package(ReviewSnapshot snapshot, ReviewShare share,
                                                                std::vector<ReviewAuthor> authors,
                                                                std::vector<ReviewThread> threads) {
    ReviewPackage package{
        .schema_version = current_review_schema_version,
        .snapshot = std::move(snapshot),
        .share = std::move(share),
        .authors = std::move(authors),
        .threads = std::move(threads),
    };
    CORVANE_TRY(validate_review_package(package, ReviewLimits{}));
    return package;
}

Result<std::string, ReviewPackageError> encode_review_package(const ReviewPackage& package) {
    const ReviewLimits limits;
    if (auto valid = validate_review_package(package, limits); !valid) return fail(ReviewPackageError(valid.error()));

    std::string text;
    text.reserve(initial_buffer_bytes);
    json::Writer writer(json::Layout::Pretty, [&](std::string_view piece) {
        // Growing by doubling would reserve up to twice the limit for text that is then refused.
        if (text.size() + piece.size() > text.capacity()) {
            const std::size_t doubled = std::min<std::size_t>(2 * text.capacity(), limits.max_package_bytes + 1);
            text.reserve(std::max(text.size() + piece.size(), doubled));
        }
        text += piece;
    });
    // Past the limit the text is only counted, so that refusing a package costs no more than the limit and still
    // tells its real size.
    writer.limit_to(limits.max_package_bytes, json::PastLimit::Count);
    write_package(writer, package);
    // A number that is not finite stands as null, as in the document file; validation refuses the package's own.
    writer.take();
    if (writer.passed_limit()) {
        const ReviewTooLarge too_large{.size = writer.length(), .limit = limits.max_package_bytes};
        std::string().swap(text);
        return fail(ReviewPackageError(too_large));
    }
    return text;
}

void write_review_scene(json::Writer& writer, const document::Scene& scene) {
    document::write_scene_json(writer, scene);
}

} // namespace corvane::review
