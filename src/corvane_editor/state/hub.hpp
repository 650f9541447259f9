#pragma once

#include "corvane_document/project/project.hpp"

#include <cstddef>
#include <filesystem>
#include <string>

namespace corvane::editor {

inline constexpr std::size_t max_recent_documents = 12;
inline constexpr std::size_t max_showcase_projects = 96;

/// A recently opened document as the hub lists it.
struct ProjectPreview {
    std::string id;
    std::string display_name;
    std::string file_name;
    std::filesystem::path path;
    document::Size size;
    double duration_seconds = 0;
    /// The file's first project, which the hub's tile plays, under an id that no other preview shares.
    document::Project project;
    document::ProjectID preview_project_id;
};

/// A built-in document that a new one can start from.
struct ShowcaseProject {
    std::string id; ///< Its slug.
    document::Project project;
    /// The id its hub tile draws under, made when the list is built.
    document::ProjectID preview_project_id;
    /// The moment its hub tile shows while it is not hovered.
    double poster_seconds = 0;
};

} // namespace corvane::editor
