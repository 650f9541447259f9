#include "corvane_history/generations.hpp"

#include "corvane_base/overloaded.hpp"

#include <unordered_set>

namespace corvane::history {
namespace {

using namespace document;

/// The project and those linked after it, each once; the first id even when the scene lacks it. Arranging keeps
/// the links, so the chain is the same before and after.
std::vector<ProjectID> chain_from(const Scene& scene, ProjectID first) {
    std::vector<ProjectID> chain{first};
    std::unordered_set<ProjectID> collected{first};
    for (const Project* project = scene.projects.find(first); project && project->next_project;) {
        const ProjectID next = *project->next_project;
        if (!collected.insert(next).second) break;
        chain.push_back(next);
        project = scene.projects.find(next);
    }
    return chain;
}

} // namespace

void ProjectGenerations::renew(ProjectID project) {
    last = last == UINT64_MAX ? 1 : last + 1;
    by_project[project] = last;
}

std::optional<std::uint64_t> ProjectGenerations::of(ProjectID project) const {
    const auto found = by_project.find(project);
    if (found == by_project.end()) return std::nullopt;
    return found->second;
}

GenerationChange generation_change(const Scene& scene, const SceneOperation& operation) {
    GenerationChange change;
    const auto renew = [&](ProjectID id) { change.renewed.push_back(id); };
    const auto renew_all = [&](const auto& ids) {
        for (const auto& id : ids) renew(id);
    };
    match(
        operation, [&](const AddProject& add) { renew(add.id); },
        [&](const InsertProject& insert) { renew(insert.id); },
        [&](const AppendLinkedProject& append) { renew(append.id); },
        [&](const SetProjectBackgroundColor& set) { renew(set.id); },
        [&](const SetProjectBackground& set) { renew(set.id); },
        [&](const SetProjectClipToBounds& set) { renew(set.id); },
        [&](const ReplaceProject& replace) { renew(replace.id); },
        [&](const EditProject& edit) {
            if (!edit_as<RenameEntity>(edit.edit)) renew(edit.id);
        },
        [&](const ReorderComposition& reorder) { renew_all(reorder.order); },
        [&](const RestoreComposition& restore) { renew_all(restore.order); },
        [&](const SetProjectFrames& set) {
            for (const ProjectFrame& frame : set.frames) renew(frame.id);
        },
        [&](const ArrangeProjects& arrange) { renew_all(chain_from(scene, arrange.id)); },
        [&](const RemoveProject& remove) { change.removed = remove.id; },
        [&](const RemoveLinkedProject& remove) { change.removed = remove.id; },
        // Moving, renaming and marks leave every project's content as it was.
        [](const auto&) {});
    return change;
}

void apply_generation_change(ProjectGenerations& generations, const GenerationChange& change) {
    for (const ProjectID id : change.renewed) generations.renew(id);
    if (change.removed) generations.by_project.erase(*change.removed);
}

} // namespace corvane::history
