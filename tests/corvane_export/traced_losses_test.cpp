#include "corvane_base/fnv.hpp"
#include "corvane_document/project_building.hpp"
#include "corvane_export/preflight/export_preflight.hpp"
#include "corvane_export/raster_export.hpp"
#include "corvane_export/traced_losses.hpp"
#include "fixtures.hpp"

#include <gmock/gmock.h>

namespace corvane::test {
namespace {

using namespace exporting;
namespace requests = exporting::export_requests;
using testing::ElementsAre;

document::WireTexture texture(document::TextureImageFormat format, std::uint8_t seed) {
    const SharedBytes bytes(Bytes{seed, 1, 2, 3});
    return {fnv1a(bytes.span()), format, bytes};
}

/// 3D content with what the path tracer leaves out: a matcap, a glowing extruded title, an HDR image as a base colour
/// and an environment image; and a glowing flat text, which the raster base keeps.
struct TracedLosses {
    document::Project project = plain_project({1, 1, 1, 1}, 16, 16);
    const document::WireTexture matcap = texture(document::TextureImageFormat::Png, 1);
    const document::WireTexture sky = texture(document::TextureImageFormat::RadianceHdr, 2);
    const document::EntityID logo{Uuid{9, 1}}, title{Uuid{9, 2}}, orb{Uuid{9, 3}}, caption{Uuid{9, 4}};

    TracedLosses() {
        project.textures_3d = {matcap, sky};
        project.camera_3d = {.enabled = true, .position = {8, 8, 40}, .target = {8, 8, 0}};
        project.render_settings_3d.environment_texture = sky.id;
        const document::Shape square{
            document::RectangleGeometry{{8, 8}}, document::WireFill{{1, 0, 0, 1}, document::SolidPaint{}}, {}};
        document::Entity3d plane;
        plane.geometry = document::PlaneGeometry3d{};

        document::Entity3d shiny = plane;
        shiny.material.matcap_texture = matcap.id;
        shiny.material.matcap_strength = 0.5f;
        add(logo, "Logo", document::new_shape_entity(square), shiny);

        document::Entity3d extruded;
        extruded.extrusion_depth = 4;
        extruded.material.glow_radius = 3;
        add(title, "Title", document::new_text_entity({.content = "Hi"}), extruded);

        document::Entity3d hdr = plane;
        hdr.material.base_color_texture = sky.id;
        add(orb, "Orb", document::new_shape_entity(square), hdr);

        document::Entity3d flat = plane;
        flat.material.glow_radius = 3;
        add(caption, "Caption", document::new_text_entity({.content = "Hi"}), flat);
    }

    void add(document::EntityID id, std::string name, document::Entity entity, const document::Entity3d& state) {
        entity.name = std::move(name);
        project.entities.insert(id, std::move(entity));
        project.hierarchy.push_back(id);
        project.entities_3d.insert(id, state);
    }

