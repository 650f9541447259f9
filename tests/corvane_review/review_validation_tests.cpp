#include "corvane_review/validation/review_validation.hpp"

#include "review_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace corvane::review {
namespace {

using Kind = ReviewValidationKind;
using Change = std::function<void(ReviewPackage&)>;

struct Refusal {
    std::string_view name;
    Change change;
    std::string path;
    std::string message;
    Kind kind;
};

const test::ReviewFixture fixture;

ReviewThread& thread_of(ReviewPackage& package) { return package.threads.front(); }
ReviewComment& root_of(ReviewPackage& package) { return thread_of(package).comments.front(); }
TimelineAnchor& timeline_of(ReviewPackage& package) { return std::get<TimelineAnchor>(thread_of(package).anchor); }

ReviewAuthor author(std::uint64_t number) { return {.id = Uuid{0xa, number}, .display_name = "Author"}; }

ReviewThread second_thread(Uuid comment_id) {
    ReviewThread thread = fixture.package().threads.front();
    thread.id = Uuid{0x7, 2};
    thread.comments.front().id = comment_id;
    return thread;
}

void add_history(ReviewPackage& package, ReviewThreadState state, std::uint64_t at) {
    thread_of(package).state_history.push_back({.state = state, .changed_by = fixture.owner, .changed_at_unix_ms = at});
    thread_of(package).state = state;
}

Result<void, ReviewValidationError> validate(const Change& change) {
    ReviewPackage package = fixture.package();
    change(package);
    return validate_review_package(package, ReviewLimits{});
}

TEST(ReviewValidation, ReportsTheFirstProblemAtItsPath) {
    using enum ReviewThreadState;
    const Refusal refusals[] = {
        {"schema before revision",
         [](ReviewPackage& p) {
             p.schema_version = 2;
             p.snapshot.revision = 0;
         },
         "schema_version", "package schema version is not current", Kind::InvalidValue},
        {"document schema", [](ReviewPackage& p) { p.snapshot.document_schema_version = 2; },
         "snapshot.document_schema_version", "embedded document schema version is not current", Kind::InvalidValue},
        {"revision", [](ReviewPackage& p) { p.snapshot.revision = 0; }, "snapshot.revision",
         "revision must be positive", Kind::InvalidValue},
        {"own parent", [](ReviewPackage& p) { p.snapshot.parent_snapshot_id = p.snapshot.snapshot_id; },
         "snapshot.parent_snapshot_id", "snapshot cannot be its own parent", Kind::InvalidValue},
        {"authors over the limit",
         [](ReviewPackage& p) {
             for (std::uint64_t number = 0; p.authors.size() < 10'001; ++number) p.authors.push_back(author(number));
         },
         "authors", "contains 10001 items; limit is 10000", Kind::ItemLimit},
        {"duplicate author", [](ReviewPackage& p) { p.authors.push_back(p.authors[0]); }, "authors[2].id",
         "author identity is duplicated", Kind::DuplicateIdentity},
        {"blank name", [](ReviewPackage& p) { p.authors[1].display_name = " \u2003 "; }, "authors[1].display_name",
         "display name must be non-empty and within the byte limit", Kind::InvalidValue},
        {"long name", [](ReviewPackage& p) { p.authors[1].display_name = std::string(257, 'n'); },
         "authors[1].display_name", "display name must be non-empty and within the byte limit", Kind::InvalidValue},
        {"long email", [](ReviewPackage& p) { p.authors[0].email = std::string(321, 'e'); }, "authors[0].email",
         "email must be non-empty and at most 320 bytes", Kind::InvalidValue},
        {"blank avatar", [](ReviewPackage& p) { p.authors[0].avatar_url = "   "; }, "authors[0].avatar_url",
         "avatar URL must be non-empty and at most 2048 bytes", Kind::InvalidValue},
        {"long avatar", [](ReviewPackage& p) { p.authors[0].avatar_url = " " + std::string(2048, 'u'); },
         "authors[0].avatar_url", "avatar URL must be non-empty and at most 2048 bytes", Kind::InvalidValue},
        {"unknown creator",
         [](ReviewPackage& p) {
             p.snapshot.created_by = Uuid{9, 9};
         },
         "snapshot.created_by", "reviewer does not exist in the author directory", Kind::MissingReference},
        {"unknown owner",
         [](ReviewPackage& p) {
             p.share.owner_id = Uuid{9, 9};
         },
         "share.owner_id", "reviewer does not exist in the author directory", Kind::MissingReference},
        {"owner as member", [](ReviewPackage& p) { p.share.members = {{.reviewer_id = fixture.owner}}; },
         "share.members[0].reviewer_id", "owner must not be duplicated as a member", Kind::InvalidValue},
        {"member twice",
         [](ReviewPackage& p) {
             p.share.members = {{.reviewer_id = fixture.reviewer}, {.reviewer_id = fixture.reviewer}};
         },
         "share.members[1].reviewer_id", "share member is duplicated", Kind::DuplicateIdentity},
        {"unknown member",
         [](ReviewPackage& p) {
             p.share.members = {{.reviewer_id = Uuid{9, 9}}};
         },
         "share.members[0].reviewer_id", "reviewer does not exist in the author directory", Kind::MissingReference},
        {"expiry at creation", [](ReviewPackage& p) { p.share.expires_at_unix_ms = 1000; }, "share.expires_at_unix_ms",
         "share expiry must be after snapshot creation", Kind::InvalidValue},
        {"revoked after expiry",
         [](ReviewPackage& p) {
             p.share.expires_at_unix_ms = 5000;
             p.share.revoked_at_unix_ms = 5001;
         },
         "share.revoked_at_unix_ms", "revocation cannot occur after share expiry", Kind::InvalidValue},
        {"duplicate thread",
         [](ReviewPackage& p) {
             p.threads.push_back(second_thread(Uuid{0xc, 2}));
             p.threads[1].id = p.threads[0].id;
         },
         "threads[1].id", "thread identity is duplicated", Kind::DuplicateIdentity},
        {"negative time before project",
         [](ReviewPackage& p) {
             timeline_of(p).seconds = -1;
             timeline_of(p).project_id = document::ProjectID{Uuid{9, 9}};
         },
         "threads[0].anchor.seconds", "timeline time must be finite and non-negative", Kind::InvalidValue},
        {"infinite time", [](ReviewPackage& p) { timeline_of(p).seconds = std::numeric_limits<double>::infinity(); },
         "threads[0].anchor.seconds", "timeline time must be finite and non-negative", Kind::InvalidValue},
        {"unknown project",
         [](ReviewPackage& p) {
             timeline_of(p).project_id = document::ProjectID{Uuid{9, 9}};
         },
         "threads[0].anchor.project_id", "project does not exist", Kind::MissingReference},
        {"past the duration", [](ReviewPackage& p) { timeline_of(p).seconds = 5.000001; }, "threads[0].anchor.seconds",
         "timeline time exceeds the project duration", Kind::InvalidValue},
        {"unknown clip",
         [](ReviewPackage& p) {
             timeline_of(p).animation_id = document::ClipID{Uuid{9, 9}};
         },
         "threads[0].anchor.animation_id", "animation does not exist in the project", Kind::MissingReference},
        {"unknown entity",
         [](ReviewPackage& p) {
             timeline_of(p).layer = document::EntityID{Uuid{9, 9}};
         },
         "threads[0].anchor.layer", "entity does not exist in the project", Kind::MissingReference},
        {"group id as entity", [](ReviewPackage& p) { timeline_of(p).layer = document::EntityID{fixture.group.uuid}; },
         "threads[0].anchor.layer", "entity does not exist in the project", Kind::MissingReference},
        {"unknown group",
         [](ReviewPackage& p) {
             thread_of(p).anchor = CanvasAnchor{.project_id = fixture.project, .layer = document::GroupID{Uuid{9, 9}}};
         },
         "threads[0].anchor.layer", "group does not exist in the project", Kind::MissingReference},
        {"canvas position",
         [](ReviewPackage& p) {
             thread_of(p).anchor = CanvasAnchor{.project_id = document::ProjectID{Uuid{9, 9}},
                                                .y = std::numeric_limits<float>::quiet_NaN()};
         },
         "threads[0].anchor.position", "canvas position must be finite", Kind::InvalidValue},
        {"no root comment", [](ReviewPackage& p) { thread_of(p).comments.clear(); }, "threads[0].comments",
         "thread must have a root comment", Kind::InvalidValue},
        {"comment id in two threads", [](ReviewPackage& p) { p.threads.push_back(second_thread(root_of(p).id)); },
         "threads[1].comments[0].id", "comment identity is duplicated", Kind::DuplicateIdentity},
        {"unknown comment author",
         [](ReviewPackage& p) {
             root_of(p).author_id = Uuid{9, 9};
         },
         "threads[0].comments[0].author_id", "reviewer does not exist in the author directory", Kind::MissingReference},
        {"body of spaces", [](ReviewPackage& p) { root_of(p).body = " \n\t "; }, "threads[0].comments[0].body",
         "comment must be non-empty and within the byte limit", Kind::InvalidValue},
        {"long body of spaces", [](ReviewPackage& p) { root_of(p).body = "x" + std::string(32'768, ' '); },
         "threads[0].comments[0].body", "comment must be non-empty and within the byte limit", Kind::InvalidValue},
        {"comments out of order",
         [](ReviewPackage& p) {
             ReviewComment reply = root_of(p);
             reply.id = Uuid{0xc, 9};
             reply.created_at_unix_ms = 1999;
             thread_of(p).comments.push_back(reply);
         },
         "threads[0].comments[1].created_at_unix_ms", "comments must be ordered by creation time", Kind::InvalidValue},
        {"unknown mention",
         [](ReviewPackage& p) {
             root_of(p).mentions = {fixture.owner, Uuid{9, 9}};
         },
         "threads[0].comments[0].mentions[1]", "reviewer does not exist in the author directory",
         Kind::MissingReference},
        {"mention twice",
         [](ReviewPackage& p) {
             root_of(p).mentions = {fixture.owner, fixture.owner};
         },
         "threads[0].comments[0].mentions[1]", "mention is duplicated", Kind::DuplicateIdentity},
        {"no history", [](ReviewPackage& p) { thread_of(p).state_history.clear(); }, "threads[0].state_history",
         "thread state history must not be empty", Kind::InconsistentHistory},
        {"history starts resolved", [](ReviewPackage& p) { thread_of(p).state_history[0].state = Resolved; },
         "threads[0].state_history[0].state", "thread history must start open", Kind::InconsistentHistory},
        {"unknown changer",
         [](ReviewPackage& p) {
             thread_of(p).state_history[0].changed_by = Uuid{9, 9};
         },
         "threads[0].state_history[0].changed_by", "reviewer does not exist in the author directory",
         Kind::MissingReference},
        {"change before the root comment",
         [](ReviewPackage& p) { thread_of(p).state_history[0].changed_at_unix_ms = 1999; },
         "threads[0].state_history[0].changed_at_unix_ms", "state changes must be ordered after the root comment",
         Kind::InconsistentHistory},
        {"changes going back", [](ReviewPackage& p) { add_history(p, Resolved, 1999); },
         "threads[0].state_history[1].changed_at_unix_ms", "state changes must be ordered after the root comment",
         Kind::InconsistentHistory},
        {"open twice", [](ReviewPackage& p) { add_history(p, Open, 3000); }, "threads[0].state_history[1].state",
         "consecutive state changes must alternate", Kind::InconsistentHistory},
        {"state against history", [](ReviewPackage& p) { thread_of(p).state = Resolved; }, "threads[0].state",
         "thread state must match its latest history entry", Kind::InconsistentHistory},
    };
    for (const Refusal& refusal : refusals) {
        const auto verdict = validate(refusal.change);
        ASSERT_FALSE(verdict) << refusal.name;
        EXPECT_EQ(verdict.error(), (ReviewValidationError{refusal.path, refusal.message, refusal.kind}))
            << refusal.name;
    }
}

TEST(ReviewValidation, AcceptsTheBoundsThemselves) {
    const Change accepted[] = {
        [](ReviewPackage& p) {
            for (std::uint64_t number = 0; p.authors.size() < 10'000; ++number) p.authors.push_back(author(number));
        },
        [](ReviewPackage& p) { p.authors[1].display_name = "  " + std::string(256, 'n') + "\u00a0 "; },
        [](ReviewPackage& p) { p.authors[1].email = std::string(320, 'e'); },
        [](ReviewPackage& p) { p.authors[1].avatar_url = std::string(2048, 'u'); },
        [](ReviewPackage& p) { root_of(p).body = std::string(32'768, 'b'); },
        [](ReviewPackage& p) { timeline_of(p).seconds = 5; },
        [](ReviewPackage& p) { timeline_of(p).seconds = -0.0; },
        [](ReviewPackage& p) {
            timeline_of(p).animation_id = fixture.clip;
            timeline_of(p).layer = fixture.group;
        },
        [](ReviewPackage& p) {
            add_history(p, ReviewThreadState::Resolved, 2000);
            add_history(p, ReviewThreadState::Open, 2000);
        },
        [](ReviewPackage& p) {
            p.share.expires_at_unix_ms = 1001;
            p.share.revoked_at_unix_ms = 1001;
        },
        [](ReviewPackage& p) { p.share.revoked_at_unix_ms = 0; },
        [](ReviewPackage& p) { p.threads.clear(); },
        [](ReviewPackage& p) { p.share.members = {{.reviewer_id = fixture.reviewer}}; },
    };
    for (std::size_t index = 0; index < std::size(accepted); ++index) {
        const auto verdict = validate(accepted[index]);
        EXPECT_TRUE(verdict) << index << ": " << describe(verdict.error());
    }
}

TEST(ReviewValidation, CountsLayersAndItemsAgainstTheirLimits) {
    EXPECT_TRUE(check_review_item_limit(10, 10, "x"));
    EXPECT_EQ(check_review_item_limit(11, 10, "x").error().message, "contains 11 items; limit is 10");

    ReviewPackage package = fixture.package();
    ReviewLimits limits;
    limits.max_layers = 1;
    EXPECT_EQ(validate_review_package(package, limits).error().path, "snapshot.scene.layers");
    limits = {};
    limits.max_animations = 0;
    EXPECT_EQ(validate_review_package(package, limits).error().path, "snapshot.scene.animations");
    limits = {};
    limits.max_total_comments = 1;
    package.threads.push_back(second_thread(Uuid{0xc, 2}));
    EXPECT_EQ(validate_review_package(package, limits).error(),
              (ReviewValidationError{"threads.comments", "contains 2 items; limit is 1", Kind::ItemLimit}));
}

} // namespace
} // namespace corvane::review
