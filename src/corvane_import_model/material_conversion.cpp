#include "corvane_import_model/material_conversion.hpp"

#include "corvane_base/fnv.hpp"
#include "corvane_image/decode.hpp"
#include "corvane_image/png_encoder.hpp"
#include "corvane_import_model/accessor_reader.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace corvane::import_model {
namespace {

/// glTF's colour factors are linear; the document's colours are sRGB-encoded.
constexpr std::uint64_t max_decoded_texture_bytes = std::uint64_t{1} << 30;

float srgb_encoded(double linear) {
    const double c = std::clamp(linear, 0.0, 1.0);
    return static_cast<float>(c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
}

float unit(double value) { return static_cast<float>(std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0); }

document::Color color_of(const std::vector<double>& factor, double alpha) {
    const auto at = [&](std::size_t i, double fallback) { return i < factor.size() ? factor[i] : fallback; };
    return {srgb_encoded(at(0, 1)), srgb_encoded(at(1, 1)), srgb_encoded(at(2, 1)), unit(alpha)};
}

const tinygltf::Value* extension(const tinygltf::ExtensionMap& extensions, const char* name) {
    const auto found = extensions.find(name);
    return found == extensions.end() ? nullptr : &found->second;
}

/// The coverage the renderers should draw for a base-colour alpha of `alpha` under `rule`.
double covered(const AlphaRule& rule, double alpha) {
    if (!rule) return alpha;
    return alpha * rule->factor >= rule->cutoff ? 1 : 0;
}

/// glTF's alpha mode as a rule on the base colour's alpha. The document's material has no alpha mode of its own;
/// the renderers draw coverage from the base colour's alpha times its texture's alpha, so an opaque or cut-out
/// material gets its alpha settled here: opaque ignores it, a mask keeps what reaches the cutoff and drops the rest.
AlphaRule alpha_rule(const tinygltf::Material& source, double factor_alpha) {
    if (source.alphaMode == "BLEND") return std::nullopt;
    if (source.alphaMode == "MASK")
        return AlphaCut{.factor = unit(factor_alpha),
                        .cutoff = std::isfinite(source.alphaCutoff) ? source.alphaCutoff : 0.5};
    return AlphaCut{};
}

} // namespace

void Warnings::add(std::string code, std::string message) {
    ModelWarning warning{std::move(code), std::move(message)};
    if (std::ranges::find(list_, warning) == list_.end()) list_.push_back(std::move(warning));
}

namespace {

/// How glTF reads a texture without a sampler: repeated along both axes.
constexpr document::TextureWrapping3d unsampled_wrapping{document::TextureWrap3d::Repeat,
                                                         document::TextureWrap3d::Repeat};

} // namespace

ConvertedMaterial MaterialConverter::convert(int index) {
    ConvertedMaterial out;
    // glTF's own default material, like any material that does not say otherwise, is single-sided.
    out.material.double_sided = false;
    // A slot without a texture keeps glTF's wrap for the texture that may be given to it later, as the model's
    // coordinates expect it: repeated along both axes.
    document::Material3d& m = out.material;
    for (document::TextureWrapping3d* slot : {&m.base_color_wrapping, &m.metallic_roughness_wrapping,
                                              &m.normal_wrapping, &m.emissive_wrapping, &m.occlusion_wrapping})
        *slot = unsampled_wrapping;
    if (index < 0) return out;
    if (static_cast<std::size_t>(index) >= model_.materials.size()) {
        warnings_.add("missing_material", fmt::format("material {} does not exist; the default is used", index));
        return out;
    }
    const tinygltf::Material& source = model_.materials[static_cast<std::size_t>(index)];
    const auto& pbr = source.pbrMetallicRoughness;
    document::Material3d& material = out.material;
    material.double_sided = source.doubleSided;
    const double factor_alpha = pbr.baseColorFactor.size() > 3 ? pbr.baseColorFactor[3] : 1;
    const AlphaRule rule = alpha_rule(source, factor_alpha);
    out.base_color = color_of(pbr.baseColorFactor, covered(rule, factor_alpha));
    material.metallic = unit(pbr.metallicFactor);
    material.roughness = unit(pbr.roughnessFactor);
    material.base_color_texture = texture(pbr.baseColorTexture, "base colour", rule);
    material.base_color_wrapping = wrapping(material.base_color_texture, pbr.baseColorTexture.index, "base colour");
    if (source.alphaMode == "MASK" && material.base_color_texture)
        warnings_.add("alpha_mask_approximated",
                      fmt::format("material '{}' cuts out by alpha; the edges of the cut are smoothed", source.name));
    material.metallic_roughness_texture = texture(pbr.metallicRoughnessTexture, "metallic-roughness");
    material.metallic_roughness_wrapping =
        wrapping(material.metallic_roughness_texture, pbr.metallicRoughnessTexture.index, "metallic-roughness");
    material.normal_texture =
        texture(source.normalTexture.index, source.normalTexture.texCoord, source.normalTexture.extensions, "normal");
    material.normal_wrapping = wrapping(material.normal_texture, source.normalTexture.index, "normal");
    material.normal_scale = static_cast<float>(std::clamp(source.normalTexture.scale, 0.0, 2.0));
    material.occlusion_texture = texture(source.occlusionTexture.index, source.occlusionTexture.texCoord,
                                         source.occlusionTexture.extensions, "occlusion");
    material.occlusion_wrapping = wrapping(material.occlusion_texture, source.occlusionTexture.index, "occlusion");
    material.occlusion_strength = unit(source.occlusionTexture.strength);
    material.emissive_texture = texture(source.emissiveTexture, "emissive");
    material.emissive_wrapping = wrapping(material.emissive_texture, source.emissiveTexture.index, "emissive");
    const auto& emissive = source.emissiveFactor;
    const bool glows =
        material.emissive_texture || std::ranges::any_of(emissive, [](double value) { return value > 0; });
    if (glows) {
        material.emissive = color_of(emissive, 1);
        material.emissive_strength = 1;
        if (const auto* strength = extension(source.extensions, "KHR_materials_emissive_strength"))
            if (const auto& value = strength->Get("emissiveStrength"); value.IsNumber())
                material.emissive_strength = static_cast<float>(std::clamp(value.GetNumberAsDouble(), 0.0, 100'000.0));
    }
    if (extension(source.extensions, "KHR_materials_unlit")) material.lighting_enabled = false;
    convert_extensions(source, out);
    return out;
}

namespace {

double number(const tinygltf::Value& object, const char* key, double fallback) {
    const tinygltf::Value& value = object.Get(key);
    return value.IsNumber() ? value.GetNumberAsDouble() : fallback;
}

std::vector<double> numbers(const tinygltf::Value& object, const char* key) {
    std::vector<double> out;
    const tinygltf::Value& value = object.Get(key);
    if (!value.IsArray()) return out;
    for (std::size_t i = 0; i < value.ArrayLen(); ++i)
        if (value.Get(static_cast<int>(i)).IsNumber())
            out.push_back(value.Get(static_cast<int>(i)).GetNumberAsDouble());
    return out;
}

int texture_index(const tinygltf::Value& object, const char* key) {
    const tinygltf::Value& info = object.Get(key);
    const tinygltf::Value& index = info.Get("index");
    return info.IsObject() && index.IsInt() ? index.GetNumberAsInt() : -1;
}

} // namespace

void MaterialConverter::skip_extension_textures(const tinygltf::Material& source, const tinygltf::Value& extension,
                                                std::string_view what, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        if (extension.Get(key).IsObject()) {
            warnings_.add("extension_texture_skipped",
                          fmt::format("material '{}' keeps its {} factors but not its textures", source.name, what));
            return;
        }
}

void MaterialConverter::convert_extensions(const tinygltf::Material& source, ConvertedMaterial& out) {
    document::Material3d& material = out.material;
    if (const auto* coat = extension(source.extensions, "KHR_materials_clearcoat")) {
        material.clearcoat = unit(number(*coat, "clearcoatFactor", 0));
        material.clearcoat_roughness = unit(number(*coat, "clearcoatRoughnessFactor", 0));
        skip_extension_textures(source, *coat, "clear coat",
                                {"clearcoatTexture", "clearcoatRoughnessTexture", "clearcoatNormalTexture"});
    }
    if (const auto* transmission = extension(source.extensions, "KHR_materials_transmission")) {
        material.transmission = unit(number(*transmission, "transmissionFactor", 0));
        skip_extension_textures(source, *transmission, "transmission", {"transmissionTexture"});
    }
    if (const auto* ior = extension(source.extensions, "KHR_materials_ior"))
        material.index_of_refraction = static_cast<float>(std::clamp(number(*ior, "ior", 1.5), 1.0, 2.5));
    if (const auto* volume = extension(source.extensions, "KHR_materials_volume")) {
        material.thickness = static_cast<float>(std::clamp(number(*volume, "thicknessFactor", 0), 0.0, 10'000.0));
        material.attenuation_color = color_of(numbers(*volume, "attenuationColor"), 1);
        if (const double distance = number(*volume, "attenuationDistance", 0); distance > 0)
            material.attenuation_distance = static_cast<float>(std::clamp(distance, 0.001, 1'000'000.0));
        skip_extension_textures(source, *volume, "volume", {"thicknessTexture"});
    }
    // The older workflow's diffuse colour stands in for a base colour that the material does not give.
    if (const auto* gloss = extension(source.extensions, "KHR_materials_pbrSpecularGlossiness")) {
        warnings_.add("specular_glossiness_approximated",
                      fmt::format("material '{}' uses specular-glossiness; its diffuse colour becomes the base colour",
                                  source.name));
        if (source.pbrMetallicRoughness.baseColorTexture.index < 0) {
            const std::vector<double> diffuse = numbers(*gloss, "diffuseFactor");
            const double diffuse_alpha = diffuse.size() > 3 ? diffuse[3] : 1;
            const AlphaRule rule = alpha_rule(source, diffuse_alpha);
            if (!diffuse.empty()) out.base_color = color_of(diffuse, covered(rule, diffuse_alpha));
            if (const int index = texture_index(*gloss, "diffuseTexture"); index >= 0) {
                material.base_color_texture = texture(index, 0, {}, "diffuse", rule);
                material.base_color_wrapping = wrapping(material.base_color_texture, index, "diffuse");
            }
        }
    }
}

document::TextureWrapping3d MaterialConverter::wrapping(const std::optional<document::ContentID>& converted,
                                                        int texture, std::string_view slot) {
    using enum document::TextureWrap3d;
    if (!converted || texture < 0 || static_cast<std::size_t>(texture) >= model_.textures.size())
        return unsampled_wrapping;
    const int index = model_.textures[static_cast<std::size_t>(texture)].sampler;
    if (index < 0 || static_cast<std::size_t>(index) >= model_.samplers.size()) return unsampled_wrapping;
    const tinygltf::Sampler& sampler = model_.samplers[static_cast<std::size_t>(index)];
    const auto wrap = [&](int mode, char axis) {
        switch (mode) {
        case TINYGLTF_TEXTURE_WRAP_REPEAT: return Repeat;
        case TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT: return MirroredRepeat;
        case TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE: return ClampToEdge;
        }
        warnings_.add("texture_wrap_approximated",
                      fmt::format("the {} texture's sampler asks for wrap {} along {}, which glTF does not define; it "
                                  "repeats",
                                  slot, mode, axis));
        return Repeat;
    };
    const document::TextureWrapping3d wrapping{wrap(sampler.wrapS, 'u'), wrap(sampler.wrapT, 'v')};
    if (sampler.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST)
        warnings_.add(
            "texture_filter_approximated",
            fmt::format("the {} texture asks to be magnified by its nearest texel; it is filtered smoothly", slot));
    return wrapping;
}

std::optional<document::ContentID> MaterialConverter::texture(const tinygltf::TextureInfo& info, std::string_view slot,
                                                              AlphaRule alpha) {
    return texture(info.index, info.texCoord, info.extensions, slot, alpha);
}

std::optional<document::ContentID> MaterialConverter::texture(int index, int tex_coord,
                                                              const tinygltf::ExtensionMap& extensions,
                                                              std::string_view slot, AlphaRule alpha) {
    if (index < 0) return std::nullopt;
    if (static_cast<std::size_t>(index) >= model_.textures.size()) {
        warnings_.add("missing_texture", fmt::format("the {} texture {} does not exist", slot, index));
        return std::nullopt;
    }
    if (tex_coord != 0)
        warnings_.add("texture_coordinates_approximated",
                      fmt::format("the {} texture uses a second set of texture coordinates; the first is used", slot));
    if (extension(extensions, "KHR_texture_transform"))
        warnings_.add("texture_transform_skipped",
                      fmt::format("the offset, rotation and scale of the {} texture are not kept", slot));
    const tinygltf::Texture& texture = model_.textures[static_cast<std::size_t>(index)];
    int source = texture.source;
    if (const auto* webp = extension(texture.extensions, "EXT_texture_webp"))
        if (const auto& value = webp->Get("source"); value.IsInt()) source = value.GetNumberAsInt();
    if (source < 0) {
        warnings_.add("missing_texture", fmt::format("the {} texture {} has no image", slot, index));
        return std::nullopt;
    }
    return image(source, alpha);
}

std::optional<document::ContentID> MaterialConverter::image(int index, AlphaRule alpha) {
    const std::pair key{index, alpha};
    if (const auto found = images_.find(key); found != images_.end()) return found->second;
    std::optional<document::ContentID>& result = images_[key];
    const auto skip = [&](std::string why) {
        warnings_.add("texture_skipped", fmt::format("image {} {}; its texture is left out", index, why));
        return std::nullopt;
    };
    if (static_cast<std::size_t>(index) >= model_.images.size()) return skip("does not exist");
    const tinygltf::Image& source = model_.images[static_cast<std::size_t>(index)];
    ByteSpan encoded(source.image.data(), source.image.size());
    if (source.bufferView >= 0) {
        auto view = buffer_view_bytes(model_, source.bufferView);
        if (!view) return skip(view.error());
        encoded = *view;
    }
    if (const auto refused = refused_images_.find(index); refused != refused_images_.end())
        return skip(fmt::format("is not read: {}", refused->second));
    if (encoded.empty()) return skip("could not be read");
    if (encoded.size() > document::max_texture_bytes) return skip("is too large");
    const auto format = image::detect_format(encoded);
    if (!format || (*format != image::Format::Png && *format != image::Format::Jpeg && *format != image::Format::WebP))
        return skip("is not a PNG, JPEG or WebP image");
    auto pixels = image::decode_rgba(encoded, *format,
                                     {.max_bytes = max_decoded_texture_bytes, .max_dimension = max_texture_side});
    if (!pixels) return skip(fmt::format("cannot be decoded ({})", pixels.error()));
    if (alpha)
        for (std::size_t at = 3; at < pixels->pixels.size(); at += 4)
            pixels->pixels[at] = covered(alpha, pixels->pixels[at] / 255.0) >= 1 ? 255 : 0;
    auto png = image::encode_png(pixels->pixels, pixels->size);
    if (!png || png->size() > document::max_texture_bytes) return skip("cannot be stored as PNG");
    ImportedTexture texture{.format = document::TextureImageFormat::Png, .bytes = SharedBytes(std::move(*png))};
    texture.id = fnv1a(texture.bytes.span());
    if (std::ranges::none_of(textures_, [&](const ImportedTexture& known) { return known.id == texture.id; }))
        textures_.push_back(texture);
    result = texture.id;
    return result;
}

} // namespace corvane::import_model
