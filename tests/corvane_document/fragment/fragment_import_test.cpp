#include "corvane_document/fragment/fragment_import.hpp"

#include "corvane_document/format/clipboard_text.hpp"
#include "corvane_document/fragment/fragment_validation.hpp"
#include "corvane_document/project/record_ids.hpp"
#include "corvane_document/project_building.hpp"
#include "support/rich_document.hpp"

#include <gtest/gtest.h>

namespace corvane::document {
namespace {

using namespace test;

DocumentFragment rich_fragment() { return parse_fragment_json(corvane::test::rich_fragment_text()).value(); }

/// A project that holds the fragment's own records, as the one it was copied from does.
Project source_of(const DocumentFragment& fragment) {
    Project project = new_project("source", Frame{{0, 0}, {100, 100}});
    project.entities = fragment.entities;
    project.groups = fragment.groups;
    project.hierarchy = fragment.roots;
    project.timeline.edit().clips = fragment.animations;
    project.media = fragment.media;
    project.media_tracks = fragment.media_tracks;
    project.entities_3d = fragment.entities_3d;
    project.hierarchy.push_back(id_of<EntityID>(200));
    project.entities.insert(id_of<EntityID>(200), rectangle(1, 1));
    return project;
}

template <class ID>
bool disjoint(const std::unordered_set<ID>& a, const std::unordered_set<ID>& b) {
    return std::ranges::none_of(a, [&](ID id) { return b.contains(id); });
}

TEST(FragmentImport, CopiesUnderFreshIds) {
    const DocumentFragment fragment = rich_fragment();
    Project project = source_of(fragment);
    const Project original = project;
    IdSource ids(7);
    const FragmentImport first = import_document_fragment(project, fragment, {}, ids).value();
    const Project once = project;
    const FragmentImport second = import_document_fragment(project, fragment, {std::nullopt, 99}, ids).value();

    // Both copies and the records they came from share no id of any kind.
    const RecordIds copied = collect_record_ids(fragment);
    const auto values = []<class ID>(const IdMapping<ID>& mapping) {
        std::unordered_set<ID> set;
        for (const auto& [from, to] : mapping) set.insert(to);
        return set;
    };
    for (const FragmentImport* mapping : {&first, &second}) {
        EXPECT_TRUE(disjoint(values(mapping->entities), copied.entities));
        EXPECT_TRUE(disjoint(values(mapping->groups), copied.groups));
        EXPECT_TRUE(disjoint(values(mapping->effects), copied.effects));
        EXPECT_TRUE(disjoint(values(mapping->masks), copied.masks));
        EXPECT_TRUE(disjoint(values(mapping->animations), copied.animations));
        EXPECT_TRUE(disjoint(values(mapping->tracks), copied.tracks));
        EXPECT_TRUE(disjoint(values(mapping->keyframes), copied.keyframes));
        EXPECT_TRUE(disjoint(values(mapping->cohorts), copied.cohorts));
        EXPECT_TRUE(disjoint(values(mapping->media_tracks), copied.media_tracks));
        EXPECT_EQ(mapping->entities.size(), fragment.entities.size());
        EXPECT_EQ(mapping->keyframes.size(), copied.keyframes.size());
        EXPECT_EQ(mapping->roots.size(), fragment.roots.size());
    }
    EXPECT_TRUE(disjoint(values(first.entities), values(second.entities)));
    EXPECT_TRUE(disjoint(values(first.keyframes), values(second.keyframes)));
    EXPECT_EQ(first.cohorts.size(), 1);

    for (const auto& [id, entity] : original.entities) EXPECT_EQ(project.entities.at(id), entity);
    EXPECT_EQ(project.entities.size(), original.entities.size() + 2 * fragment.entities.size());
    EXPECT_EQ(project.media.size(), 1) << "the same asset is not copied again";
    EXPECT_EQ(project.media_tracks.size(), 3);
    const std::vector<HierarchyNode> roots{first.roots[0], fragment.roots[0], id_of<EntityID>(200), second.roots[0]};
    EXPECT_EQ(project.hierarchy, roots) << "index 0 goes first, an index past the end appends";
    EXPECT_EQ(once.hierarchy.size(), 3);
}

TEST(FragmentImport, RewritesEveryReference) {
    const DocumentFragment fragment = rich_fragment();
    Project project = new_project("empty", Frame{{0, 0}, {100, 100}});
    IdSource ids(3);
    const FragmentImport mapping = import_document_fragment(project, fragment, {}, ids).value();

    const GroupID units = mapping.groups.at(id_of<GroupID>(0x22));
    const auto& role = std::get<TextMotionUnits>(project.groups.at(units).role);
    EXPECT_EQ(role.source_entity, mapping.entities.at(id_of<EntityID>(0x16)));

    const AnimationClip& travel = project.timeline->clips.at(mapping.animations.at(id_of<ClipID>(0x30)));
    EXPECT_EQ(travel.target, HierarchyNode(mapping.entities.at(id_of<EntityID>(0x10))));
    EXPECT_EQ(travel.cohort->id, mapping.cohorts.at(id_of<CohortID>(0xc0)));
    const EffectID shadow = travel.tracks[1].property.effect.effect;
    EXPECT_EQ(shadow, mapping.effects.at(id_of<EffectID>(0xe1)));
    EXPECT_TRUE(project.entities.at(travel.target.entity().value()).find_effect(shadow));

    const AnimationClip& wipe = project.timeline->clips.at(mapping.animations.at(id_of<ClipID>(0x33)));
    EXPECT_TRUE(project.groups.at(*wipe.target.group()).find_mask(wipe.tracks[0].property.mask.mask));
    const MediaTrack& reel = project.media_tracks.at(mapping.media_tracks.at(id_of<MediaTrackID>(0x60)));
    EXPECT_EQ(reel.entity, mapping.entities.at(id_of<EntityID>(0x15)));
}

TEST(FragmentImport, SharesAFreshSourceOutsideTheFragment) {
    DocumentFragment fragment;
    const EntityID word = id_of<EntityID>(1), outside = id_of<EntityID>(2);
    fragment.entities.insert(word, text("word"));
    for (std::uint8_t number : {10, 11}) {
        fragment.groups.insert(id_of<GroupID>(number), Group{.role = TextMotionUnits{outside},
                                                             .children = number == 10 ? std::vector<HierarchyNode>{word}
                                                                                      : std::vector<HierarchyNode>{}});
        fragment.roots.push_back(id_of<GroupID>(number));
    }
    Project project = new_project("p", Frame{{0, 0}, {1, 1}});
    IdSource ids(1);
    const FragmentImport mapping = import_document_fragment(project, fragment, {}, ids).value();
    const auto source_of = [&](std::uint8_t number) {
        return std::get<TextMotionUnits>(project.groups.at(mapping.groups.at(id_of<GroupID>(number))).role)
            .source_entity;
    };
    EXPECT_EQ(source_of(10), source_of(11));
    EXPECT_NE(source_of(10), outside);
    EXPECT_FALSE(project.entities.contains(source_of(10))) << "no entity is made for it";
}

TEST(FragmentImport, TakesAnyDepth) {
    // A component's content from a file can nest its groups as deep as it likes.
    constexpr std::size_t depth = 50'000;
    DocumentFragment fragment;
    const EntityID leaf = id_of<EntityID>(1);
    fragment.entities.insert(leaf, rectangle(1, 1));
    for (std::size_t level = 0; level < depth; ++level) {
        const GroupID id{Uuid{.high = 9, .low = level}};
        const HierarchyNode child =
            level + 1 < depth ? HierarchyNode(GroupID{Uuid{.high = 9, .low = level + 1}}) : HierarchyNode(leaf);
        fragment.groups.insert(id, Group{.children = {child}});
    }
    fragment.roots.push_back(GroupID{Uuid{.high = 9, .low = 0}});
    ASSERT_TRUE(validate_document_fragment(fragment));

    Project project = new_project("deep", Frame{{0, 0}, {1, 1}});
    IdSource ids(2);
    const auto mapping = import_document_fragment(project, fragment, {}, ids);
    ASSERT_TRUE(mapping);
    EXPECT_EQ(project.groups.size(), depth);
    EXPECT_EQ(project.hierarchy, mapping->roots);

    fragment.groups.at(GroupID{Uuid{.high = 9, .low = depth - 1}}).children.push_back(fragment.roots[0]);
    EXPECT_EQ(describe(validate_document_fragment(fragment).error()),
              "invalid document fragment: group hierarchy contains a cycle");
}

TEST(FragmentImport, RefusesWithoutChange) {
    const DocumentFragment fragment = rich_fragment();
    Project project = new_project("p", Frame{{0, 0}, {1, 1}});
    const Project before = project;
    IdSource ids(1);

    const auto missing = import_document_fragment(project, fragment, {id_of<GroupID>(5), 0}, ids);
    EXPECT_EQ(missing.error().kind, FragmentError::Kind::MissingDestinationGroup);
    EXPECT_EQ(describe(missing.error()),
              "fragment destination group does not exist: 00000000-0000-4000-8000-000000000005");

    DocumentFragment empty;
    EXPECT_EQ(describe(import_document_fragment(project, empty, {}, ids).error()),
              "invalid document fragment: fragment must contain at least one root");

    // The one refusal that a valid fragment can still meet: the project holds its bytes as another kind of media.
    MediaAsset other = fragment.media[0];
    other.metadata.kind = MediaKind::Audio;
    other.metadata.audio = AudioStreamMetadata{48000, 2};
    project.media.push_back(other);
    const Project with_other = project;
    EXPECT_EQ(describe(import_document_fragment(project, fragment, {}, ids).error()),
              "invalid document fragment: media asset could not be inserted");
    EXPECT_EQ(project, with_other);
    project.media.clear();
    EXPECT_EQ(project, before);

    // The same bytes under another name are the asset the project holds, which the pasted track plays.
    MediaAsset renamed = fragment.media[0];
    renamed.metadata.name = "another reel";
    renamed.metadata.provenance.source_name = "another reel.mp4";
    project.media.push_back(renamed);
    ASSERT_TRUE(import_document_fragment(project, fragment, {}, ids));
    ASSERT_EQ(project.media.size(), 1u);
    EXPECT_EQ(project.media.front().metadata.name, "another reel");
    EXPECT_FALSE(project.media_tracks.empty());
}

} // namespace
} // namespace corvane::document
