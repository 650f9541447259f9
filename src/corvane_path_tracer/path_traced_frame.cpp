#include "corvane_path_tracer/path_traced_frame.hpp"

#include "corvane_renderer/prepare_frame.hpp"

#include "corvane_base/channel.hpp"
#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_path_tracer/ray_queries.hpp"
#include "corvane_three_d/frame_builder.hpp"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <mutex>
#include <new>
#include <thread>

namespace corvane::path_tracer {
namespace {

constexpr std::uint16_t max_samples = 1024;
constexpr std::uint8_t max_bounces = 16;
constexpr std::uint32_t max_rows_per_job = 16;
constexpr std::uint32_t jobs_per_worker = 8;
constexpr int cancel_check_interval = 8;
constexpr std::uint32_t max_denoised_samples = 511;
constexpr float min_coverage = 0x1p-23f;
constexpr std::string_view out_of_memory = "ray tracing ran out of memory";

struct Job {
    std::uint32_t first_row = 0;
    std::vector<TracedPixel> pixels;
};

/// The SplitMix64 finaliser of the pixel's seed and the sample index; never 0.
std::uint64_t sample_state(std::uint64_t pixel_seed, std::uint64_t sample) {
    std::uint64_t z = pixel_seed ^ (sample << 41);
    z ^= z >> 30;
    z *= 0xBF58476D1CE4E5B9ULL;
    z ^= z >> 27;
    z *= 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return z <= 1 ? 1 : z;
}

Ray camera_ray(const PathCamera& camera, float x, float y) {
    const three_d::FrameFit& fit = camera.fit;
    const float sx = camera.aspect * (2 * static_cast<float>((x - fit.x) / fit.width) - 1) / camera.inverse_tangent;
    const float sy = (2 * static_cast<float>((y - fit.y) / fit.height) - 1) / camera.inverse_tangent;
    const glm::vec3 towards = camera.forward + camera.right * sx + camera.down * sy;
    const float length = glm::length(towards);
    const glm::vec3 direction = length > 1e-8f && std::isfinite(length) ? towards / length : camera.forward;
    return {camera.eye, direction};
}

/// Running mean and sum of squared deviations.
struct Welford {
    double n = 0;
    float mean = 0;
    float m2 = 0;
    void add(float value) {
        n += 1;
        const float delta = value - mean;
        mean += delta / static_cast<float>(n);
        m2 += delta * (value - mean);
    }
    float standard_error() const {
        return std::sqrt(std::max(m2, 0.0f) / static_cast<float>(n - 1) / static_cast<float>(n));
    }
};

/// The text of what a tracing thread threw: memory that ran out, or another exception.
std::string describe_failure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return std::string(out_of_memory);
    } catch (const std::exception& error) {
        return fmt::format("a ray-tracing thread failed: {}", error.what());
    } catch (...) {
        return "a ray-tracing thread failed";
    }
}

unsigned worker_count(const TraceSettings& settings, std::uint32_t height) {
    unsigned threads = settings.threads;
    if (threads == 0) threads = std::max(std::thread::hardware_concurrency(), 1u);
    return std::min<unsigned>(threads, std::max<std::uint32_t>(height, 1));
}

} // namespace

