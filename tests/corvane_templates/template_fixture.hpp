#pragma once

#include "corvane_templates/builtins.hpp"
#include "corvane_templates/project_builder.hpp"

#include <gtest/gtest.h>
#include <sstream>
#include <unordered_set>

namespace corvane::templates::test {

inline const TemplatePackage& builtin(std::string_view slug) {
    const TemplatePackage* package = find_builtin_template(slug);
    if (!package) throw std::runtime_error("no built-in template " + std::string(slug));
    return *package;
}

inline const document::Entity& entity_named(const document::Project& project, std::string_view name) {
    for (const document::Entity& entity : project.entities.values())
        if (entity.name == name) return entity;
    throw std::runtime_error("no entity " + std::string(name));
}

/// Every id of the project's tree and animation.
inline std::unordered_set<Uuid> ids_of(const document::Project& project) {
    std::unordered_set<Uuid> ids;
    for (const auto& [id, entity] : project.entities) ids.insert(id.uuid);
    for (const auto& [id, group] : project.groups) ids.insert(id.uuid);
    for (const auto& [id, clip] : project.timeline->clips) {
        ids.insert(id.uuid);
        for (const document::PropertyTrack& track : clip.tracks) {
            ids.insert(track.id.uuid);
            for (const document::Keyframe& key : track.keyframes) ids.insert(key.id.uuid);
        }
    }
    return ids;
}

/// A small valid package: a rectangle, a text and an image, with one slot of each kind.
struct SmallPackage {
    IdSource ids{99};
    TemplatePackage package;

    SmallPackage() {
        ProjectBuilder builder("Small", {200, 100}, ids);
        builder.duration(2)
            .gradient_rectangle("Tile", {0, 0}, {50, 50}, 4, palette::violet, palette::teal)
            .rectangle("Plain", {60, 0}, {50, 50}, 4, palette::coral)
            .text("Title", {0, 60}, "Hello", 20, {100, 30}, palette::ink)
            .media_placeholder("Picture", {120, 0}, {60, 60})
            .clip("Fade", "Title", document::ClipPhase::In, 0, 1, fade_in());
        package = {.slug = "small",
                   .name = "Small Template",
                   .duration_seconds = 2,
                   .preview = {.start_seconds = 0, .duration_seconds = 2, .poster_time_seconds = 1},
                   .project = builder.build(),
                   .slots = {}};
        package.slots = {
            {.id = {"title"}, .name = "Title", .kind = TextSlot{entity("Title"), 5}},
            {.id = {"picture"}, .name = "Picture", .kind = MediaSlot{entity("Picture")}},
            {.id = {"colors"},
             .name = "Colors",
             .kind = ColorSlot{{ShapeFillTarget{entity("Tile")}, TextFillTarget{entity("Title")}}}},
        };
    }

    document::EntityID entity(std::string_view name) const {
        for (const auto& [id, entity] : package.project.entities)
            if (entity.name == name) return id;
        throw std::runtime_error("no entity " + std::string(name));
    }
};

template <class T>
std::string error_text(const Result<T, TemplateError>& result) {
    return result ? "accepted" : describe(result.error());
}

inline std::string debug_text(const TemplateError& error) {
    std::ostringstream out;
    out << error;
    return out.str();
}

} // namespace corvane::templates::test
