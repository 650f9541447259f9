#include "corvane_review/review_encoding.hpp"

#include "corvane_base/fnv.hpp"
#include "corvane_document/format/document_file.hpp"
#include "review_fixture.hpp"
#include "support/rich_document.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace corvane::review {
namespace {

using testing::HasSubstr;

const test::ReviewFixture fixture;

/// The text without the white space that lies outside strings.
std::string without_white_space(std::string_view text) {
    std::string kept;
    bool in_string = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char byte = text[at];
        if (in_string) {
            kept += byte;
            if (byte == '\\') {
                kept += text[++at];
            } else if (byte == '"') {
                in_string = false;
            }
        } else if (byte == '"') {
            in_string = true;
            kept += byte;
        } else if (byte != ' ' && byte != '\n' && byte != '\t' && byte != '\r') {
            kept += byte;
        }
    }
    return kept;
}

std::string pretty_scene(const document::Scene& scene) {
    json::Writer writer(json::Layout::Pretty);
    write_review_scene(writer, scene);
    return writer.take();
}

/// The value of `scene` in the document file of the same scene.
std::string compact_scene(const document::Scene& scene) {
    const std::string file = document::write_document_file_json({.scene = scene}).value();
    const std::string_view start = R"({"version":1,"scene":)";
    EXPECT_TRUE(file.starts_with(start));
    return file.substr(start.size(), file.size() - start.size() - 1);
}

ReviewPackage small_package() {
    ReviewPackage package = fixture.package();
    package.snapshot.scene = {};
    package.snapshot.scene.marks.insert(document::MarkID{Uuid{0xaa, 1}},
                                        {.name = "Intro", .position = {10, 20}, .size = 12});
    package.authors.pop_back();
    package.threads.clear();
    return package;
}

TEST(ReviewEncoding, WritesThePackageInThePrettyLayout) {
    const std::string expected = R"({
  "schema_version": 1,
  "snapshot": {
    "document_id": "00000000-0000-0d0c-0000-000000000001",
    "snapshot_id": "00000000-0000-005a-0000-000000000001",
    "parent_snapshot_id": null,
    "revision": 1,
    "created_at_unix_ms": 1000,
    "created_by": "00000000-0000-1111-0000-000000000001",
    "document_schema_version": 1,
    "scene": {
      "projects": {},
      "marks": {
        "00000000-0000-00aa-0000-000000000001": {
          "name": "Intro",
          "position": {
            "x": 10.0,
            "y": 20.0
          },
          "size": 12.0
        }
      }
    }
  },
  "share": {
    "id": "00000000-0000-005e-0000-000000000001",
    "owner_id": "00000000-0000-1111-0000-000000000001",
    "link_access": {
      "kind": "anyone_with_link",
      "permission": "view"
    }
  },
  "authors": [
    {
      "id": "00000000-0000-1111-0000-000000000001",
      "display_name": "Owner"
    }
  ],
  "threads": []
})";
    EXPECT_EQ(encode_review_package(small_package()).value(), expected);
}

TEST(ReviewEncoding, WritesOptionalMembersOnlyWhenPresent) {
    ReviewPackage package = fixture.package();
    package.snapshot.parent_snapshot_id = Uuid{0x5a, 0};
    package.share = {.id = Uuid{0x5e, 1},
                     .owner_id = fixture.owner,
                     .link_access = LinkDisabled{},
                     .members = {{.reviewer_id = fixture.reviewer, .permission = ReviewPermission::Comment}},
                     .expires_at_unix_ms = 9000,
                     .revoked_at_unix_ms = 8000};
    package.authors[1].email = "r@example.com";
    package.authors[1].avatar_url = "https://example.com/r.png";
    package.threads[0].comments[0].mentions = {fixture.owner, fixture.reviewer};
    package.threads[0].comments[0].body = "two\nlines";
    std::get<TimelineAnchor>(package.threads[0].anchor).animation_id = fixture.clip;
    ReviewThread canvas = package.threads[0];
    canvas.id = Uuid{0x7, 2};
    canvas.comments[0].id = Uuid{0xc, 2};
    canvas.comments[0].mentions.clear();
    canvas.anchor = CanvasAnchor{.project_id = fixture.project, .x = 1.5f, .y = -2};
    package.threads.push_back(canvas);

    const std::string text = encode_review_package(package).value();
    const std::string compact = without_white_space(text);
    EXPECT_THAT(compact, HasSubstr(R"("parent_snapshot_id":"00000000-0000-005a-0000-000000000000","revision":1)"));
    EXPECT_THAT(compact,
                HasSubstr(R"("link_access":{"kind":"disabled"},"members":[{"reviewer_id":")" +
                          fixture.reviewer.to_string() +
                          R"(","permission":"comment"}],"expires_at_unix_ms":9000,"revoked_at_unix_ms":8000})"));
    EXPECT_THAT(
        compact,
        HasSubstr(R"("display_name":"Reviewer","email":"r@example.com","avatar_url":"https://example.com/r.png"})"));
    EXPECT_THAT(compact, HasSubstr(R"("anchor":{"kind":"timeline","project_id":")" + fixture.project.uuid.to_string() +
                                   R"(","layer":{"kind":"entity","id":")" + fixture.entity.uuid.to_string() +
                                   R"("},"animation_id":")" + fixture.clip.uuid.to_string() + R"(","seconds":0.5})"));
    EXPECT_THAT(compact, HasSubstr(R"("body":"two\nlines","mentions":[")" + fixture.owner.to_string() + R"(",")" +
                                   fixture.reviewer.to_string() + R"("]})"));
    EXPECT_THAT(compact, HasSubstr(R"("anchor":{"kind":"canvas","project_id":")" + fixture.project.uuid.to_string() +
                                   R"(","position":{"x":1.5,"y":-2.0}},"state":"open")"));
    EXPECT_THAT(compact, HasSubstr(R"("body":"two\nlines"}],"state_history")"));
    EXPECT_THAT(compact, HasSubstr(R"("state_history":[{"state":"open","changed_by":")" + fixture.reviewer.to_string() +
                                   R"(","changed_at_unix_ms":2000}])"));
    EXPECT_THAT(text, HasSubstr("\n          \"body\": \"two\\nlines\",\n"));
}