TracedPixel trace_pixel(const PathScene& scene, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                        std::uint32_t height, const TraceSettings& settings, const std::function<bool()>& stop) {
    (void)height;
    const std::uint64_t pixel_seed = settings.seed ^ std::rotl(std::uint64_t{y} * width + x, 17);
    glm::vec3 radiance_sum{0.0f}, normal_sum{0.0f}, albedo_sum{0.0f};
    float coverage_sum = 0, depth_sum = 0;
    Welford coverage_stats, luminance_stats;
    std::uint32_t n = 0;
    for (std::uint32_t j = 0; j < settings.samples_per_pixel; ++j) {
        if (j % cancel_check_interval == 0 && stop()) return {};
        std::uint64_t random = sample_state(pixel_seed, j);
        float jx = 0.5f, jy = 0.5f;
        if (j > 0) {
            jx = next_random(random);
            jy = next_random(random);
        }
        const PathSample sample =
            trace_path(scene, camera_ray(scene.camera, static_cast<float>(x) + jx, static_cast<float>(y) + jy),
                       settings.max_bounces, random);
        const float c = sample.primary ? std::clamp(sample.primary->alpha, 0.0f, 1.0f) : 0.0f;
        radiance_sum += c * sample.radiance;
        coverage_sum += c;
        if (sample.primary) {
            depth_sum += c * sample.primary->t;
            normal_sum += c * sample.primary->normal;
            albedo_sum += c * sample.primary->base_color;
        }
        n = j + 1;
        coverage_stats.add(c);
        luminance_stats.add(c *
                            (0.2126f * sample.radiance.x + 0.7152f * sample.radiance.y + 0.0722f * sample.radiance.z));
        if (n == 2 && coverage_stats.mean == 0 && coverage_stats.m2 == 0) break;
        if (n >= 4 && n % 4 == 0 && n < settings.samples_per_pixel &&
            luminance_stats.standard_error() <= std::max(std::abs(luminance_stats.mean) * 0.025f, 0.003f) &&
            coverage_stats.standard_error() <= std::max(std::abs(coverage_stats.mean) * 0.01f, 0.002f))
            break;
    }
    const float count = static_cast<float>(std::max<std::uint32_t>(n, 1));
    TracedPixel pixel;
    pixel.coverage = coverage_sum / count;
    if (pixel.coverage > min_coverage) {
        pixel.radiance = radiance_sum / count / pixel.coverage;
        pixel.depth = depth_sum / (pixel.coverage * count);
        const float length = glm::length(normal_sum);
        pixel.normal = length > 1e-8f && std::isfinite(length) ? normal_sum / length : glm::vec3{0.0f};
        pixel.albedo = albedo_sum / (pixel.coverage * count);
    } else {
        pixel.radiance = radiance_sum / count;
        pixel.depth = depth_sum;
        pixel.normal = normal_sum;
        pixel.albedo = albedo_sum;
    }
    return pixel;
}

Result<std::vector<TracedPixel>, renderer::RenderError>
trace_scene(const PathScene& scene, std::uint32_t width, std::uint32_t height, const TraceSettings& settings,
            const TraceCancelled& cancelled, const TraceProgress& progress, const StartTraceThread& start_thread) {
    namespace errors = renderer::render_errors;
    std::vector<TracedPixel> image;
    try {
        image.resize(std::size_t{width} * height);
    } catch (const std::bad_alloc&) {
        return fail(errors::Rendering{std::string(out_of_memory)});
    }
    if (width == 0 || height == 0) return image;
    const unsigned workers = worker_count(settings, height);
    const std::uint32_t rows_per_job = std::clamp<std::uint32_t>(
        (height + jobs_per_worker * workers - 1) / (jobs_per_worker * workers), 1, max_rows_per_job);
    std::atomic<std::uint32_t> next_row = 0;
    std::atomic<bool> stop = false;
    std::atomic<unsigned> running = workers;
    const Channel<Job> channel(2 * std::size_t{workers});
    const auto should_stop = [&] {
        if (stop.load(std::memory_order_relaxed)) return true;
        if (cancelled && cancelled()) stop.store(true);
        return stop.load(std::memory_order_relaxed);
    };
    // The first failure is the one reported; once one is met, every worker stops.
    std::mutex failure_lock;
    std::exception_ptr failure;
    const auto fail_with = [&](std::exception_ptr error) {
        stop.store(true);
        const std::scoped_lock lock(failure_lock);
        if (!failure) failure = std::move(error);
    };
    // The last worker to finish, or the last place of one that never started, tells the gatherer that no job will come.
    const auto finish = [&](unsigned count) {
        if (running.fetch_sub(count) == count) channel.close();
    };
    const auto work_rows = [&] {
        while (!should_stop()) {
            const std::uint32_t first = next_row.fetch_add(rows_per_job);
            if (first >= height) break;
            const std::uint32_t end = std::min(first + rows_per_job, height);
            Job job{first, {}};
            job.pixels.reserve(std::size_t{end - first} * width);
            for (std::uint32_t y = first; y < end && !stop.load(std::memory_order_relaxed); ++y) {
                for (std::uint32_t x = 0; x < width; ++x) {
                    job.pixels.push_back(trace_pixel(scene, x, y, width, height, settings, should_stop));
                }
            }
            if (stop.load()) break;
            channel.send(std::move(job));
        }
    };
    const auto work = [&] {
        // Exceptions stop at the thread's root and become the frame's error, described once every worker is joined.
        try {
            work_rows();
        } catch (...) {
            fail_with(std::current_exception());
        }
        finish(1);
    };
    std::optional<std::string> start_failure;
    std::vector<std::jthread> threads;
    threads.reserve(workers);
    for (unsigned started = 0; started < workers; ++started) {
        try {
            threads.push_back(start_thread ? start_thread(work) : std::jthread(work));
        } catch (const std::exception& error) {
            // Refused by the system, or no memory for the thread's state: the workers already started stop.
            stop.store(true);
            start_failure = fmt::format("could not start a ray-tracing thread: {}", error.what());
            finish(workers - started);
            break;
        }
    }

    std::uint32_t finished_rows = 0;
    while (auto job = channel.receive()) {
        std::ranges::copy(job->pixels,
                          image.begin() + static_cast<std::ptrdiff_t>(std::size_t{job->first_row} * width));
        finished_rows += static_cast<std::uint32_t>(job->pixels.size() / width);
        if (progress) progress(static_cast<float>(std::min(finished_rows, height)) / static_cast<float>(height));
    }
    threads.clear();
    if (start_failure) return fail(errors::Rendering{std::move(*start_failure)});
    if (failure) return fail(errors::Rendering{describe_failure(failure)});
    if (stop.load() || (cancelled && cancelled())) return fail(errors::RayTracingCancelled{});
    return image;
}

