#include "corvane_path_tracer/path_traced_frame.hpp"
#include "corvane_path_tracer/traced_image.hpp"
#include "corvane_three_d/frame_builder.hpp"
#include "tracer_fixture.hpp"

#include "corvane_base/file.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <system_error>
#include <thread>

namespace corvane::path_tracer {
namespace {

using namespace document;
namespace errors = renderer::render_errors;

renderer::RgbaFrame solid_frame(std::uint32_t width, std::uint32_t height, std::array<std::uint8_t, 4> rgba) {
    renderer::RgbaFrame frame{Bytes(std::size_t{width} * height * 4), width, height};
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = rgba[i % 4];
    return frame;
}

TEST(Composite, ToneMapsExposesAndLaysTracedPixelsOverTheBase) {
    std::vector<TracedPixel> traced(4);
    traced[0] = {glm::vec3{1.0f}, 1};
    traced[1] = {glm::vec3{0.18f}, 1};
    traced[2] = {glm::vec3{0.09f}, 1};
    traced[3] = {glm::vec3{5.0f}, 0};
    const auto frame = composite_path_traced_image(solid_frame(4, 1, {10, 20, 30, 40}), traced, {});
    ASSERT_TRUE(frame);
    const Bytes& p = frame->pixels;
    // The raster path's fitted ACES curve, then sRGB: 1 gives 206 and middle grey 91, as a rasterised surface shows.
    EXPECT_EQ(p[0], 206);
    EXPECT_EQ(p[4], 91);
    EXPECT_EQ(p[7], 255);
    EXPECT_EQ(std::vector<std::uint8_t>(p.begin() + 12, p.end()), (std::vector<std::uint8_t>{10, 20, 30, 40}));

    traced = {TracedPixel{glm::vec3{0.09f}, 1}};
    const auto exposed = composite_path_traced_image(solid_frame(1, 1, {0, 0, 0, 255}), traced, {.exposure_stops = 1});
    EXPECT_EQ(exposed->pixels[0], 91);

    const auto mismatch = composite_path_traced_image(solid_frame(2, 2, {}), std::vector<TracedPixel>(3), {});
    EXPECT_EQ(mismatch.error(),
              renderer::RenderError{errors::Rendering{"path-traced and raster base dimensions differ"}});
}

TEST(Composite, HalfCoverageOverATransparentBaseKeepsItsColour) {
    std::vector<TracedPixel> traced{{glm::vec3{1.0f}, 0.5f}};
    const auto frame = composite_path_traced_image(solid_frame(1, 1, {0, 0, 0, 0}), traced, {});
    EXPECT_EQ(frame->pixels, (Bytes{206, 206, 206, 128}));
}

TEST(Composite, RadianceBeyondWhatTheCurveCanSquareIsWhite) {
    // A light of a file's largest intensities, or a large exposure, squared in the curve would overflow.
    std::vector<TracedPixel> traced{{glm::vec3{1e30f}, 1}, {glm::vec3{1.0f}, 1}};
    const auto frame = composite_path_traced_image(solid_frame(2, 1, {0, 0, 0, 255}), traced, {.exposure_stops = 120});
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->pixels, (Bytes{255, 255, 255, 255, 255, 255, 255, 255}));
}

TEST(Denoise, AveragesNeighboursOnTheSameSurfaceOnly) {
    std::vector<TracedPixel> image(9);
    image[4] = {glm::vec3{1.0f}, 1, 10, {0, 0, 1}};
    denoise_path_traced_rows(image, 3, 3, 1);
    EXPECT_EQ(image[4].radiance, glm::vec3{1.0f}) << "a lone covered pixel keeps its radiance";

    std::vector<TracedPixel> flat(25, TracedPixel{glm::vec3{0.5f}, 1, 10, {0, 0, 1}});
    flat[12].radiance = glm::vec3{0.6f};
    denoise_path_traced_rows(flat, 5, 5, 4);
    EXPECT_LT(flat[12].radiance.x, 0.6f);
    EXPECT_GT(flat[12].radiance.x, 0.5f);
}

TEST(Denoise, KeepsATexturesDrawingApartFromItsNeighbours) {
    // The centre is a darker texel of the same surface: its own light stays.
    std::vector<TracedPixel> image(25, TracedPixel{glm::vec3{0.5f}, 1, 10, {0, 0, 1}, glm::vec3{0.8f}});
    image[12].radiance = glm::vec3{0.3f};
    image[12].albedo = glm::vec3{0.48f};
    denoise_path_traced_rows(image, 5, 5, 4);
    EXPECT_NEAR(image[12].radiance.x, 0.3f, 0.01f);
}

TEST(Denoise, ReachesFartherAtLowSampleCounts) {
    // Steps 1, 2 and 4 carry the bright end of a row seven pixels along; steps 1 and 2 only three.
    for (const auto& [samples, reaches_the_far_end] : {std::pair{4u, true}, std::pair{5u, false}}) {
        std::vector<TracedPixel> row(8, TracedPixel{glm::vec3{0.5f}, 1, 10, {0, 0, 1}});
        row[0].radiance = glm::vec3{1.0f};
        denoise_path_traced_rows(row, 8, 1, samples);
        EXPECT_EQ(row[7].radiance.x != 0.5f, reaches_the_far_end) << samples;
        EXPECT_NE(row[3].radiance.x, 0.5f) << samples;
    }
}

/// A lit project whose 3D view matches its 2D frame: at z = 0 one unit is one pixel of an 800 × 600 raster.
struct TracedProject {
    Project project = new_project("traced", {{0, 0}, {800, 600}});

