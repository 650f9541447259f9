#include "corvane_three_d_gpu/ibl_tables.hpp"

#include <tbb/parallel_for.h>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

namespace corvane::three_d_gpu {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float degenerate_length = 1.1920929e-7f;
constexpr std::uint32_t brdf_samples = 256;
constexpr std::uint32_t prefilter_samples = 16;
constexpr std::uint32_t irradiance_samples = 64;

float radical_inverse(std::uint32_t index) {
    std::uint32_t bits = index;
    bits = (bits << 16u) | (bits >> 16u);
    bits = ((bits & 0x55555555u) << 1u) | ((bits & 0xAAAAAAAAu) >> 1u);
    bits = ((bits & 0x33333333u) << 2u) | ((bits & 0xCCCCCCCCu) >> 2u);
    bits = ((bits & 0x0F0F0F0Fu) << 4u) | ((bits & 0xF0F0F0F0u) >> 4u);
    bits = ((bits & 0x00FF00FFu) << 8u) | ((bits & 0xFF00FF00u) >> 8u);
    return static_cast<float>(bits) * 2.3283064e-10f;
}

bool usable_length(float length) { return std::isfinite(length) && length > degenerate_length; }

glm::vec3 normalize_or(glm::vec3 value, glm::vec3 fallback) {
    const float length = glm::length(value);
    return usable_length(length) ? value / length : fallback;
}

/// The direction through the centre of texel (x, y) of a width × height equirectangular map.
glm::vec3 texel_direction(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) {
    const float theta = (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * pi;
    const float phi = ((static_cast<float>(x) + 0.5f) / static_cast<float>(width) - 0.5f) * 2.0f * pi;
    return {std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi)};
}

struct TangentFrame {
    glm::vec3 t;
    glm::vec3 b;
};

TangentFrame tangent_frame(glm::vec3 n) {
    const float cos_theta = -n.y;
    const glm::vec3 up = std::abs(cos_theta) < 0.999f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 t = normalize_or(glm::cross(up, n), {1, 0, 0});
    return {t, glm::cross(n, t)};
}

/// Stored as lighting data: never negative, NaN as 0.
float lighting_value(float value) { return std::isnan(value) ? 0.0f : std::max(value, 0.0f); }

void put_half(std::uint8_t* out, float value) {
    const std::uint16_t bits = to_half(value);
    std::memcpy(out, &bits, sizeof bits);
}

void put_rgba(std::vector<std::uint8_t>& bytes, std::size_t texel, glm::vec3 rgb) {
    std::uint8_t* out = bytes.data() + texel * 8;
    put_half(out, lighting_value(rgb.r));
    put_half(out + 2, lighting_value(rgb.g));
    put_half(out + 4, lighting_value(rgb.b));
    put_half(out + 6, 1.0f);
}

glm::vec3 texel_of(const EnvironmentImage& image, std::uint32_t x, std::uint32_t y) {
    const float* texel = image.rgb.data() + (std::size_t{y} * image.width + x) * 3;
    return {texel[0], texel[1], texel[2]};
}

template <typename Texel>
HalfFloatLevel fill_level(std::uint32_t width, std::uint32_t height, Texel texel) {
    HalfFloatLevel level{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 8)};
    tbb::parallel_for(std::uint32_t{0}, height, [&](std::uint32_t y) {
        for (std::uint32_t x = 0; x < width; ++x) put_rgba(level.bytes, std::size_t{y} * width + x, texel(x, y));
    });
    return level;
}