TEST(ReviewEncoding, TheSceneLessItsWhiteSpaceIsTheDocumentFilesScene) {
    const auto file = document::decode_document_file(test::rich_document_text());
    ASSERT_TRUE(file) << document::describe(file.error());
    const std::string pretty = pretty_scene(file->scene);
    EXPECT_EQ(without_white_space(pretty), compact_scene(file->scene));
    EXPECT_THAT(pretty, testing::Not(HasSubstr(" \n")));
    EXPECT_THAT(pretty, testing::Not(HasSubstr("\t")));

    ReviewPackage package = fixture.package();
    package.snapshot.scene = file->scene;
    package.threads.clear();
    const std::string encoded = encode_review_package(package).value();
    EXPECT_THAT(without_white_space(encoded), HasSubstr("\"scene\":" + compact_scene(file->scene) + "},\"share\""));
}

TEST(ReviewEncoding, LaysOutTheSceneLevelByLevel) {
    EXPECT_EQ(pretty_scene({}), "{\n  \"projects\": {},\n  \"marks\": {}\n}");

    ReviewPackage package = fixture.package();
    document::Project& project = *package.snapshot.scene.projects.find(fixture.project);
    project.hierarchy = {document::HierarchyNode(fixture.entity)};
    const Bytes payload = {1, 2, 3};
    project.fonts = {{.id = fnv1a(payload), .family = "F", .bytes = SharedBytes(payload)}};
    package.snapshot.scene.marks.insert(document::MarkID{Uuid{0xaa, 1}},
                                        {.name = "x", .position = {std::numeric_limits<float>::infinity(), 0}});
    const std::string text = encode_review_package(package).value();
    EXPECT_THAT(text, HasSubstr("\n          \"hierarchy\": [\n            {\n              \"entity\": \"" +
                                fixture.entity.uuid.to_string() + "\"\n            }\n          ],\n"));
    EXPECT_THAT(text, HasSubstr("\n              \"bytes\": [\n                1,\n                2,\n"
                                "                3\n              ]"));
    EXPECT_THAT(text, HasSubstr("\n            \"x\": null,\n"));
    EXPECT_THAT(text, testing::Not(HasSubstr("\"media\"")));
}

TEST(ReviewEncoding, RefusesAnInvalidOrOversizedPackage) {
    ReviewPackage package = fixture.package();
    package.snapshot.revision = 0;
    EXPECT_EQ(describe(encode_review_package(package).error()),
              "invalid review package: snapshot.revision: revision must be positive");

    // A mark's name brings the file to the limit exactly.
    package = small_package();
    const std::size_t base = encode_review_package(package).value().size();
    const std::uint64_t limit = ReviewLimits{}.max_package_bytes;
    document::Mark& mark = package.snapshot.scene.marks.begin()->second;
    mark.name = std::string(limit - base + mark.name.size(), 'm');
    EXPECT_EQ(encode_review_package(package).value().size(), limit);
    mark.name += 'm';
    EXPECT_EQ(describe(encode_review_package(package).error()), "review package is 67108865 bytes; limit is 67108864");

    // A font whose pretty bytes take some 90 MB, one line each: the error tells the size the whole text would have.
    // Its content id keeps one length, so that each byte adds the same to the text.
    const auto with_font = [&](std::size_t length) {
        ReviewPackage with = fixture.package();
        const Bytes payload(length, 255);
        with.snapshot.scene.projects.find(fixture.project)->fonts = {
            {.id = ~std::uint64_t{0}, .family = "F", .bytes = SharedBytes(payload)}};
        return encode_review_package(with);
    };
    const std::uint64_t one_byte = with_font(1).value().size();
    const std::uint64_t per_byte = with_font(2).value().size() - one_byte;
    constexpr std::uint64_t large = 4'000'000;
    EXPECT_EQ(describe(with_font(large).error()),
              fmt::format("review package is {} bytes; limit is 67108864", one_byte + (large - 1) * per_byte));
}

TEST(ReviewConstruction, AssemblesOnlyAValidPackage) {
    ReviewPackage parts = fixture.package();
    const auto package = new_review_package(parts.snapshot, parts.share, parts.authors, parts.threads);
    ASSERT_TRUE(package);
    EXPECT_EQ(package->schema_version, 1u);

    parts.snapshot.created_by = Uuid{9, 9};
    const auto refused = new_review_package(parts.snapshot, parts.share, parts.authors, parts.threads);
    ASSERT_FALSE(refused);
    EXPECT_EQ(describe(refused.error()), "snapshot.created_by: reviewer does not exist in the author directory");
}

} // namespace
} // namespace corvane::review
