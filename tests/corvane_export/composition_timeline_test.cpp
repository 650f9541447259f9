#include "corvane_export/composition/composition_timeline.hpp"
#include "fixtures.hpp"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace exporting;
using namespace exporting::export_errors;

/// Projects 1, 2, 3 linked in that order.
struct Chain {
    document::ProjectMap projects;
    document::ProjectID first{Uuid{0, 1}}, second{Uuid{0, 2}}, third{Uuid{0, 3}};

    Chain() {
        add(first, plain_project({1, 0, 0, 1}, 1920, 1080, 3), second);
        add(second, plain_project({0, 0, 1, 1}, 1920, 1080, 2), third);
        add(third, plain_project({0, 1, 0, 1}, 1920, 1080, 1), std::nullopt);
    }
    void add(document::ProjectID id, document::Project project, std::optional<document::ProjectID> next) {
        project.next_project = next;
        projects.insert(id, std::move(project));
    }
    document::Project& at(document::ProjectID id) { return *projects.find(id); }
};

TEST(CompositionTimeline, PlacesTheProjectsBackToBack) {
    const Chain chain;
    const CompositionTimeline timeline = resolve_composition_chain(chain.projects, chain.first).value();
    ASSERT_EQ(timeline.segments.size(), 3u);
    EXPECT_EQ(timeline.segments[1].start_seconds, 3);
    EXPECT_EQ(timeline.segments[2].start_seconds, 5);
    EXPECT_EQ(timeline.segments[2].project_id, chain.third);
    EXPECT_EQ(timeline.total_duration, 6);
    EXPECT_EQ(timeline.width, 1920);
    const auto [segment, local] = composition_segment_at(timeline, 3).value();
    EXPECT_EQ(segment->project_id, chain.second);
    EXPECT_EQ(local, 0);
    for (const double outside : {6.0, -1.0, std::nan("")}) {
        EXPECT_TRUE(std::holds_alternative<InvalidStillTime>(composition_segment_at(timeline, outside).error()));
    }
}

TEST(CompositionTimeline, RefusesChainsThatCannotPlayAsOne) {
    Chain chain;
    EXPECT_EQ(resolve_composition_chain(chain.projects, chain.second).error(),
              ExportError(CompositionNotChainRoot{chain.second}));
    EXPECT_EQ(resolve_composition_chain(chain.projects, document::ProjectID{Uuid{0, 9}}).error(),
              ExportError(CompositionProjectMissing{document::ProjectID{Uuid{0, 9}}}));
    EXPECT_EQ(resolve_composition_chain(chain.projects, chain.third).error(),
              ExportError(CompositionNotChainRoot{chain.third}));
    const document::ProjectID alone{Uuid{0, 4}};
    chain.add(alone, plain_project({1, 1, 1, 1}, 1920, 1080, 1), std::nullopt);
    EXPECT_EQ(resolve_composition_chain(chain.projects, alone).error(), ExportError(CompositionTooShort{}));

    chain.at(chain.second).frame.max = {1280, 720};
    EXPECT_EQ(resolve_composition_chain(chain.projects, chain.first).error(),
              ExportError(CompositionSizeMismatch{chain.second, 1920, 1080, 1280, 720}));
    chain.at(chain.second).frame.max = {1920, 1080};
    chain.at(chain.second).timeline.edit().settings.duration_seconds = 0;
    EXPECT_EQ(resolve_composition_chain(chain.projects, chain.first).error(),
              ExportError(CompositionInvalidDuration{chain.second, 0}));

    chain.at(chain.third).next_project = document::ProjectID{Uuid{0, 9}};
    const auto broken = resolve_composition_chain(chain.projects, chain.first);
    EXPECT_TRUE(std::holds_alternative<InvalidComposition>(broken.error()));
    EXPECT_TRUE(describe(broken.error()).starts_with("invalid project composition: "));
}

} // namespace
} // namespace corvane::test
