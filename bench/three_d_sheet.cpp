#include "command.hpp"
#include "three_d_scene.hpp"

#include "corvane_base/atomic_write.hpp"
#include "corvane_image/png_encoder.hpp"
#include "corvane_renderer/headless.hpp"
#include "corvane_three_d_gpu/three_d_stage.hpp"

#include <fmt/format.h>

#include <functional>

// The bench scene with each material model, light kind and post effect, side by side, for a person to look at.

namespace corvane::bench {
namespace {

using namespace document;

constexpr std::uint32_t cell_width = 320;
constexpr std::uint32_t cell_height = 180;
constexpr std::uint32_t columns = 6;

struct Variant {
    std::string caption;
    std::function<void(Project&)> change;
};

Material3d& pill_material(Project& project) { return project.entities_3d.find(three_d_bench_pill())->material; }

Light3d& key_light(Project& project) { return project.lights_3d.entry_at(0).second; }

auto material(auto change) {
    return [change](Project& project) { change(pill_material(project)); };
}

auto light(auto change) {
    return [change](Project& project) { change(key_light(project)); };
}

auto settings(auto change) {
    return [change](Project& project) { change(project.render_settings_3d); };
}

std::vector<Variant> variants() {
    return {
        {"physical", [](Project&) {}},
        {"lambert", material([](Material3d& m) { m.shading_model = ShadingModel3d::Lambert; })},
        {"phong", material([](Material3d& m) { m.shading_model = ShadingModel3d::Phong; })},
        {"toon", material([](Material3d& m) { m.shading_model = ShadingModel3d::Toon; })},
        {"metal", material([](Material3d& m) {
             m.metallic = 1;
             m.roughness = 0.2f;
         })},
        {"glass", material([](Material3d& m) {
             m.transmission = 1;
             m.roughness = 0.05f;
             m.thickness = 40;
             m.dispersion = 0.05f;
         })},
        {"iridescent", material([](Material3d& m) {
             m.iridescence = 1;
             m.iridescence_thickness = 600;
         })},
        {"subsurface", material([](Material3d& m) {
             m.subsurface = 1;
             m.subsurface_color = {1, 0.3f, 0.2f, 1};
         })},
        {"unlit with rim", material([](Material3d& m) {
             m.lighting_enabled = false;
             m.fresnel_strength = 1;
         })},
        {"emissive", material([](Material3d& m) {
             m.emissive = {0.3f, 0.8f, 1, 1};
             m.emissive_strength = 4000;
         })},
        {"ambient only", light([](Light3d& l) { l.enabled = false; })},
        {"point", light([](Light3d& l) {
             l.kind = LightKind3d::Point;
             l.position = {640, 150, 700};
         })},
        {"directional", light([](Light3d& l) {
             l.kind = LightKind3d::Directional;
             l.direction = {0.3f, 0.5f, -1};
         })},
        {"area", light([](Light3d& l) {
             l.kind = LightKind3d::Area;
             l.position = {640, 100, 700};
             l.direction = {0, 0.3f, -1};
         })},
        {"traced shadow",
         [](Project& project) {
             // Two casting point lights take all twelve layers; the spot then traces its shadow.
             LightMap lights;
             for (int i = 0; i < 2; ++i) {
                 Light3d point;
                 point.intensity = 200;
                 point.position = {200.0f + 880.0f * i, 100, 600};
                 lights.insert(LightID{Uuid{0x3e, std::uint64_t(i)}}, point);
             }
             for (const auto& [id, light] : project.lights_3d) lights.insert(id, light);
             project.lights_3d = std::move(lights);
         }},
        {"no shadow", light([](Light3d& l) { l.casts_shadows = false; })},
        {"bloom off", settings([](RenderSettings3d& s) { s.bloom_enabled = false; })},
        {"strong bloom", settings([](RenderSettings3d& s) {
             s.bloom_threshold = 0.5f;
             s.bloom_intensity = 2;
             s.bloom_radius = 40;
         })},
        {"reflections", settings([](RenderSettings3d& s) { s.screen_space_reflections = true; })},
        {"global illumination", settings([](RenderSettings3d& s) {
             s.screen_space_global_illumination = true;
             s.global_illumination_intensity = 2;
         })},
        {"depth of field", settings([](RenderSettings3d& s) {
             s.depth_of_field_enabled = true;
             s.focus_distance = 1100;
             s.focus_range = 40;
             s.depth_of_field_radius = 12;
         })},
        {"volumetric", settings([](RenderSettings3d& s) {
             s.volumetric_lighting = true;
             s.volumetric_density = 0.0008f;
             s.volumetric_intensity = 3;
         })},
        {"graded", settings([](RenderSettings3d& s) {
             s.hue_degrees = 40;
             s.saturation = 1.6f;
             s.contrast = 1.25f;
             s.vignette = 0.6f;
         })},
        {"chromatic", settings([](RenderSettings3d& s) { s.chromatic_aberration = 24; })},
        {"pixelated", settings([](RenderSettings3d& s) { s.pixel_size = 4; })},
        {"grain", settings([](RenderSettings3d& s) { s.noise = 0.15f; })},
        {"exposure +1", settings([](RenderSettings3d& s) { s.exposure_stops = 1; })},
        {"temporal", settings([](RenderSettings3d& s) { s.temporal_antialiasing = true; })},
        {"environment rotated", settings([](RenderSettings3d& s) {
             s.environment_intensity = 0.6f;
             s.environment_rotation_degrees = 120;
         })},
        {"soft traced + contact",
         [](Project& project) {
             key_light(project).casts_shadows = true;
             project.render_settings_3d.soft_shadows = true;
             project.render_settings_3d.ambient_occlusion = 1;
         }},
    };
}

Result<std::string> three_d_sheet(const Arguments& arguments) {
    const auto out = arguments.option("--out");
    if (!out) return fail(std::string("--out PNG is required"));
    // With --validate every call is checked by the validation layer, and what it says is counted and printed.
    std::vector<std::string> messages;
    auto device = gpu::Device::create({.label = "bench.three_d_sheet",
                                       .validate = arguments.flag("--validate"),
                                       .on_error = [&](std::string_view message) {
                                           messages.emplace_back(message);
                                           fmt::print(stderr, "{}\n", message);
                                       }});
    if (!device) return fail(device.error());
    auto frames = renderer::create_renderer(*device, renderer::RenderPurpose::Export);
    if (!frames) return fail(renderer::format_render_error(frames.error()));
    auto renderer = std::optional<renderer::HeadlessRenderer>(
        renderer::HeadlessRenderer{std::move(*frames), text_layout::new_text_layout_context()});
    renderer->renderer.three_d = three_d_gpu::make_three_d_stage();

    const std::vector<Variant> cells = variants();
    const auto rows = static_cast<std::uint32_t>((cells.size() + columns - 1) / columns);
    const std::uint32_t sheet_width = columns * cell_width;
    Bytes sheet(std::size_t{sheet_width} * rows * cell_height * 4, 0);
    std::vector<std::string> captions;
    const Stopwatch stopwatch;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Project project = three_d_bench_scene();
        cells[i].change(project);
        auto frame = renderer::render_frame_to_rgba(*renderer, project, cell_width, cell_height, 0);
        if (!frame) return fail(fmt::format("{}: {}", cells[i].caption, renderer::format_render_error(frame.error())));
        const std::uint32_t left = static_cast<std::uint32_t>(i % columns) * cell_width;
        const std::uint32_t top = static_cast<std::uint32_t>(i / columns) * cell_height;
        for (std::uint32_t y = 0; y < cell_height; ++y) {
            std::copy_n(&frame->pixels[std::size_t{y} * cell_width * 4], cell_width * 4,
                        &sheet[(std::size_t{top + y} * sheet_width + left) * 4]);
        }
        captions.push_back(fmt::format("\"{}\"", cells[i].caption));
    }
    const auto png = image::encode_png(sheet, {sheet_width, rows * cell_height});
    if (!png) return fail(png.error());
    if (!write_file_atomically(*out, *png)) return fail(fmt::format("cannot write '{}'", *out));
    return fmt::format(R"({{"cells":[{}],"columns":{},"seconds":{:.2f},"gpu_messages":{}}})", fmt::join(captions, ","),
                       columns, stopwatch.seconds(), messages.size());
}

const Command command("three_d_sheet", "--out PNG [--validate]", three_d_sheet);

} // namespace
} // namespace corvane::bench