Result<renderer::RgbaFrame, renderer::RenderError>
render_path_traced_frame(renderer::HeadlessRenderer& renderer, renderer::RgbaFrame base,
                         const document::Project& project, double seconds, const TraceSettings& settings,
                         const TraceCancelled& cancelled, const TraceProgress& progress) {
    namespace errors = renderer::render_errors;
    if (settings.samples_per_pixel < 1 || settings.samples_per_pixel > max_samples || settings.max_bounces < 1 ||
        settings.max_bounces > max_bounces) {
        return fail(errors::InvalidRayTracingSettings{settings.samples_per_pixel, settings.max_bounces});
    }
    const document::Project evaluated = document::evaluate_project_at(project, seconds);
    renderer.text.fonts.register_fonts(evaluated.fonts);
    renderer.three_d_frames =
        renderer.three_d_frames == std::numeric_limits<std::uint64_t>::max() ? 1 : renderer.three_d_frames + 1;
    const three_d::FrameFit fit =
        three_d::fit_frame({evaluated.frame.width(), evaluated.frame.height()}, {base.width, base.height});
    auto scene = [&] {
        const three_d::ThreeDFrame frame =
            three_d::build_three_d_frame(evaluated, renderer.text, renderer.three_d_frames);
        std::vector<renderer::RenderNotice> notices;
        for (const three_d::FrameNotice& notice : frame.notices)
            notices.push_back({.kind = notice.kind, .value = notice.value, .entity = notice.entity});
        renderer::take_render_notices(renderer.renderer, evaluated, std::move(notices));
        return assemble_path_scene(frame, fit);
    }();
    if (!scene) return fail(std::move(scene.error()));
    if (!*scene) return base;

    auto image = trace_scene(**scene, base.width, base.height, settings, cancelled, progress);
    if (!image) return fail(std::move(image.error()));
    if (settings.denoise && settings.samples_per_pixel <= max_denoised_samples) {
        denoise_path_traced_rows(*image, base.width, base.height, settings.samples_per_pixel);
    }
    return composite_path_traced_image(std::move(base), std::move(*image), traced_look((*scene)->settings, fit));
}

} // namespace corvane::path_tracer
