#include "corvane_image/decode.hpp"
#include "journey.hpp"

#include <gmock/gmock.h>

#include <cstring>
#include <set>

namespace corvane::journeys {
namespace {

/// Appends little-endian values to a byte buffer.
template <class T>
void append(Bytes& bytes, const std::vector<T>& values) {
    const std::size_t at = bytes.size();
    bytes.resize(at + values.size() * sizeof(T));
    std::memcpy(bytes.data() + at, values.data(), values.size() * sizeof(T));
}

void append_word(Bytes& bytes, std::uint32_t word) { append(bytes, std::vector<std::uint32_t>{word}); }

/// A GLB file of one cube, 1 unit on a side: eight corners and twelve triangles.
Bytes cube_glb() {
    Bytes binary;
    append(binary, std::vector<float>{-0.5f, -0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, -0.5f,
                                      -0.5f, -0.5f, 0.5f,  0.5f, -0.5f, 0.5f,  0.5f, 0.5f, 0.5f,  -0.5f, 0.5f, 0.5f});
    const std::size_t positions = binary.size();
    append(binary, std::vector<std::uint16_t>{0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                              3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5});
    const std::size_t indices = binary.size() - positions;
    std::string json =
        fmt::format(R"({{"asset":{{"version":"2.0"}},"scene":0,"scenes":[{{"nodes":[0]}}],"nodes":[{{"mesh":0}}],)"
                    R"("meshes":[{{"primitives":[{{"attributes":{{"POSITION":0}},"indices":1}}]}}],)"
                    R"("accessors":[{{"bufferView":0,"componentType":5126,"count":8,"type":"VEC3",)"
                    R"("min":[-0.5,-0.5,-0.5],"max":[0.5,0.5,0.5]}},{{"bufferView":1,"componentType":5123,"count":36,)"
                    R"("type":"SCALAR"}}],"bufferViews":[{{"buffer":0,"byteOffset":0,"byteLength":{}}},)"
                    R"({{"buffer":0,"byteOffset":{},"byteLength":{}}}],"buffers":[{{"byteLength":{}}}]}})",
                    positions, positions, indices, binary.size());
    while (json.size() % 4) json += ' ';
    while (binary.size() % 4) binary.push_back(0);

    Bytes glb;
    append_word(glb, 0x46546C67); // "glTF"
    append_word(glb, 2);
    append_word(glb, static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + binary.size()));
    append_word(glb, static_cast<std::uint32_t>(json.size()));
    append_word(glb, 0x4E4F534A); // "JSON"
    glb.insert(glb.end(), json.begin(), json.end());
    append_word(glb, static_cast<std::uint32_t>(binary.size()));
    append_word(glb, 0x004E4942); // "BIN"
    glb.insert(glb.end(), binary.begin(), binary.end());
    return glb;
}

std::size_t distinct_colours(const image::RgbaImage& picture) {
    std::set<std::uint32_t> colours;
    for (std::size_t at = 0; at + 3 < picture.pixels.size(); at += 4) {
        std::uint32_t colour = 0;
        std::memcpy(&colour, &picture.pixels[at], 4);
        colours.insert(colour);
    }
    return colours.size();
}

// A model imported from a GLB file is lit, looked at from another side in the 3D view, and exported as a path-traced
// picture.
TEST(ModelJourney, AnImportedModelIsLitOrbitedAndExportedRayTraced) {
    Journey journey;
    const std::filesystem::path model = journey.home / "cube.glb";
    write_file_atomically(model, cube_glb()).value();
    journey.click_label("New project");
    journey.click_label("Create");
    const document::ProjectID project_id = journey.scene().projects.keys().front();
    const auto project = [&]() -> const document::Project& { return *journey.scene().projects.find(project_id); };

    journey.platform->files.push_back(model);
    journey.click_label("Add 3D");
    journey.click_label("Import glTF / GLB");
    ASSERT_THAT(journey.platform->errors, testing::IsEmpty()) << journey.platform->errors.front().message;
    ASSERT_EQ(project().meshes_3d.size(), 1u);
    EXPECT_EQ(project().entities_3d.size(), 1u);
    journey.click_label("Add 3D");
    journey.click_label("Point Light");
    ASSERT_EQ(project().lights_3d.size(), 1u);

    // The project's 3D button, at the right of its title over the frame, opens the 3D view, and a middle-button drag
    // turns the camera about the scene.
    journey.frame();
    const shell::CanvasView& view = journey.last().canvas_views.at(0);
    journey.click_at({view.rect.x1 - 30, view.rect.y0 - 14});
    ASSERT_TRUE(journey.app.editor.canvas.spatial_view) << "the 3D button did not open the 3D view";
    const document::Camera3d camera = journey.app.editor.canvas.spatial_view->camera;
    const ui::UiVec2 middle{journey.viewport.x / 2, journey.viewport.y / 2};
    journey.drag(middle, {middle.x + 160, middle.y + 40}, ui::PointerButtonKind::Middle);
    ASSERT_TRUE(journey.app.editor.canvas.spatial_view);
    EXPECT_NE(journey.app.editor.canvas.spatial_view->camera.position, camera.position) << "the drag did not orbit";
    journey.click_label("Exit 3D View");

    journey.click_label(project().name);
    journey.click_label("Export selected project");
    journey.click_label("PNG");
    journey.click_label("1x");
    journey.click_label("Ray traced rendering");
    journey.enter_value("export.width", "192");
    journey.enter_value("export.height", "108");
    journey.enter_value("export.ray_samples", "2");
    journey.enter_value("export.ray_bounces", "2");
    ASSERT_EQ(journey.export_to("Export...", "traced").state, editor::ExportState::Finished)
        << journey.app.editor.export_status.message;
    const auto picture = image::decode_rgba(bytes_of(journey.home.read("traced.png")), image::Format::Png);
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_EQ(picture->size.width, 192u);
    EXPECT_GT(distinct_colours(*picture), 8u) << "the lit cube shades the picture";
    EXPECT_THAT(journey.platform->errors, testing::IsEmpty());
}

} // namespace
} // namespace corvane::journeys
