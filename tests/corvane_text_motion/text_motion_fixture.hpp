#pragma once

#include <string>
#include <vector>

#include "corvane_document/project/project.hpp"
#include "corvane_document/scene/scene.hpp"

namespace corvane::test {

/// A project with one text entity at the root, and, when asked, a grapheme unit group of the same text.
struct TextMotionFixture {
    document::ProjectID project_id{Uuid{0x11, 0x11}};
    document::EntityID text_id{Uuid{0x22, 0x22}};
    document::GroupID group_id{Uuid{0x33, 0x33}};
    std::vector<document::EntityID> unit_ids;
    document::Project project = document::new_project("Motion", {{0, 0}, {800, 600}});

    explicit TextMotionFixture(std::string content = "Hello world") {
        project.entities.insert(text_id, document::new_text_entity(coloured_text(std::move(content))));
        project.hierarchy.push_back(text_id);
    }

    /// One unit entity for each of `units`, in a group that records `granularity`.
    void add_unit_group(const std::vector<std::string>& units,
                        document::TextMotionGranularity granularity = document::TextMotionGranularity::Grapheme) {
        document::Group group{.name = "Units", .role = document::TextMotionUnits{text_id, granularity}};
        for (std::size_t index = 0; index < units.size(); ++index) {
            const document::EntityID id{Uuid{0x44, index + 1}};
            project.entities.insert(id, document::new_text_entity(coloured_text(units[index])));
            group.children.push_back(id);
            unit_ids.push_back(id);
        }
        project.groups.insert(group_id, group);
        project.hierarchy.push_back(group_id);
    }

    /// Not black, which colour tracks multiply to no effect.
    static document::TextEntity coloured_text(std::string content) {
        document::TextEntity text{.content = std::move(content)};
        text.style.fill = {0.2f, 0.4f, 0.6f, 1};
        return text;
    }

    document::Scene scene() const {
        document::Scene scene;
        scene.projects.insert(project_id, project);
        return scene;
    }
};

} // namespace corvane::test