glm::vec2 integrate_brdf(float roughness, float n_dot_v) {
    const float alpha = roughness * roughness;
    const float c = alpha * alpha - 1.0f;
    const glm::vec3 view(std::sqrt(1.0f - n_dot_v * n_dot_v), 0.0f, n_dot_v);
    const float k = alpha / 2.0f;
    const auto g1 = [k](float x) { return x / (k + (1.0f - k) * x); };
    float a = 0.0f;
    float b = 0.0f;
    for (std::uint32_t i = 0; i < brdf_samples; ++i) {
        const float phi = (static_cast<float>(i) + 0.5f) / static_cast<float>(brdf_samples) * 2.0f * pi;
        const float xi = radical_inverse(i);
        const float cos_h = std::sqrt(std::max((1.0f - xi) / (c * xi + 1.0f), 0.0f));
        if (!(cos_h > 0.0f)) continue;
        const float sin_h = std::sqrt(std::max(1.0f - cos_h * cos_h, 0.0f));
        const glm::vec3 half(sin_h * std::cos(phi), sin_h * std::sin(phi), cos_h);
        const float v_dot_h = std::max(glm::dot(view, half), 0.0f);
        const glm::vec3 light = 2.0f * v_dot_h * half - view;
        const float light_length = glm::length(light);
        const float n_dot_l = usable_length(light_length) ? std::max(light.z / light_length, 0.0f) : 1.0f;
        if (!(n_dot_l > 0.0f)) continue;
        const float fresnel = std::pow(1.0f - v_dot_h, 5.0f);
        const float g = v_dot_h * g1(n_dot_v) * g1(n_dot_l) / std::max(n_dot_v * cos_h, 1e-6f);
        a += (1.0f - fresnel) * g;
        b += fresnel * g;
    }
    return {std::clamp(a / brdf_samples, 0.0f, 1.0f), std::clamp(b / brdf_samples, 0.0f, 1.0f)};
}

std::vector<std::uint8_t> compute_brdf_table() {
    std::vector<std::uint8_t> bytes(std::size_t{brdf_table_size} * brdf_table_size * 4);
    tbb::parallel_for(std::uint32_t{0}, brdf_table_size, [&](std::uint32_t row) {
        const float roughness = (static_cast<float>(row) + 0.5f) / brdf_table_size;
        for (std::uint32_t column = 0; column < brdf_table_size; ++column) {
            const glm::vec2 scale_bias =
                integrate_brdf(roughness, (static_cast<float>(column) + 0.5f) / brdf_table_size);
            std::uint8_t* out = bytes.data() + (std::size_t{row} * brdf_table_size + column) * 4;
            put_half(out, scale_bias.x);
            put_half(out + 2, scale_bias.y);
        }
    });
    return bytes;
}

glm::vec3 prefilter(const EnvironmentImage& image, glm::vec3 n, float alpha) {
    const TangentFrame frame = tangent_frame(n);
    const float c = alpha * alpha - 1.0f;
    glm::vec3 sum(0.0f);
    float weight = 0.0f;
    for (std::uint32_t i = 0; i < prefilter_samples; ++i) {
        const float xi = radical_inverse(i);
        const float cos_h = std::sqrt(std::max((1.0f - xi) / (c * xi + 1.0f), 0.0f));
        const float sin_h = std::sqrt(std::max(1.0f - cos_h * cos_h, 0.0f));
        const float phi = (static_cast<float>(i) + 0.5f) / static_cast<float>(prefilter_samples) * 2.0f * pi;
        const glm::vec3 half =
            normalize_or(frame.t * (sin_h * std::cos(phi)) + frame.b * (sin_h * std::sin(phi)) + n * cos_h, n);
        const glm::vec3 light = normalize_or(2.0f * std::max(glm::dot(n, half), 0.0f) * half - n, n);
        const float w = std::max(glm::dot(n, light), 0.0f);
        if (!(w > 0.0f)) continue;
        sum += w * sample_environment_bilinear(image, light);
        weight += w;
    }
    return weight > 0.0f ? sum / weight : glm::vec3(0.0f);
}

