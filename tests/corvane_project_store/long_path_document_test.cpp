#include "corvane_project_store/atomic_store.hpp"
#include "corvane_project_store/project_file.hpp"
#include "corvane_project_store/store_fixtures.hpp"
#include "support/resident_peak.hpp"
#include "support/scratch_folder.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <malloc.h>

// A document that is mostly one long list, such as a path of many nodes, is saved and opened without a second copy of
// it beside the scene: the text and the scene are all that is held, whatever the file spells out per node.

namespace corvane::project_store {
namespace {

using namespace test;
using corvane::test::forget_peak;
using corvane::test::peak_tells_what_is_held;
using corvane::test::resident_peak;

constexpr std::size_t node_count = 400'000;

document::Scene long_path_scene() {
    std::vector<document::PathNode> nodes;
    nodes.reserve(node_count);
    for (std::size_t index = 0; index < node_count; ++index) {
        const auto step = static_cast<float>(index);
        nodes.push_back({.position = {step * 0.5f, static_cast<float>(index % 97) - 48.25f}});
    }
    document::Project project = empty_project("Trail");
    const auto id = id_of<document::EntityID>(1);
    project.entities.insert(id, document::new_shape_entity(document::Shape{
                                    .geometry = document::PathGeometry{{{.nodes = std::move(nodes)}}},
                                    .stroke = document::WireStroke{.color = document::opaque_black, .width = 2}}));
    project.hierarchy.push_back(id);
    document::Scene scene;
    scene.projects.insert(id_of<document::ProjectID>(1), std::move(project));
    return scene;
}

/// The peak from now, with the memory that earlier steps freed given back, so that reusing it counts.
std::uint64_t start_measure() {
    malloc_trim(0);
    return forget_peak();
}

/// What a step held at most beyond what was resident before it, against the length of the document's text.
double held_against(std::uint64_t before, std::size_t text_length) {
    return static_cast<double>(resident_peak() - before) / static_cast<double>(text_length);
}

TEST(LongPathDocument, IsSavedAndOpenedHoldingLittleMoreThanItsTextAndScene) {
    const corvane::test::ScratchFolder folder;
    const std::filesystem::path file = folder / "Trail.lumenfold";
    const document::Scene scene = long_path_scene();

    std::uint64_t before = start_measure();
    ASSERT_TRUE(write_project_file(file, scene, {}));
    const Bytes bytes = read_project_bytes(file).value();
    // The text, the buffer it grew out of, and the scene read back from it to check that it opens.
    const double saving = held_against(before, bytes.size());

    before = start_measure();
    const auto opened = decode_project_file(text_of(bytes), file);
    const double opening = held_against(before, bytes.size());
    ASSERT_TRUE(opened) << describe(opened.error());
    EXPECT_EQ(opened->file.scene, scene);
    if constexpr (peak_tells_what_is_held) {
        // A tree of the whole text, which each of them built, took more than three times its length.
        EXPECT_LT(saving, 3.5) << fmt::format("{} MB of text", bytes.size() >> 20);
        EXPECT_LT(opening, 2.0) << fmt::format("{} MB of text", bytes.size() >> 20);
    }
}

} // namespace
} // namespace corvane::project_store
