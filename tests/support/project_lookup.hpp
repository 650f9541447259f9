#pragma once

#include "corvane_document/import/import_report.hpp"
#include "corvane_document/project/project.hpp"

#include <string>
#include <string_view>
#include <vector>

// Finding what a test built or imported by the names its layers were given.
namespace corvane::test {

/// The first entity called `name`, or null.
inline const document::Entity* entity_named(const document::Project& project, std::string_view name) {
    for (const auto& [id, entity] : project.entities)
        if (entity.name == name) return &entity;
    return nullptr;
}

/// The first group called `name`, or null.
inline const document::Group* group_named(const document::Project& project, std::string_view name) {
    for (const auto& [id, group] : project.groups)
        if (group.name == name) return &group;
    return nullptr;
}

/// The codes of a report's entries, in order.
inline std::vector<std::string> codes_of(const document::ImportReport& report) {
    std::vector<std::string> codes;
    for (const auto& entry : report.entries) codes.push_back(entry.code);
    return codes;
}

} // namespace corvane::test
