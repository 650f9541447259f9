#pragma once

#include "corvane_document/format/document_file.hpp"
#include "corvane_document/project/hierarchy.hpp"
#include "editor_fixture.hpp"
#include "support/rich_document.hpp"

namespace corvane::editor::test {

/// A board of layers to restack, group and remove, and the document with every kind of record.
class LayerTest : public EditorTest {
protected:
    /// Root layers named A, B, C, ... in that order.
    std::vector<EntityID> add_layers(ProjectID id, std::size_t count) {
        std::vector<EntityID> layers;
        for (std::size_t index = 0; index < count; ++index) {
            layers.push_back(add_rectangle(id));
            apply(EditProject{id, RenameEntity{layers.back(), std::string(1, static_cast<char>('A' + index))}});
        }
        return layers;
    }

    GroupID add_group(ProjectID id, std::vector<HierarchyNode> children, NodeParent parent = {}) {
        const GroupID group = app.environment.ids.next<GroupID>();
        apply(EditProject{id, InsertGroup{group, Group{.name = "G", .children = std::move(children)}, parent,
                                          find_children(project(id), parent)->size()}});
        return group;
    }

    void apply(SceneOperation operation) { apply_history_command(app, history::Apply{std::move(operation)}); }

    void select(ProjectID id, std::initializer_list<HierarchyNode> nodes) {
        app.selection.clear();
        for (const HierarchyNode node : nodes) app.selection.push_back(editor_core::LayerItem{id, node});
    }

    /// The names of a list's members, bottom first.
    std::string names(const std::vector<HierarchyNode>& list, ProjectID id) {
        std::string text;
        for (const HierarchyNode node : list) {
            text += node.is_entity() ? project(id).entities.at(*node.entity()).name
                                     : project(id).groups.at(*node.group()).name;
        }
        return text;
    }

    /// Opens the document with every kind of record, unlocks its locked group and returns its first project.
    ProjectID open_rich_document() {
        reset_history_for_document(app, decode_document_file(corvane::test::rich_document_text()).value().scene);
        const ProjectID first = rich_project;
        apply(EditProject{first, SetGroupLocked{rich_stack, false}});
        apply(EditProject{first, SetEntityLocked{rich_card, false}});
        return first;
    }

    /// The ids of the rich document end in two digits.
    static Uuid rich_id(std::string_view digits) {
        return Uuid::parse("00000000-0000-4000-8000-0000000000" + std::string(digits)).value();
    }
    const ProjectID rich_project{rich_id("01")};
    const GroupID rich_stack{rich_id("20")}; ///< Holds the video layer and a group of text units; masks animated.
    const GroupID rich_instance_root{rich_id("21")};
    const EntityID rich_card{rich_id("10")};
    const EntityID rich_poster{rich_id("15")}; ///< Shows a video.
};

inline void expect_reads_back(const Scene& scene) {
    const auto text = write_document_file_json({.scene = scene});
    ASSERT_TRUE(text) << "the document could not be written";
    const auto read = decode_document_file(*text);
    ASSERT_TRUE(read) << describe(read.error());
    EXPECT_EQ(read->scene, scene);
}

} // namespace corvane::editor::test
