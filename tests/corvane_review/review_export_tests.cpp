#include "corvane_review/review_export.hpp"

#include "corvane_json/parser.hpp"
#include "support/scratch_folder.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace corvane::review {
namespace {

document::Scene one_project_scene() {
    document::Scene scene;
    document::Project project;
    project.name = "Launch";
    scene.projects.insert(document::ProjectID{Uuid{0x3, 3}}, project);
    return scene;
}

struct Exported {
    std::string text;
    json::Tree tree;
    json::Value root() const { return tree.root(); }
};

Exported read_package(const test::ScratchFolder& folder, const std::string& name) {
    std::string text = folder.read(name);
    json::Tree tree = json::parse(text).value();
    return {std::move(text), std::move(tree)};
}

TEST(ReviewExport, NumbersRevisionsAndNamesTheEarlierSnapshot) {
    const test::ScratchFolder folder;
    IdSource ids(7);
    ReviewIdentity identity = new_review_identity(ids);
    const ReviewIdentity fresh = identity;
    const document::Scene scene = one_project_scene();

    ASSERT_TRUE(export_review_package(identity, scene, folder / "first.lumenfold-review", 1234, ids));
    const Exported first = read_package(folder, "first.lumenfold-review");
    const json::Value snapshot = first.root()["snapshot"];
    EXPECT_EQ(snapshot["revision"].as_u64(), 1u);
    EXPECT_TRUE(snapshot["parent_snapshot_id"].is_null());
    EXPECT_EQ(snapshot["created_at_unix_ms"].as_u64(), 1234u);
    EXPECT_EQ(snapshot["document_id"].as_string(), fresh.document_id.to_string());
    EXPECT_EQ(snapshot["created_by"].as_string(), fresh.owner_id.to_string());

    const json::Value authors = first.root()["authors"];
    ASSERT_EQ(authors.elements().size(), 1u);
    EXPECT_EQ(authors.elements()[0]["display_name"].as_string(), "Local owner");
    EXPECT_EQ(authors.elements()[0].members().size(), 2u);
    const json::Value share = first.root()["share"];
    EXPECT_EQ(share["id"].as_string(), fresh.share_id.to_string());
    EXPECT_EQ(share["link_access"]["kind"].as_string(), "anyone_with_link");
    EXPECT_EQ(share["link_access"]["permission"].as_string(), "view");
    EXPECT_FALSE(share.find("members"));
    EXPECT_TRUE(first.root()["threads"].is_array());
    EXPECT_TRUE(first.root()["threads"].elements().empty());
    EXPECT_TRUE(first.text.ends_with("\n  \"threads\": []\n}"));

    // A failed export changes nothing.
    const ReviewIdentity after_first = identity;
    const auto failed = export_review_package(identity, scene, folder / "missing" / "x.lumenfold-review", 2000, ids);
    ASSERT_FALSE(failed);
    EXPECT_TRUE(describe(failed.error()).starts_with("review package could not be written: "));
    EXPECT_EQ(identity, after_first);

    ASSERT_TRUE(export_review_package(identity, scene, folder / "second.lumenfold-review", 3000, ids));
    const Exported second = read_package(folder, "second.lumenfold-review");
    EXPECT_EQ(second.root()["snapshot"]["revision"].as_u64(), 2u);
    EXPECT_EQ(second.root()["snapshot"]["parent_snapshot_id"].as_string(), snapshot["snapshot_id"].as_string());
    EXPECT_NE(second.root()["snapshot"]["snapshot_id"].as_string(), snapshot["snapshot_id"].as_string());
    EXPECT_EQ(identity.next_revision, 3u);
}

TEST(ReviewExport, StopsWhenTheCounterIsExhausted) {
    const test::ScratchFolder folder;
    IdSource ids(8);
    ReviewIdentity identity = new_review_identity(ids);
    identity.next_revision = std::numeric_limits<std::uint64_t>::max();
    const auto result = export_review_package(identity, {}, folder / "x.lumenfold-review", 1, ids);
    ASSERT_FALSE(result);
    EXPECT_EQ(describe(result.error()), "the review revision counter is exhausted");
    EXPECT_TRUE(folder.names().empty());
}

TEST(ReviewExport, DescribesEachFailureAfterItsPrefix) {
    const ReviewValidationError invalid{"snapshot.created_by", "reviewer does not exist in the author directory",
                                        ReviewValidationKind::MissingReference};
    EXPECT_EQ(describe(ReviewExportError(invalid)),
              "review metadata is invalid: snapshot.created_by: reviewer does not exist in the author directory");
    EXPECT_EQ(describe(ReviewExportError(ReviewPackageError(invalid))),
              "review package encoding failed: invalid review package: snapshot.created_by: reviewer does not exist "
              "in the author directory");
}

TEST(ReviewExport, NamesTheFile) {
    const document::Scene scene = one_project_scene();
    EXPECT_EQ(review_base_name(std::filesystem::path("/a/Card one.lumenfold"), scene, "Untitled"), "Card one");
    EXPECT_EQ(review_base_name(std::filesystem::path("/a/\xff.lumenfold"), scene, "Untitled"), "Launch");
    EXPECT_EQ(review_base_name(std::nullopt, scene, "Untitled"), "Launch");
    EXPECT_EQ(review_base_name(std::nullopt, {}, "Sin título"), "Sin título");
    EXPECT_EQ(review_base_name(std::filesystem::path("/a/Café 予告.lumenfold"), scene, "Untitled"), "Café 予告");
    document::Scene slashed = scene;
    slashed.projects.begin()->second.name = "Q1/Q2 launch";
    EXPECT_EQ(review_base_name(std::nullopt, slashed, "Untitled"), "Q1-Q2 launch");
    document::Scene blank = scene;
    blank.projects.begin()->second.name = " ";
    EXPECT_EQ(review_base_name(std::nullopt, blank, "Ohne Titel"), "Ohne Titel");
}

TEST(ReviewExport, CountsMillisecondsFromTheEpoch) {
    using namespace std::chrono;
    EXPECT_EQ(unix_milliseconds(system_clock::time_point(milliseconds(1'700'000'000'123))), 1'700'000'000'123u);
    EXPECT_EQ(unix_milliseconds(system_clock::time_point(milliseconds(-5))), 0u);
}

} // namespace
} // namespace corvane::review