    TracedProject() {
        project.camera_3d.enabled = true;
        project.camera_3d.field_of_view_degrees = 45;
        const float distance = 300 / std::tan(22.5f * 3.1415927f / 180);
        project.camera_3d.position = {400, 300, distance};
        project.camera_3d.target = {400, 300, 0};
        Light3d light;
        light.kind = LightKind3d::Directional;
        light.direction = {0, 0, -1};
        project.lights_3d.insert(LightID{Uuid{1, 1}}, light);
    }

    void add_plane(Rect rect) {
        Shape shape{
            RectangleGeometry{{float(rect.width()), float(rect.height())}}, WireFill{{1, 1, 1, 1}, SolidPaint{}}, {}};
        Entity entity = new_shape_entity(shape);
        entity.transform.position = {float(rect.x0), float(rect.y0)};
        const EntityID id{Uuid{2, project.entities.size() + 1}};
        project.entities.insert(id, entity);
        project.hierarchy.push_back(id);
        Entity3d state;
        state.geometry = PlaneGeometry3d{};
        project.entities_3d.insert(id, state);
    }
};

TraceSettings settings(unsigned threads, std::uint16_t samples = 4) {
    return {.seed = 0x00434f5256414e45,
            .samples_per_pixel = samples,
            .max_bounces = 3,
            .denoise = false,
            .threads = threads};
}

std::pair<int, int> covered_columns(const renderer::RgbaFrame& frame, std::uint32_t row) {
    int first = -1, last = -1;
    for (std::uint32_t x = 0; x < frame.width; ++x) {
        if (frame.pixels[4 * (row * frame.width + x) + 3] > 127) {
            if (first < 0) first = int(x);
            last = int(x);
        }
    }
    return {first, last};
}

TEST(TracedFrame, LinesUpWithTheFrameAtAnyOutputAspect) {
    TracedProject scene;
    scene.add_plane({100, 100, 300, 200});
    auto renderer = renderer::processor_headless_renderer();
    for (const std::uint32_t width : {800u, 1000u}) {
        const auto frame = render_path_traced_frame(renderer, solid_frame(width, 600, {0, 0, 0, 0}), scene.project, 0,
                                                    settings(4, 1), {}, {});
        ASSERT_TRUE(frame);
        EXPECT_EQ(covered_columns(*frame, 150), (std::pair{100, 299})) << width;
        EXPECT_EQ(covered_columns(*frame, 99), (std::pair{-1, -1}));
        EXPECT_EQ(covered_columns(*frame, 100), (std::pair{100, 299}));
        EXPECT_EQ(covered_columns(*frame, 200), (std::pair{-1, -1}));
    }
    EXPECT_EQ(renderer.three_d_frames, 2u);
}

TEST(TracedFrame, LaysOutItsTextsWithTheProjectsFonts) {
    TracedProject scene;
    scene.add_plane({100, 100, 300, 200});
    const auto bytes = read_file("/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf", 10'000'000);
    ASSERT_TRUE(bytes);
    scene.project.fonts.push_back({.id = 7, .family = "Brand Face", .bytes = SharedBytes::copy_of(*bytes)});
    auto renderer = renderer::processor_headless_renderer();
    ASSERT_TRUE(render_path_traced_frame(renderer, solid_frame(80, 60, {}), scene.project, 0, settings(1, 1), {}, {}));
    const auto families = renderer.text.fonts.family_names();
    EXPECT_NE(std::ranges::find(families, "Brand Face"), families.end());
}

TEST(TracedFrame, RefusesSettingsOutOfRangeAndKeepsABaseWithNothingToTrace) {
    TracedProject scene;
    auto renderer = renderer::processor_headless_renderer();
    TraceSettings wrong = settings(1);
    wrong.samples_per_pixel = 1025;
    wrong.max_bounces = 0;
    const auto refused = render_path_traced_frame(renderer, solid_frame(8, 8, {}), scene.project, 0, wrong, {}, {});
    EXPECT_EQ(refused.error(), (renderer::RenderError{errors::InvalidRayTracingSettings{1025, 0}}));

    bool reported = false;
    const auto kept = render_path_traced_frame(renderer, solid_frame(8, 8, {1, 2, 3, 4}), scene.project, 0, settings(1),
                                               {}, [&](float) { reported = true; });
    EXPECT_EQ(kept->pixels, solid_frame(8, 8, {1, 2, 3, 4}).pixels);
    EXPECT_FALSE(reported);
}

PathScene sphere_scene(std::uint32_t width, std::uint32_t height) {
    TracedProject scene;
    scene.add_plane({0, 0, 800, 600});
    auto text = text_layout::new_text_layout_context(text_layout::SystemFonts::Exclude);
    Shape ball{EllipseGeometry{{200, 200}}, WireFill{{0.9f, 0.3f, 0.2f, 1}, SolidPaint{}}, {}};
    Entity entity = new_shape_entity(ball);
    entity.transform.position = {300, 200};
    scene.project.entities.insert(EntityID{Uuid{3, 1}}, entity);
    scene.project.hierarchy.push_back(EntityID{Uuid{3, 1}});
    Entity3d state;
    state.geometry = SphereGeometry3d{};
    state.position_z = 120;
    scene.project.entities_3d.insert(EntityID{Uuid{3, 1}}, state);
    Light3d point;
    point.position = {200, 100, 600};
    scene.project.lights_3d.insert(LightID{Uuid{1, 2}}, point);
    const auto built = three_d::build_three_d_frame(scene.project, text, 1);
    return **assemble_path_scene(built, three_d::fit_frame({800, 600}, {width, height}));
}

TEST(TracedFrame, IsTheSameForAnyNumberOfThreads) {
    const PathScene scene = sphere_scene(80, 60);
    const auto one = trace_scene(scene, 80, 60, settings(1, 8), {}, {});
    const auto several = trace_scene(scene, 80, 60, settings(5, 8), {}, {});
    ASSERT_TRUE(one && several);
    ASSERT_EQ(one->size(), several->size());
    EXPECT_EQ(std::memcmp(one->data(), several->data(), one->size() * sizeof(TracedPixel)), 0);
    float covered = 0;
    for (const TracedPixel& p : *one) covered += p.coverage;
    EXPECT_NEAR(covered, 80 * 60, 1);
}

TEST(TracedPixel, StopsSamplingOnceItsEstimatesSettle) {
    // An unlit square filling [-5, 5] at distance 10: pixel (4, 4) sees it whole, (2, 3) straddles its left edge.
    PathScene scene;
    add_square(scene, 0, 5);
    for (PathTriangle& triangle : scene.triangles)
        for (auto& corner : triangle.corners) corner.lit = false;
    build_hierarchy(scene);
    scene.camera.eye = {0, 0, 10};
    scene.camera.forward = {0, 0, -1};
    scene.camera.fit = {0, 0, 10, 10};
    const auto samples_taken = [&](std::uint32_t x, glm::vec3 forward, std::uint32_t y = 4) {
        scene.camera.forward = forward;
        int asked = 0;
        const TracedPixel pixel = trace_pixel(scene, x, y, 10, 10, settings(1, 64), [&] { return ++asked, false; });
        return std::pair{asked, pixel.coverage};
    };
    EXPECT_EQ(samples_taken(4, {0, 0, -1}), (std::pair{1, 1.0f})) << "steady after four samples";
    EXPECT_EQ(samples_taken(4, {0, 0, 1}), (std::pair{1, 0.0f})) << "two misses";
    const auto [asked, coverage] = samples_taken(2, {0, 0, -1}, 3);
    EXPECT_EQ(asked, 8) << "an edge pixel takes all 64 samples";
    EXPECT_GT(coverage, 0.1f);
    EXPECT_LT(coverage, 0.9f);
}

TEST(TracedFrame, StopsSoonAfterACancel) {
    const PathScene scene = sphere_scene(320, 240);
    std::atomic<int> asked = 0;
    const auto started = std::chrono::steady_clock::now();
    std::vector<float> progress;
    const auto traced = trace_scene(
        scene, 320, 240, settings(4, 1024), [&] { return ++asked > 200; },
        [&](float share) { progress.push_back(share); });
    EXPECT_FALSE(traced);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

TEST(TracedFrame, AThreadThatCannotStartFailsTheFrameWithAnError) {
    const PathScene scene = sphere_scene(80, 60);
    // A thread is refused for want of resources, or its state cannot be allocated.
    for (const auto& [startable, out_of_memory] : {std::pair{0, false}, {2, false}, {0, true}, {2, true}}) {
        int asked = 0;
        const auto start = [&](std::function<void()> work) {
            if (asked++ == startable) {
                if (out_of_memory) throw std::bad_alloc();
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            }
            return std::jthread(std::move(work));
        };
        const auto traced = trace_scene(scene, 80, 60, settings(4, 8), {}, {}, start);
        ASSERT_FALSE(traced) << startable;
        const auto* failure = std::get_if<errors::Rendering>(&traced.error());
        ASSERT_NE(failure, nullptr) << startable;
        EXPECT_TRUE(failure->message.starts_with("could not start a ray-tracing thread: ")) << failure->message;
        EXPECT_EQ(asked, startable + 1) << "no thread is started after one fails";
    }
}

TEST(TracedFrame, AWorkerThatRunsOutOfMemoryFailsTheFrameWithAnError) {
    TracedProject scene;
    scene.add_plane({100, 100, 300, 200});
    auto renderer = renderer::processor_headless_renderer();
    std::atomic<int> asked = 0;
    const auto exhausted = [&] {
        if (++asked > 50) throw std::bad_alloc();
        return false;
    };
    const auto frame =
        render_path_traced_frame(renderer, solid_frame(80, 60, {}), scene.project, 0, settings(4, 64), exhausted, {});
    ASSERT_FALSE(frame);
    EXPECT_EQ(renderer::format_render_error(frame.error()), "render failed: ray tracing ran out of memory");
}

} // namespace
} // namespace corvane::path_tracer
