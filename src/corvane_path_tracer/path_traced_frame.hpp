#pragma once

#include "corvane_base/result.hpp"
#include "corvane_document/project/project.hpp"
#include "corvane_path_tracer/path_scene.hpp"
#include "corvane_path_tracer/traced_image.hpp"
#include "corvane_renderer/headless.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace corvane::path_tracer {

struct TraceSettings {
    /// The base of every pixel's random sequence: equal seeds give equal pictures.
    std::uint64_t seed = 0;
    /// 1 to 1024.
    std::uint16_t samples_per_pixel = 64;
    /// 1 to 16.
    std::uint8_t max_bounces = 4;
    bool denoise = true;
    /// Tracing threads; 0 takes one per hardware thread.
    unsigned threads = 0;
};

/// Asked from any tracing thread; true once the work is to stop.
using TraceCancelled = std::function<bool()>;
/// The share of rows finished, 0 to 1, reported on the calling thread.
using TraceProgress = std::function<void(float)>;

/// A ray-traced frame: traces the 3D part of `project` at `seconds` and lays it over `base`, the raster frame of the
/// same instant without the entities the tracer draws. `base` comes back unchanged when there is nothing to trace.
/// The project's fonts lay out its 3D texts; the renderer's 3D frame counter advances by one.
Result<renderer::RgbaFrame, renderer::RenderError>
render_path_traced_frame(renderer::HeadlessRenderer& renderer, renderer::RgbaFrame base,
                         const document::Project& project, double seconds, const TraceSettings& settings,
                         const TraceCancelled& cancelled, const TraceProgress& progress);

/// Starts a thread that runs `work`, or throws `std::system_error` when the system has none to give, as
/// `std::jthread` does.
using StartTraceThread = std::function<std::jthread(std::function<void()> work)>;

/// The traced pixels of a scene on `settings.threads` threads, before denoising. `RayTracingCancelled` when cancelled;
/// `Rendering` when a thread cannot start or a worker fails, as when memory runs out. Empty `start_thread`: jthreads.
Result<std::vector<TracedPixel>, renderer::RenderError>
trace_scene(const PathScene& scene, std::uint32_t width, std::uint32_t height, const TraceSettings& settings,
            const TraceCancelled& cancelled, const TraceProgress& progress, const StartTraceThread& start_thread = {});

/// One pixel's samples, ended early once they settle.
TracedPixel trace_pixel(const PathScene& scene, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                        std::uint32_t height, const TraceSettings& settings, const std::function<bool()>& stop);

} // namespace corvane::path_tracer
