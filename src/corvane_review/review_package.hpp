#pragma once

#include "corvane_base/uuid.hpp"
#include "corvane_document/scene/scene.hpp"
#include "corvane_document/types/ids.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// A frozen copy of a document for reviewers, with its share, its authors and their comment threads. Written only.
// Times are milliseconds since the Unix epoch.
namespace corvane::review {

inline constexpr std::uint32_t current_review_schema_version = 1;

struct ReviewSnapshot {
    Uuid document_id;
    Uuid snapshot_id;
    std::optional<Uuid> parent_snapshot_id;
    std::uint64_t revision = 1;
    std::uint64_t created_at_unix_ms = 0;
    Uuid created_by;
    std::uint32_t document_schema_version = 1;
    document::Scene scene;
};

enum class ReviewPermission : std::uint8_t { View, Comment };

struct LinkDisabled {};
struct AnyoneWithLink {
    ReviewPermission permission = ReviewPermission::View;
};
using ReviewLinkAccess = std::variant<LinkDisabled, AnyoneWithLink>;

struct ReviewShareMember {
    Uuid reviewer_id;
    ReviewPermission permission = ReviewPermission::View;
};

struct ReviewShare {
    Uuid id;
    Uuid owner_id;
    ReviewLinkAccess link_access;
    std::vector<ReviewShareMember> members;
    std::optional<std::uint64_t> expires_at_unix_ms;
    std::optional<std::uint64_t> revoked_at_unix_ms;
};

struct ReviewAuthor {
    Uuid id;
    std::string display_name;
    std::optional<std::string> email;
    std::optional<std::string> avatar_url;
};

using ReviewAnchorLayer = std::variant<document::EntityID, document::GroupID>;

struct TimelineAnchor {
    document::ProjectID project_id;
    std::optional<ReviewAnchorLayer> layer;
    std::optional<document::ClipID> animation_id;
    double seconds = 0;
};
struct CanvasAnchor {
    document::ProjectID project_id;
    std::optional<ReviewAnchorLayer> layer;
    float x = 0;
    float y = 0;
};
using ReviewAnchor = std::variant<TimelineAnchor, CanvasAnchor>;

enum class ReviewThreadState : std::uint8_t { Open, Resolved };

struct ReviewComment {
    Uuid id;
    Uuid author_id;
    std::uint64_t created_at_unix_ms = 0;
    std::string body;
    std::vector<Uuid> mentions;
};

struct ReviewStateChange {
    ReviewThreadState state = ReviewThreadState::Open;
    Uuid changed_by;
    std::uint64_t changed_at_unix_ms = 0;
};

struct ReviewThread {
    Uuid id;
    ReviewAnchor anchor;
    ReviewThreadState state = ReviewThreadState::Open;
    std::vector<ReviewComment> comments; ///< The first is the root comment.
    std::vector<ReviewStateChange> state_history;
};

struct ReviewPackage {
    std::uint32_t schema_version = current_review_schema_version;
    ReviewSnapshot snapshot;
    ReviewShare share;
    std::vector<ReviewAuthor> authors;
    std::vector<ReviewThread> threads;
};

/// The bounds of a package; every check uses the defaults.
struct ReviewLimits {
    std::uint64_t max_package_bytes = 67'108'864;
    std::uint64_t max_projects = 10'000;
    std::uint64_t max_layers = 1'000'000;
    std::uint64_t max_animations = 1'000'000;
    std::uint64_t max_authors = 10'000;
    std::uint64_t max_share_members = 10'000;
    std::uint64_t max_threads = 50'000;
    std::uint64_t max_comments_per_thread = 5'000;
    std::uint64_t max_total_comments = 200'000;
    std::uint64_t max_mentions_per_comment = 1'000;
    std::uint64_t max_display_name_bytes = 256;
    std::uint64_t max_comment_body_bytes = 32'768;
};

inline constexpr std::uint64_t max_email_bytes = 320;
inline constexpr std::uint64_t max_avatar_url_bytes = 2048;

} // namespace corvane::review
