#pragma once

#include "corvane_base/ordered_map.hpp"
#include "corvane_document/project/project.hpp"

#include <string>

namespace corvane::document {

inline constexpr float default_mark_size = 12;

/// A labelled point on the canvas.
struct Mark {
    std::string name;
    Position position;
    float size = default_mark_size;
    bool operator==(const Mark&) const = default;
};

using ProjectMap = OrderedMap<ProjectID, Project>;
using MarkMap = OrderedMap<MarkID, Mark>;

/// The open document. It changes only through `apply_scene_operation`.
struct Scene {
    ProjectMap projects;
    MarkMap marks;
    bool operator==(const Scene& other) const {
        return projects.equal_in_order(other.projects) && marks.equal_in_order(other.marks);
    }
};

} // namespace corvane::document