    std::vector<ExportWarning> expected() const {
        const std::uint8_t kind = path_traced_loss_warning_kind;
        return {{"the matcap of 'Logo' is omitted from the ray-traced picture", logo, kind},
                {"the glow of 'Title' is omitted from the ray-traced picture", title, kind},
                {"the HDR base colour texture of 'Orb' is omitted from the ray-traced picture", orb, kind},
                {"the environment image of 'plain' is omitted from the ray-traced picture; the tracer lights the 3D "
                 "content with the studio light",
                 std::nullopt, kind}};
    }
};

const RayTracingSettings traced{.samples_per_pixel = 1, .denoise = false};

TEST(TracedLosses, AreNamedAtTheirEntitiesBeforeATracedExport) {
    TracedLosses scene;
    const auto report = build_export_preflight(requests::PngStill{traced, 0, 16, 16, "a.png", scene.project}).value();
    EXPECT_EQ(report.feature_warnings, scene.expected());
    EXPECT_THAT(report.issues, ElementsAre(PreflightIssue{"4 project feature(s) require attention for PNG", true,
                                                          PreflightIssueKind::ProjectFeatures}));

    const auto gif = build_export_preflight(
        requests::Gif{.job = {traced, 10, 0, 0.2, 16, 16}, .destination = "a.gif", .project = scene.project});
    EXPECT_EQ(gif.value().feature_warnings, scene.expected());

    // The standard export draws them all, and with the camera off nothing is traced.
    const auto standard =
        build_export_preflight(requests::PngStill{std::nullopt, 0, 16, 16, "a.png", scene.project}).value();
    EXPECT_TRUE(standard.feature_warnings.empty());
    EXPECT_TRUE(standard.issues.empty());
    scene.project.camera_3d.enabled = false;
    EXPECT_TRUE(collect_path_traced_warnings(scene.project).empty());
}

TEST(TracedLosses, NameTheMaterialLayersTheTracerHasNoTermForAsTheRasterPathWouldShowThem) {
    using document::ShadingModel3d;
    namespace build = document::test;
    const auto with = [](auto change) {
        document::Material3d material;
        change(material);
        return material;
    };
    const struct {
        document::Material3d material;
        const char* omitted; ///< Nothing when the traced picture keeps the whole material.
    } cases[] = {
        {{}, nullptr},
        // The tracer draws a clear coat, an iridescent film and a rim as the raster path does.
        {with([](auto& m) {
             m.shading_model = ShadingModel3d::Toon;
             m.clearcoat = 0.5f;
             m.fresnel_strength = 1;
             m.subsurface = 0.5f;
         }),
         "the toon shading and subsurface scattering of 'Box' are omitted from the ray-traced picture"},
        {with([](auto& m) {
             m.clearcoat = 0.5f;
             m.iridescence = 1;
             m.fresnel_strength = 1;
         }),
         nullptr},
        // An unlit surface is shaded by no model.
        {with([](auto& m) {
             m.lighting_enabled = false;
             m.shading_model = ShadingModel3d::Phong;
             m.subsurface = 1;
         }),
         nullptr},
        // All glass leaves nothing to scatter under the surface; all metal leaves no glass.
        {with([](auto& m) {
             m.transmission = 1;
             m.subsurface = 0.5f;
             m.dispersion = 0.1f;
             m.attenuation_color = {1, 0.5f, 0.5f, 1};
         }),
         "the dispersion and absorption of 'Box' are omitted from the ray-traced picture"},
        {with([](auto& m) {
             m.metallic = 1;
             m.transmission = 1;
             m.subsurface = 0.5f;
             m.dispersion = 0.1f;
         }),
         nullptr},
        {with([](auto& m) { m.subsurface = 0.5f; }),
         "the subsurface scattering of 'Box' is omitted from the ray-traced picture"},
    };
    const document::EntityID box{Uuid{9, 5}};
    const auto boxed = [&](const document::Material3d& material) {
        document::Project project = plain_project({1, 1, 1, 1}, 16, 16);
        project.camera_3d.enabled = true;
        document::Entity entity = document::new_shape_entity(
            {document::RectangleGeometry{{8, 8}}, document::WireFill{{1, 0, 0, 1}, document::SolidPaint{}}, {}});
        entity.name = "Box";
        project.entities.insert(box, entity);
        project.hierarchy.push_back(box);
        project.entities_3d.insert(box, document::Entity3d{.material = material});
        return project;
    };
    for (const auto& [material, omitted] : cases) {
        const auto warnings = collect_path_traced_warnings(boxed(material));
        if (!omitted) {
            EXPECT_TRUE(warnings.empty()) << warnings.front().message;
            continue;
        }
        EXPECT_THAT(warnings, ElementsAre(ExportWarning{omitted, box, path_traced_loss_warning_kind}));
    }

    // A matcap that a clip brings in from nothing is named too.
    const document::WireTexture matcap = texture(document::TextureImageFormat::Png, 1);
    document::Project project = boxed(with([&](auto& m) { m.matcap_texture = matcap.id; }));
    project.textures_3d = {matcap};
    EXPECT_TRUE(collect_path_traced_warnings(project).empty());
    const auto rising = [](document::PropertyKind property) {
        return build::track(property, {build::keyframe(0, 0.0f), build::keyframe(1, 0.8f)});
    };
    build::add_clip(project, build::id_of<document::ClipID>(1),
                    build::clip(box, {rising(document::PropertyKind::MaterialFresnelStrength),
                                      rising(document::PropertyKind::MaterialMatcapStrength)}));
    std::vector<std::string> messages;
    for (const ExportWarning& warning : collect_path_traced_warnings(project)) messages.push_back(warning.message);
    EXPECT_THAT(messages, ElementsAre("the matcap of 'Box' is omitted from the ray-traced picture"));
}

TEST(TracedLosses, NameTheEffectsOfThe3DLayerThatTheTracedPictureLeavesOut) {
    const auto with = [](auto change) {
        TracedLosses scene;
        scene.project.render_settings_3d.environment_texture.reset();
        change(scene.project.render_settings_3d);
        std::vector<std::string> messages;
        for (const ExportWarning& warning : collect_path_traced_warnings(scene.project))
            if (!warning.entity) messages.push_back(warning.message);
        return messages;
    };
    EXPECT_THAT(with([](document::RenderSettings3d& s) {
                    s.depth_of_field_enabled = true;
                    s.chromatic_aberration = 4;
                    s.volumetric_lighting = true;
                    s.pixel_size = 3;
                }),
                ElementsAre("the depth of field, chromatic aberration, volumetric light and pixelation of 'plain' are "
                            "omitted from the ray-traced picture"));
    // Each as the raster path leaves it out: without a radius, a fringe, a density or a block of two pixels.
    EXPECT_TRUE(with([](document::RenderSettings3d& s) {
                    s.depth_of_field_enabled = true;
                    s.depth_of_field_radius = 0;
                    s.chromatic_aberration = 0.0005f;
                    s.volumetric_lighting = true;
                    s.volumetric_density = 0;
                    s.pixel_size = 1.4f;
                    // The tracer's paths reflect and carry light between surfaces themselves.
                    s.screen_space_reflections = true;
                    s.screen_space_global_illumination = true;
                }).empty());
}

// The raster path softens the edges of the shadows it draws through shadow maps; the tracer casts a point's, a spot's
// or the sun's shadows from one point or direction, with hard edges.
TEST(TracedLosses, NameTheShadowSoftnessOfTheLightsWhoseShadowsTheRasterPathSoftens) {
    using enum document::LightKind3d;
    const auto light = [](std::string name, document::LightKind3d kind, std::uint8_t softness) {
        return document::Light3d{.name = std::move(name), .kind = kind, .shadow_softness = softness};
    };
    const auto named = [](const std::vector<document::Light3d>& lights, bool soft_shadows = false) {
        TracedLosses scene;
        scene.project.render_settings_3d.environment_texture.reset();
        scene.project.render_settings_3d.soft_shadows = soft_shadows;
        std::uint64_t n = 0;
        for (const document::Light3d& light : lights)
            scene.project.lights_3d.insert(document::LightID{Uuid{5, ++n}}, light);
        std::vector<std::string> messages;
        for (const ExportWarning& warning : collect_path_traced_warnings(scene.project))
            if (!warning.entity) messages.push_back(warning.message);
        return messages;
    };
    EXPECT_THAT(named({light("Key", Point, 2), light("Sun", Directional, 1), light("Fill", Ambient, 1)}),
                ElementsAre("the shadow softness of 'Key' and 'Sun' is omitted from the ray-traced picture, which "
                            "draws their shadows with hard edges"));
    document::Light3d off = light("Off", Spot, 2), unshadowed = light("Unshadowed", Spot, 2);
    off.enabled = false;
    unshadowed.casts_shadows = false;
    // Hard in both, softened over its area in both, or casting no shadow.
    EXPECT_THAT(named({light("Hard", Point, 0), light("Panel", Area, 3), off, unshadowed}), testing::IsEmpty());
    // Two point lights spend the twelve layers; the raster path traces the third light's shadows, softened only by
    // the project's soft shadows.
    const std::vector<document::Light3d> beyond{light("A", Point, 1), light("B", Point, 0), light("C", Spot, 3)};
    EXPECT_THAT(named(beyond), ElementsAre("the shadow softness of 'A' is omitted from the ray-traced picture, which "
                                           "draws its shadows with hard edges"));
    EXPECT_THAT(named(beyond, true), ElementsAre("the shadow softness of 'A' and 'C' is omitted from the ray-traced "
                                                 "picture, which draws their shadows with hard edges"));
}

struct TracedLossesAfterExport : RasterExportRun {};

TEST_F(TracedLossesAfterExport, AreNamedAmongTheOutcomesWarnings) {
    TracedLosses scene;
    const auto outcome = run(requests::PngStill{traced, 0, 16, 16, folder / "a.png", scene.project});
    ASSERT_TRUE(outcome) << describe(outcome.error());
    EXPECT_EQ(outcome->warnings, scene.expected());
}

} // namespace
} // namespace corvane::test
