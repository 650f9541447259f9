#include "corvane_three_d/three_d_frame.hpp"

#include <functional>

namespace corvane::three_d {

bool dims_studio(const Light& light) {
    return light.kind_enabled_intensity_range.y > 0.0f &&
           light.kind_enabled_intensity_range.x != static_cast<float>(LightKind::Emissive);
}

TextureKey DrawBatch::texture_key() const {
    TextureKey key;
    key.slots = {base_color_texture, metallic_roughness_texture, normal_texture, emissive_texture, occlusion_texture,
                 matcap_texture,     environment_texture};
    key.wrapping = wrapping;
    key.uses_text_surface = uses_text_surface;
    if (uses_text_surface) key.surface_entity = surface_entity;
    return key;
}

std::size_t TextureKeyHash::operator()(const TextureKey& key) const {
    std::uint64_t hash = 0x9e3779b97f4a7c15;
    const auto mix = [&](std::uint64_t value) { hash = (hash ^ value) * 0x100000001b3 + (hash >> 29); };
    for (const auto& slot : key.slots) {
        mix(slot.has_value());
        mix(slot.value_or(0));
    }
    for (const auto& [u, v] : key.wrapping) mix(static_cast<std::uint64_t>(u) << 8 | static_cast<std::uint64_t>(v));
    mix(key.uses_text_surface);
    if (key.surface_entity) {
        mix(key.surface_entity->uuid.high);
        mix(key.surface_entity->uuid.low);
    }
    return static_cast<std::size_t>(hash);
}

} // namespace corvane::three_d
