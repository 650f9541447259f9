#include "corvane_import_model/required_extensions.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace corvane::import_model {
namespace {

constexpr std::array<std::string_view, 10> honoured_extensions = {
    "KHR_materials_unlit",
    "KHR_materials_emissive_strength",
    "KHR_mesh_quantization",
    "EXT_texture_webp",
    "KHR_materials_clearcoat",
    "KHR_materials_transmission",
    "KHR_materials_ior",
    "KHR_materials_volume",
    "KHR_materials_pbrSpecularGlossiness",
    "KHR_lights_punctual",
};

/// Read only to say what is lost, in a warning of its own where it is used: a texture's offset, turn and scale are
/// not applied, so a model that cannot be drawn without them is refused.
constexpr std::array<std::string_view, 1> warned_extensions = {"KHR_texture_transform"};

bool is_honoured_extension(std::string_view name) {
    return std::ranges::find(honoured_extensions, name) != honoured_extensions.end();
}

/// "A", "A and B", "A, B and C".
std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

} // namespace

bool is_understood_extension(std::string_view name) {
    return is_honoured_extension(name) || std::ranges::find(warned_extensions, name) != warned_extensions.end();
}

Result<void> check_required_extensions(const std::vector<std::string>& required) {
    std::vector<std::string> refused;
    for (const std::string& name : required)
        if (!is_honoured_extension(name) && std::ranges::find(refused, name) == refused.end()) refused.push_back(name);
    if (refused.empty()) return {};
    return fail(fmt::format("the model requires the {} {}, which Lumenfold does not support",
                            refused.size() == 1 ? "extension" : "extensions", listed(refused)));
}

} // namespace corvane::import_model
