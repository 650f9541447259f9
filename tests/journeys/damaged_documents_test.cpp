#include "journey.hpp"

#include "corvane_document/format/document_file.hpp"
#include "corvane_project_store/project_file.hpp"
#include "corvane_showcase/showcase.hpp"
#include "support/mutation.hpp"
#include "support/rich_document.hpp"
#include "support/scene_difference.hpp"

#include <gmock/gmock.h>

#include <cstdlib>

// Damaged project files opened through the editor's Open dialog. Each shows its error and leaves the document as it
// was, or opens as what the file holds, draws in both modes, plays, takes select all, copy, paste and undo, and saves
// a file that opens again as what the editor holds. LUMENFOLD_MUTATION_ROUNDS sets the last round (a few by default),
// LUMENFOLD_MUTATION_FIRST the first, LUMENFOLD_MUTATION_SEED the seed, and LUMENFOLD_MUTATION_KEEP a folder that
// keeps every damaged file, so that the one that ended a run is there.
namespace corvane::journeys {
namespace {

std::size_t environment_number(const char* name, std::size_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::stoull(value) : fallback;
}

std::string good_project_file(const document::Scene& scene) {
    return project_store::encode_project_file(scene, {}, "good.lumenfold").value();
}

void click_if_shown(Journey& journey, std::string_view label) {
    if (const ui::AccessibilityNode* node = journey.find_label(label); node && !node->disabled)
        journey.click_label(label);
}

TEST(DamagedDocuments, OpenInTheEditorOrShowTheirError) {
    const std::size_t first = environment_number("LUMENFOLD_MUTATION_FIRST", 1);
    const std::size_t rounds = environment_number("LUMENFOLD_MUTATION_ROUNDS", 6);
    const std::uint64_t seed = environment_number("LUMENFOLD_MUTATION_SEED", 1);
    std::vector<std::string> good{
        good_project_file(document::decode_document_file(test::rich_document_text()).value().scene)};
    // And the first showcase piece in 3D.
    for (const showcase::Piece& piece : showcase::showcase_pieces()) {
        document::Project project = showcase::build_piece(piece);
        if (project.entities_3d.empty()) continue;
        document::Scene scene;
        scene.projects.insert(IdSource(seed).next<document::ProjectID>(), std::move(project));
        good.push_back(good_project_file(scene));
        break;
    }

    Journey journey;
    const char* keep = std::getenv("LUMENFOLD_MUTATION_KEEP");
    const std::filesystem::path folder = keep && *keep ? std::filesystem::path(keep) : journey.home.path();
    journey.click_label("New project");
    journey.click_label("Create");
    std::size_t opened = 0;
    for (std::size_t round = first; round <= rounds; ++round) {
        // Most damage is refused; every round but the fourth looks a little further for damage that opens.
        test::Mutator mutator(seed * 1000 + round);
        const std::filesystem::path path = folder / fmt::format("damaged-{}-{}.lumenfold", seed, round);
        std::string text = mutator.json(good[round % good.size()]);
        auto expected = project_store::decode_project_file(text, path);
        for (int attempt = 0; attempt < 30 && !expected && round % 4 != 0; ++attempt) {
            text = mutator.json(good[round % good.size()]);
            expected = project_store::decode_project_file(text, path);
        }
        write_file_atomically(path, bytes_of(text)).value();
        const std::string what = fmt::format("round {} of seed {} ({})", round, seed, path.string());

        const document::Scene before = journey.scene();
        const std::size_t errors = journey.platform->errors.size();
        journey.platform->files = {path};
        for (int answer = 0; answer < 4; ++answer) journey.platform->answers.push_back(true);
        journey.shortcut('o');
        journey.platform->files.clear();
        if (!expected) {
            EXPECT_EQ(journey.platform->errors.size(), errors + 1) << "no error shown for " << what;
            EXPECT_TRUE(journey.scene() == before) << "a refused file changed the document: " << what;
            continue;
        }
        ++opened;
        ASSERT_EQ(journey.platform->errors.size(), errors)
            << what << ": " << journey.platform->errors.back().title << ": " << journey.platform->errors.back().message;
        ASSERT_TRUE(journey.scene() == expected->file.scene)
            << what << " opens as another " << test::scene_difference(journey.scene(), expected->file.scene);

        for (std::string_view step : {"Animate objects", "Play"}) click_if_shown(journey, step);
        for (int frame = 0; frame < 8; ++frame) journey.frame();
        for (std::string_view step : {"Pause", "Edit objects"}) click_if_shown(journey, step);
        journey.click_at({journey.viewport.x / 2, journey.viewport.y / 2});
        for (char key : {'a', 'c', 'v', 'd', 'z'}) journey.shortcut(key);
        ASSERT_EQ(journey.script_error(), "") << what;

        const std::filesystem::path saved = journey.home / "saved.lumenfold";
        journey.platform->files = {saved};
        journey.shortcut('s', true);
        journey.platform->files.clear();
        ASSERT_EQ(journey.platform->errors.size(), errors) << what << ": " << journey.platform->errors.back().message;
        auto reopened = project_store::load_project_file(saved);
        ASSERT_TRUE(reopened) << what << ": " << project_store::describe(reopened.error());
        EXPECT_TRUE(reopened->file.scene == journey.scene())
            << what << ": the saved file holds another "
            << test::scene_difference(reopened->file.scene, journey.scene());
    }
    std::printf("damaged documents: %zu rounds, %zu opened, seed %llu\n", rounds, opened,
                static_cast<unsigned long long>(seed));
}

} // namespace
} // namespace corvane::journeys
