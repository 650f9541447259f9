#include "corvane_document/format/document_file.hpp"
#include "corvane_project_store/atomic_store.hpp"
#include "corvane_project_store/package/package_assembly.hpp"
#include "corvane_project_store/project_file.hpp"
#include "corvane_project_store/recovery/recovery_snapshots.hpp"
#include "corvane_project_store/store_fixtures.hpp"
#include "support/resident_peak.hpp"
#include "support/scratch_folder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// A document whose file would pass the store's limit is refused with its whole length, at no more cost in memory than
// the limit: the text past it is counted, not held.

namespace corvane::project_store {
namespace {

using namespace test;
using corvane::test::forget_peak;
using corvane::test::peak_tells_what_is_held;
using corvane::test::resident_peak;

/// Ten image entities that share one payload of 16 MiB: a document of little more than that, whose file spells the
/// payload out ten times, four characters a byte, 640 MiB in all.
document::Scene oversized_scene() {
    const SharedBytes payload(Bytes(16 << 20, 255));
    document::Project project = empty_project("Wall");
    for (std::uint8_t number = 0; number < 10; ++number) {
        const auto id = id_of<document::EntityID>(number);
        project.entities.insert(id, image_entity(payload));
        project.hierarchy.push_back(id);
    }
    document::Scene scene;
    scene.projects.insert(id_of<document::ProjectID>(1), std::move(project));
    return scene;
}

/// The length of the object that `write_members` writes, counted without holding it.
std::uint64_t whole_length(const std::function<void(json::Writer&)>& write_members) {
    std::uint64_t length = 0;
    json::Writer writer(json::Layout::Compact, [&](std::string_view piece) { length += piece.size(); });
    writer.begin_object();
    write_members(writer);
    writer.end_object();
    writer.take();
    return length;
}

/// Room for what the encoder holds beside the text: the headroom of its buffer and the package's records.
constexpr std::uint64_t beside_the_text = 64 << 20;

void expect_held_within_limit(std::uint64_t before) {
    if constexpr (peak_tells_what_is_held) {
        EXPECT_LT(resident_peak() - before, max_project_bytes + beside_the_text);
    }
}

TEST(OversizedDocument, IsNotSavedAndCostsNoMoreThanTheLimit) {
    const corvane::test::ScratchFolder folder;
    const document::Scene scene = oversized_scene();
    const std::uint64_t length = whole_length([&](json::Writer& writer) {
        document::write_document_members(writer, scene);
        writer.key("package");
        write_package_manifest(writer, collect_package_assets(scene, {}));
    });
    ASSERT_GT(length, max_project_bytes);

    const std::uint64_t before = forget_peak();
    const auto saved = write_project_file(folder / "Wall.lumenfold", scene, {});
    expect_held_within_limit(before);
    ASSERT_FALSE(saved);
    EXPECT_EQ(describe(saved.error()), fmt::format("project '{}' is {} bytes; maximum is 536870912",
                                                   (folder / "Wall.lumenfold").string(), length));
    EXPECT_THAT(folder.names(), testing::IsEmpty());
}

TEST(OversizedDocument, IsNotAutosavedAndCostsNoMoreThanTheLimit) {
    const corvane::test::ScratchFolder folder;
    const RecoveryKey key = RecoveryKey::make("active-document").value();
    ASSERT_TRUE(save_recovery_snapshot(folder.path(), key, one_project_scene("Earlier")));
    const document::Scene scene = oversized_scene();
    const std::uint64_t length =
        whole_length([&](json::Writer& writer) { document::write_document_members(writer, scene); });
    ASSERT_GT(length, max_project_bytes);

    const std::uint64_t before = forget_peak();
    const auto saved = save_recovery_snapshot(folder.path(), key, scene);
    expect_held_within_limit(before);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().kind, RecoveryError::Kind::Store);
    EXPECT_EQ(saved.error().store.kind, ProjectStoreError::Kind::TooLarge);
    EXPECT_EQ(saved.error().store.size, length);
    EXPECT_EQ(load_recovery_snapshot(folder.path(), key).value().scene, one_project_scene("Earlier"));
}

} // namespace
} // namespace corvane::project_store
