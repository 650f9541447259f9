#include "corvane_path_tracer/traced_image.hpp"

#include "corvane_base/invariant.hpp"
#include "corvane_base/numeric.hpp"
#include "corvane_path_tracer/traced_bloom.hpp"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <span>

namespace corvane::path_tracer {
namespace {

constexpr float min_coverage = 0.001f;
constexpr float depth_sharpness = 40;
/// Over the sum of the channels' differences: neighbours of another texel colour count for little.
constexpr float albedo_sharpness = 8;

float luminance(glm::vec3 c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }

struct FilterPasses {
    std::vector<int> steps;
    float luminance_sharpness;
};

FilterPasses passes_for(std::uint32_t samples) {
    if (samples < 5) return {{1, 2, 4}, 1.25f};
    return {{1, 2}, 2.5f};
}

float kernel(int offset) { return offset == 0 ? 2.0f : 1.0f; }

float albedo_difference(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = glm::abs(a - b);
    return d.x + d.y + d.z;
}

/// Copies of rows as a pass found them, kept only while the pass can still reach them.
class GuideWindow {
public:
    GuideWindow(const std::vector<TracedPixel>& image, std::uint32_t width) : image_(image), width_(width) {}

    void advance(std::int64_t up_to, std::int64_t keep_from) {
        while (next_ <= up_to) {
            const auto start = image_.begin() + next_ * width_;
            rows_.emplace_back(start, start + width_);
            ++next_;
        }
        while (first_ < keep_from && !rows_.empty()) {
            rows_.pop_front();
            ++first_;
        }
    }
    const TracedPixel& at(std::int64_t row, std::int64_t column) const {
        invariant(row >= first_ && row < next_, "denoiser row window contains every requested guide row");
        return rows_[static_cast<std::size_t>(row - first_)][static_cast<std::size_t>(column)];
    }

private:
    const std::vector<TracedPixel>& image_;
    std::int64_t width_;
    std::deque<std::vector<TracedPixel>> rows_;
    std::int64_t first_ = 0;
    std::int64_t next_ = 0;
};

void filter_pass(std::vector<TracedPixel>& image, std::int64_t width, std::int64_t height, int step, float sharpness) {
    GuideWindow guide(image, static_cast<std::uint32_t>(width));
    for (std::int64_t y = 0; y < height; ++y) {
        guide.advance(std::min(y + step, height - 1), y - step);
        for (std::int64_t x = 0; x < width; ++x) {
            const TracedPixel& c = guide.at(y, x);
            if (c.coverage <= min_coverage) continue;
            const float depth_scale = std::max(std::abs(c.depth), 1.0f);
            const float luminance_scale = std::abs(luminance(c.radiance)) + 0.1f;
            float total = 0;
            glm::vec3 sum{0.0f};
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const std::int64_t row = std::clamp<std::int64_t>(y + dy * step, 0, height - 1);
                    const std::int64_t column = std::clamp<std::int64_t>(x + dx * step, 0, width - 1);
                    const TracedPixel& p = guide.at(row, column);
                    if (p.coverage <= min_coverage) continue;
                    const float weight = kernel(dx) * kernel(dy) *
                                         std::exp(-depth_sharpness * std::abs(p.depth - c.depth) / depth_scale) *
                                         std::pow(std::max(glm::dot(p.normal, c.normal), 0.0f), 8.0f) *
                                         std::exp(-albedo_sharpness * albedo_difference(p.albedo, c.albedo)) *
                                         std::exp(-sharpness * std::abs(luminance(p.radiance) - luminance(c.radiance)) /
                                                  luminance_scale);
                    total += weight;
                    sum += weight * p.radiance;
                }
            }
            if (total > 0) image[static_cast<std::size_t>(y * width + x)].radiance = sum / total;
        }
    }
}

/// Past this the curve is at its limit, and the squares of far larger values overflow to infinity.
constexpr float brightest_toned = 1e4f;

/// The fitted ACES curve of the raster path's post-processing, so that a traced surface shows as the rasterised one
/// does: into the curve's working space, a rational fit per channel, and back.
glm::vec3 tone(glm::vec3 c) {
    const glm::mat3 into = glm::transpose(
        glm::mat3(0.59719f, 0.35458f, 0.04823f, 0.07600f, 0.90834f, 0.01566f, 0.02840f, 0.13383f, 0.83777f));
    const glm::mat3 out_of = glm::transpose(
        glm::mat3(1.60475f, -0.53108f, -0.07367f, -0.10208f, 1.10813f, -0.00605f, -0.00327f, -0.07276f, 1.07602f));
    // NaN counts as black.
    for (int i = 0; i < 3; ++i) c[i] = c[i] > 0 ? std::min(c[i], brightest_toned) : 0.0f;
    const glm::vec3 x = into * c;
    const glm::vec3 y = (x * (x + 0.0245786f) - 0.000090537f) / (x * (0.983729f * x + 0.4329510f) + 0.238081f);
    return glm::clamp(out_of * y, 0.0f, 1.0f);
}

float luminance_of(glm::vec3 c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }

/// The raster path's noise: a hash of the pixel in [-0.5, 0.5).
float grain_at(glm::vec2 pixel) {
    const float wave = std::sin(pixel.x * 12.9898f + pixel.y * 78.233f) * 43758.5453f;
    return wave - std::floor(wave) - 0.5f;
}

