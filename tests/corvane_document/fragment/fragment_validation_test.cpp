#include "corvane_document/fragment/fragment_validation.hpp"

#include "corvane_document/format/clipboard_text.hpp"
#include "corvane_document/project_building.hpp"
#include "support/rich_document.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace corvane::document {
namespace {

using namespace test;

const EntityID card = id_of<EntityID>(0x10), title = id_of<EntityID>(0x16), poster = id_of<EntityID>(0x15);
const GroupID stack = id_of<GroupID>(0x20), units = id_of<GroupID>(0x22);
const ClipID travel = id_of<ClipID>(0x30), wipe = id_of<ClipID>(0x33);

DocumentFragment rich_fragment() { return parse_fragment_json(corvane::test::rich_fragment_text()).value(); }

std::string refusal_of(const std::function<void(DocumentFragment&)>& change) {
    DocumentFragment fragment = rich_fragment();
    change(fragment);
    const auto checked = validate_document_fragment(fragment);
    return checked ? "" : describe(checked.error());
}

TEST(FragmentValidation, AcceptsARichFragment) {
    EXPECT_EQ(refusal_of([](DocumentFragment&) {}), "");
}

TEST(FragmentValidation, RefusesBrokenRulesInOrder) {
    using Change = std::function<void(DocumentFragment&)>;
    const std::pair<Change, std::string_view> cases[] = {
        {[](auto& f) { f.version = 2, f.roots.clear(); },
         "fragment schema version 2 is not supported; current version is 1"},
        {[](auto& f) { f.roots.clear(); }, "invalid document fragment: fragment must contain at least one root"},
        {[](auto& f) { f.roots.push_back(f.roots[0]); },
         "invalid document fragment: group appears more than once in the hierarchy"},
        {[](auto& f) {
             f.groups.insert(id_of<GroupID>(0x2f), Group{.children = {stack}});
             f.groups.at(stack).children.push_back(id_of<GroupID>(0x2f));
         },
         "invalid document fragment: group hierarchy contains a cycle"},
        {[](auto& f) { f.groups.at(units).children.push_back(stack); },
         "invalid document fragment: text-motion groups require direct text entity children"},
        {[](auto& f) { f.groups.at(units).children.push_back(card); },
         "invalid document fragment: text-motion groups require direct text entity children"},
        {[](auto& f) { f.entities.insert(id_of<EntityID>(0x70), rectangle(1, 1)); },
         "invalid document fragment: every payload record must be reachable from exactly one root"},
        {[](auto& f) { f.entities_3d.insert(poster, Entity3d{}); },
         "invalid document fragment: 3D state must target a valid shape or text entity"},
        {[](auto& f) {
             Entity3d state;
             state.bevel_segments = 9;
             f.entities_3d.insert(card, state);
         },
         "invalid document fragment: 3D state must target a valid shape or text entity"},
        {[](auto& f) { f.entities.at(title).effects = f.entities.at(card).effects; },
         "invalid document fragment: effect IDs must be unique within a fragment"},
        {[](auto& f) {
             f.entities.at(title).effects = {{EffectID{}, LayerBlurEffect{1}}};
         },
         "invalid document fragment: effect IDs must be unique within a fragment"},
        {[](auto& f) { f.groups.at(units).masks = f.groups.at(stack).masks; },
         "invalid document fragment: mask identities and parameters must be valid"},
        {[](auto& f) { f.animations.at(travel).cohort->name = " "; },
         "invalid document fragment: animation cohort names must not be empty"},
        {[](auto& f) {
             AnimationClip other = f.animations.at(travel);
             other.cohort->name = "Together";
             f.animations.insert(id_of<ClipID>(0x3f), other);
         },
         "invalid document fragment: one animation cohort ID must have one display name"},
        {[](auto& f) { f.animations.at(wipe).tracks.push_back(track(PropertyKind::Width, {})); },
         "invalid document fragment: width and height tracks require an entity target"},
        {[](auto& f) { f.animations.at(wipe).target = units; },
         "invalid document fragment: mask track targets a mask outside its group"},
        {[](auto& f) {
             f.groups.at(stack).masks[0].kind = MaskMode::Vector;
             f.groups.at(stack).masks[0].opacity = 1;
             f.animations.at(wipe).tracks[0].property.mask.parameter = MaskParameter::Opacity;
         },
         "invalid document fragment: mask opacity tracks require an alpha mask"},
        {[](auto& f) { f.animations.at(travel).tracks.push_back(track(PropertyKind::PositionZ, {})); },
         "invalid document fragment: 3D tracks require enabled 3D state"},
        {[](auto& f) { f.animations.at(travel).target = stack; },
         "invalid document fragment: group animation cannot target an entity effect"},
        {[](auto& f) { f.media_tracks.entry_at(0).second.entity.reset(); },
         "invalid document fragment: fragments cannot contain unbound audio tracks"},
        {[](auto& f) { f.media_tracks.clear(); },
         "invalid document fragment: fragment contains an unreferenced media asset"},
    };
    for (const auto& [change, message] : cases) EXPECT_EQ(refusal_of(change), message);
}

TEST(FragmentValidation, CountsMasksPerGroup) {
    const auto with_masks = [](std::uint8_t count) {
        return refusal_of([count](DocumentFragment& f) {
            std::vector<GroupMask>& masks = f.groups.at(units).masks;
            for (std::uint8_t index = 0; index < count; ++index)
                masks.push_back({id_of<MaskID>(index), MaskMode::Vector, RectangleGeometry{{5, 5}}, {}, 1});
        });
    };
    EXPECT_EQ(with_masks(16), "");
    EXPECT_EQ(with_masks(17), "invalid document fragment: group mask stack exceeds the supported maximum");
}

} // namespace
} // namespace corvane::document
