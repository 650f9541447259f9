#pragma once

#include "corvane_ai/provider.hpp"
#include "corvane_base/fnv.hpp"
#include "corvane_templates/project_builder.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace corvane::ai::test {

inline GenerationRequest valid_request() {
    return {.request_id = "local-7-5",
            .prompt = "Midnight jazz at the harbour. Doors open at nine, dress code optional",
            .output_name = "Blue Note Nights",
            .width = 1920,
            .height = 1080,
            .duration_seconds = 6,
            .frames_per_second = 30,
            .seed = 7};
}

inline ReferenceImage reference_picture() {
    const SharedBytes bytes = templates::placeholder_png();
    return {.id = fnv1a(bytes.span()), .name = "logo.png", .bytes = bytes};
}

inline GeneratedProject generated(const GenerationRequest& request) {
    auto result = generate_project(request, CancelFlag{}, {});
    if (!result) throw std::runtime_error("generation failed: " + describe(result.error()));
    return std::move(*result);
}

inline const document::Project& primary(const GeneratedProject& generated) {
    const document::Project* project = generated.scene.projects.find(generated.primary_project);
    if (!project) throw std::runtime_error("no primary project");
    return *project;
}

inline const document::Entity* entity_named(const document::Project& project, std::string_view name) {
    for (const document::Entity& entity : project.entities.values())
        if (entity.name == name) return &entity;
    return nullptr;
}

} // namespace corvane::ai::test
