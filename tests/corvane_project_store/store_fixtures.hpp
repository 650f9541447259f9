#pragma once

#include "corvane_base/fnv.hpp"
#include "corvane_document/project/project.hpp"
#include "corvane_document/scene/scene.hpp"

#include <cstdint>
#include <string>
#include <vector>

// Small documents with payloads of every kind, built with ids that tests can name.

namespace corvane::project_store::test {

template <class ID>
ID id_of(std::uint8_t number) {
    return ID{Uuid{.high = 0x4000, .low = 0x8000'0000'0000'0000 | number}};
}

inline const Bytes png_bytes{137, 80, 78, 71, 13, 10, 26, 10, 1, 2, 3, 4};

inline document::Entity image_entity(SharedBytes bytes) {
    document::Entity entity;
    entity.name = "poster";
    entity.kind = document::ImageEntity{.bytes = std::move(bytes),
                                        .format = document::ImageFormat::Png,
                                        .intrinsic_size = {4, 3},
                                        .display_size = {4, 3}};
    return entity;
}

inline document::FontAsset font_asset(std::string family, Bytes bytes) {
    const auto id = fnv1a(ByteSpan(bytes));
    return {.id = id, .family = std::move(family), .bytes = SharedBytes(std::move(bytes))};
}

inline document::Project empty_project(std::string name) {
    return document::new_project(std::move(name), document::Frame{{0, 0}, {640, 360}});
}

/// Two projects: the first shows one PNG in two image entities and embeds a font; the second embeds the same font
/// and uses the PNG as a 3D texture.
inline document::Scene payload_scene() {
    const SharedBytes picture(png_bytes);
    document::Project first = empty_project("First");
    for (const std::uint8_t number : {0x10, 0x11}) {
        const auto id = id_of<document::EntityID>(number);
        first.entities.insert(id, image_entity(picture));
        first.hierarchy.push_back(id);
    }
    first.fonts.push_back(font_asset("Serif", {1, 2, 3, 4, 5}));

    document::Project second = empty_project("Second");
    second.fonts.push_back(font_asset("Serif", {1, 2, 3, 4, 5}));
    second.textures_3d.push_back(
        {.id = fnv1a(picture.span()), .format = document::TextureImageFormat::Png, .bytes = picture});

    document::Scene scene;
    scene.projects.insert(id_of<document::ProjectID>(1), std::move(first));
    scene.projects.insert(id_of<document::ProjectID>(2), std::move(second));
    return scene;
}

inline document::Scene one_project_scene(std::string name = "Only") {
    document::Scene scene;
    scene.projects.insert(id_of<document::ProjectID>(1), empty_project(std::move(name)));
    return scene;
}

} // namespace corvane::project_store::test