/// The raster path's grading of a tone-mapped colour at a pixel of the 3D view: hue turned about the grey axis,
/// saturation, contrast about middle grey, the vignette, brightness and grain. The colour is premultiplied by
/// `coverage`, as the raster path's layer is, so that the terms which add light add it only where the surface is.
glm::vec3 grade(glm::vec3 c, const TracedLook& look, glm::vec2 pixel, float coverage = 1) {
    if (look.hue_degrees != 0) {
        const float angle = to_radians(look.hue_degrees);
        const glm::vec3 k(0.57735026919f);
        c = glm::max(c * std::cos(angle) + glm::cross(k, c) * std::sin(angle) +
                         k * glm::dot(k, c) * (1 - std::cos(angle)),
                     0.0f);
    }
    c = glm::mix(glm::vec3(luminance_of(c)), c, look.saturation);
    c = (c - 0.5f * coverage) * look.contrast + 0.5f * coverage;
    if (look.vignette != 0) {
        const glm::vec2 g = (pixel + 0.5f) / glm::max(glm::vec2(look.fit.width, look.fit.height), glm::vec2(1.0f));
        const glm::vec2 edge = g * (1.0f - g);
        c *= glm::mix(1.0f, std::pow(std::max(16 * edge.x * edge.y, 0.0f), 0.22f), look.vignette);
    }
    c += look.brightness * coverage;
    if (look.noise != 0) c += grain_at(pixel + 0.5f) * look.noise * coverage;
    return c;
}

float encode(float linear) {
    const float t = std::clamp(linear, 0.0f, 1.0f);
    return t <= 0.0031308f ? 12.92f * t : 1.055f * std::pow(t, 0.41666666f) - 0.055f;
}

std::uint8_t to_byte(float value) {
    // Halves go away from zero, as std::round does.
    return round_to<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255);
}

} // namespace

void denoise_path_traced_rows(std::vector<TracedPixel>& image, std::uint32_t width, std::uint32_t height,
                              std::uint32_t samples_per_pixel) {
    if (width == 0 || height == 0) return;
    const FilterPasses passes = passes_for(samples_per_pixel);
    for (const int step : passes.steps) filter_pass(image, width, height, step, passes.luminance_sharpness);
}

TracedLook traced_look(const document::RenderSettings3d& settings, three_d::FrameFit fit) {
    const TracedBloom bloom{.threshold = settings.bloom_threshold,
                            .intensity = settings.bloom_enabled ? settings.bloom_intensity : 0.0f,
                            .radius = settings.bloom_radius};
    return {.bloom = bloom,
            .exposure_stops = settings.exposure_stops,
            .hue_degrees = settings.hue_degrees,
            .saturation = settings.saturation,
            .contrast = settings.contrast,
            .vignette = settings.vignette,
            .brightness = settings.brightness,
            .noise = settings.noise,
            .fit = fit};
}

Result<renderer::RgbaFrame, renderer::RenderError>
composite_path_traced_image(renderer::RgbaFrame base, std::vector<TracedPixel> image, const TracedLook& look) {
    if (image.size() * 4 != base.pixels.size()) {
        return fail(renderer::render_errors::Rendering{"path-traced and raster base dimensions differ"});
    }
    const float scale = std::exp2(look.exposure_stops);
    const std::vector<glm::vec3> bloom = bloom_of(image, base.width, base.height, look.bloom);
    std::span<std::uint8_t> pixels(base.pixels);
    for (std::size_t i = 0; i < image.size(); ++i) {
        const float a = std::clamp(image[i].coverage, 0.0f, 1.0f);
        const glm::vec3 spread = bloom.empty() ? glm::vec3{0.0f} : bloom[i];
        const bool glows = spread != glm::vec3{0.0f};
        if (!(a > 0) && !glows) continue;
        std::uint8_t* out = &pixels[4 * i];
        // Source over the base, whose colours are straight: a transparent base adds no colour of its own.
        const float base_alpha = out[3] / 255.0f;
        const float alpha = a + (1 - a) * base_alpha;
        if (!(alpha > 0)) continue;
        // Pixels of the 3D view, counted from the corner of the fitted frame, as the raster path lays them out.
        const glm::vec2 pixel{static_cast<float>(static_cast<double>(i % base.width) - std::round(look.fit.x)),
                              static_cast<float>(static_cast<double>(i / base.width) - std::round(look.fit.y))};
        const glm::vec3 toned = grade(tone((image[i].radiance + spread) * scale), look, pixel);
        // Where no surface covers the base, the bloom's light is added to it, as the raster path's layer of no
        // coverage adds it over the 2D content.
        const glm::vec3 glow = glows ? grade(tone(spread * scale), look, pixel, 0) : glm::vec3{0.0f};
        for (int channel = 0; channel < 3; ++channel) {
            const float traced = a > 0 ? encode(toned[channel]) : 0;
            const float lit_base = base_alpha * (out[channel] / 255.0f) + (glows ? encode(glow[channel]) : 0);
            const float under = (1 - a) * std::min(lit_base, 1.0f);
            out[channel] = to_byte((a * traced + under) / alpha);
        }
        out[3] = to_byte(alpha);
    }
    return base;
}

} // namespace corvane::path_tracer
