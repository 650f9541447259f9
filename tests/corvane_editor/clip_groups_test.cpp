#include "animation_fixture.hpp"

namespace corvane::editor::test {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

class ClipGroups : public AnimationTest {
protected:
    void SetUp() override {
        board_in_animate_mode(1, 10);
        select_layers({0});
        for (int count = 0; count < 4; ++count) ids.push_back(add_clip({{0, 0.0f}, {1, 1.0f}}));
    }

    void put_in_cohort(std::initializer_list<std::size_t> members, AnimationCohort cohort) {
        for (const std::size_t member : members) {
            AnimationClip clip = this->clip(ids[member]);
            clip.cohort = cohort;
            apply(EditProject{board, UpdateClip{ids[member], clip}});
        }
    }
    std::vector<intent::Reference> refs(std::initializer_list<std::size_t> members) {
        std::vector<intent::Reference> result;
        for (const std::size_t member : members) result.push_back(intent::reference_string(ids[member]));
        return result;
    }
    const std::optional<AnimationCohort>& cohort(std::size_t member) { return clip(ids[member]).cohort; }

    std::vector<ClipID> ids;
    const AnimationCohort intro{CohortID{{7, 1}}, "Intro"};
};

TEST_F(ClipGroups, GroupingJoinsTheCohortThatEitherSideAlreadyHas) {
    put_in_cohort({1, 3}, intro);
    frame({intent::GroupAnimationClips{board_reference(), refs({0}), refs({1, 2})}});
    for (const std::size_t member : {0, 1, 2, 3}) EXPECT_EQ(cohort(member), intro) << member;
    frame({intent::UngroupAnimationClips{board_reference(), refs({2})}});
    for (const std::size_t member : {0, 1, 2, 3}) EXPECT_FALSE(cohort(member)) << "the whole cohort dissolves";

    const Scene before = app.scene();
    frame({intent::GroupAnimationClips{board_reference(), refs({0}), refs({0})},
           intent::GroupAnimationClips{board_reference(), refs({0}), {}},
           intent::RenameAnimationGroup{board_reference(), refs({0}), "Name"}});
    EXPECT_EQ(app.scene(), before) << "a clip with itself, an empty side, a group that is none";
    frame({intent::GroupAnimationClips{board_reference(), refs({0}), refs({1})}});
    ASSERT_TRUE(cohort(0));
    EXPECT_EQ(cohort(0)->name, "Animation Group");
    EXPECT_EQ(cohort(1), cohort(0));
}

TEST_F(ClipGroups, RenamingThroughOneMemberRenamesThemAll) {
    put_in_cohort({0, 1, 2}, intro);
    frame({intent::RenameAnimationGroup{board_reference(), refs({0}), "   "},
           intent::RenameAnimationGroup{board_reference(), refs({0}), " " + std::string(129, 'x') + " "}});
    EXPECT_EQ(cohort(2), intro);
    frame({intent::RenameAnimationGroup{board_reference(), refs({1}), "  Outro "}});
    for (const std::size_t member : {0, 1, 2}) EXPECT_EQ(cohort(member)->name, "Outro");
    EXPECT_EQ(cohort(0)->id, intro.id);
    EXPECT_FALSE(cohort(3));
}

TEST_F(ClipGroups, DuplicatesStartAFrameLaterWithIdsAndCohortsOfTheirOwn) {
    set_timeline(3, 30);
    put_in_cohort({0, 1}, intro);
    frame({intent::DuplicateAnimationClips{board_reference(), refs({1, 0})}});
    ASSERT_THAT(clips(), SizeIs(6));
    const AnimationClip& first_copy = clips().entry_at(4).second;
    const AnimationClip& second_copy = clips().entry_at(5).second;
    EXPECT_DOUBLE_EQ(first_copy.start_seconds, 1 + 1.0 / 30);
    EXPECT_NE(first_copy.tracks[0].id, clip(ids[0]).tracks[0].id);
    EXPECT_NE(first_copy.tracks[0].keyframes[0].id, clip(ids[0]).tracks[0].keyframes[0].id);
    ASSERT_TRUE(first_copy.cohort);
    EXPECT_NE(first_copy.cohort->id, intro.id);
    EXPECT_EQ(first_copy.cohort, second_copy.cohort) << "copies of one cohort share a new one";
    EXPECT_EQ(first_copy.cohort->name, "Intro");
    EXPECT_DOUBLE_EQ(timeline_seconds(), 3 + 1.0 / 30) << "the timeline grows to hold them";

    AnimationClip late = clip(ids[2]);
    late.start_seconds = 3599;
    late.duration_seconds = 1;
    apply(EditProject{board, UpdateClip{ids[2], late}});
    const std::size_t count = clips().size();
    frame({intent::DuplicateAnimationClips{board_reference(), refs({0, 2})}});
    EXPECT_THAT(clips(), SizeIs(count)) << "a copy may not end after an hour";
}

TEST_F(ClipGroups, RemovalIsAllOrNothingAndTheSingleOneNeedsTheSelection) {
    std::vector<intent::Reference> listed = refs({0, 1});
    listed.push_back(intent::reference_string(ClipID{{8, 8}}));
    frame({intent::RemoveAnimationClips{board_reference(), listed}});
    EXPECT_THAT(clips(), SizeIs(4));
    frame({intent::RemoveAnimationClips{board_reference(), refs({0, 1})}});
    ASSERT_THAT(clips(), SizeIs(2));
    EXPECT_EQ(clips().entry_at(0).first, ids[2]);
    EXPECT_EQ(timeline_seconds(), 10);

    app.selection = {add_project({{900, 0}, {910, 10}})};
    frame({intent::RemoveAnimationClip{board_reference(), intent::reference_string(ids[2])}});
    EXPECT_THAT(clips(), SizeIs(2));
    select_layers({0});
    frame({intent::RemoveAnimationClip{board_reference(), intent::reference_string(ids[2])}});
    EXPECT_THAT(clips(), SizeIs(1));
    frame({intent::RemoveAnimationClips{board_reference(), refs({3})}});
    EXPECT_THAT(clips(), IsEmpty());
}

} // namespace
} // namespace corvane::editor::test
