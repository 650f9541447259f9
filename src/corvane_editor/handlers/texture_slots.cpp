#include "corvane_editor/handlers/texture_slots.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace corvane::editor {
namespace {

using document::Material3d;

constexpr std::array<std::pair<std::string_view, TextureSlot>, 6> texture_slots{{
    {"base_color", &Material3d::base_color_texture},
    {"metallic_roughness", &Material3d::metallic_roughness_texture},
    {"normal", &Material3d::normal_texture},
    {"occlusion", &Material3d::occlusion_texture},
    {"emissive", &Material3d::emissive_texture},
    {"matcap", &Material3d::matcap_texture},
}};

} // namespace

TextureSlot material_texture_slot(std::string_view name) {
    const auto slot = std::ranges::find(texture_slots, name, &decltype(texture_slots)::value_type::first);
    return slot == texture_slots.end() ? nullptr : slot->second;
}

} // namespace corvane::editor