glm::vec3 irradiance(const EnvironmentImage& image, glm::vec3 n) {
    const TangentFrame frame = tangent_frame(n);
    glm::vec3 sum(0.0f);
    for (std::uint32_t s = 0; s < irradiance_samples; ++s) {
        const float m = (static_cast<float>(s) + 0.5f) / irradiance_samples;
        const float sin_t = std::sqrt(m);
        const float cos_t = std::sqrt(1.0f - m);
        const float phi = radical_inverse(s) * 2.0f * pi;
        const glm::vec3 light =
            normalize_or(frame.t * (sin_t * std::cos(phi)) + frame.b * (sin_t * std::sin(phi)) + n * cos_t, n);
        sum += sample_environment_bilinear(image, light);
    }
    return sum / static_cast<float>(irradiance_samples);
}

} // namespace

std::uint16_t to_half(float value) { return std::bit_cast<std::uint16_t>(static_cast<_Float16>(value)); }

std::span<const std::uint8_t> build_integrated_brdf_lut() {
    static const std::vector<std::uint8_t> table = compute_brdf_table();
    return table;
}

glm::vec3 sample_environment_bilinear(const EnvironmentImage& image, glm::vec3 d) {
    const float theta = std::acos(std::clamp(-d.y, -1.0f, 1.0f));
    const float phi = std::atan2(d.z, d.x);
    const float u = phi / (2.0f * pi) + 0.5f;
    const float v = theta / pi;
    const auto width = static_cast<std::int64_t>(image.width);
    const auto height = static_cast<std::int64_t>(image.height);
    const float x = u * static_cast<float>(width) - 0.5f;
    const float y = v * static_cast<float>(height) - 0.5f;
    const float floor_x = std::floor(x);
    const float floor_y = std::floor(y);
    const std::int64_t x0 = ((static_cast<std::int64_t>(floor_x) % width) + width) % width;
    const std::int64_t x1 = (x0 + 1) % width;
    const std::int64_t y0 = std::clamp<std::int64_t>(static_cast<std::int64_t>(floor_y), 0, height - 1);
    const std::int64_t y1 = std::clamp<std::int64_t>(static_cast<std::int64_t>(floor_y) + 1, 0, height - 1);
    const float fx = x - floor_x;
    const float fy = y - floor_y;
    const auto at = [&](std::int64_t column, std::int64_t row) {
        return texel_of(image, static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row));
    };
    const glm::vec3 top = glm::mix(at(x0, y0), at(x1, y0), fx);
    const glm::vec3 bottom = glm::mix(at(x0, y1), at(x1, y1), fx);
    return glm::mix(top, bottom, fy);
}

std::vector<HalfFloatLevel> build_environment_mips(const EnvironmentImage& image) {
    const std::uint32_t longest = std::max(image.width, image.height);
    const auto level_count = static_cast<std::uint32_t>(std::bit_width(longest));
    const float last = static_cast<float>(std::max(level_count, 2u) - 1);
    std::vector<HalfFloatLevel> levels;
    levels.push_back(
        fill_level(image.width, image.height, [&](std::uint32_t x, std::uint32_t y) { return texel_of(image, x, y); }));
    for (std::uint32_t level = 1; level < level_count; ++level) {
        const std::uint32_t width = std::max(image.width >> level, 1u);
        const std::uint32_t height = std::max(image.height >> level, 1u);
        if (level == 1) {
            levels.push_back(fill_level(width, height, [&](std::uint32_t x, std::uint32_t y) {
                const auto at = [&](std::uint32_t column, std::uint32_t row) {
                    return texel_of(image, std::min(column, image.width - 1), std::min(row, image.height - 1));
                };
                return 0.25f *
                       (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1));
            }));
            continue;
        }
        const float alpha = static_cast<float>(level) / last;
        levels.push_back(fill_level(width, height, [&](std::uint32_t x, std::uint32_t y) {
            return prefilter(image, texel_direction(x, y, width, height), alpha);
        }));
    }
    return levels;
}

HalfFloatLevel build_environment_irradiance(const EnvironmentImage& image) {
    return fill_level(irradiance_width, irradiance_height, [&](std::uint32_t x, std::uint32_t y) {
        return irradiance(image, texel_direction(x, y, irradiance_width, irradiance_height));
    });
}

} // namespace corvane::three_d_gpu
