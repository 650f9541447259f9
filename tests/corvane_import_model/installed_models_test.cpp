#include "corvane_import_model/model_import.hpp"

#include <gmock/gmock.h>

#include <filesystem>

// Models that nobody here wrote, from the system's 3D test data when it is installed.
namespace corvane::import_model {
namespace {

const std::filesystem::path installed = "/usr/share/assimp/models/glTF2";

Result<ImportedModel3d> import_file(const std::filesystem::path& path) {
    auto document = read_gltf_file(path);
    if (!document) return fail(document.error());
    return import_gltf_model(*document, path.stem().string());
}

TEST(InstalledModels, ValidOnesImportAndBrokenOnesAreRefused) {
    if (!std::filesystem::is_directory(installed)) GTEST_SKIP() << "no installed glTF 2.0 test models";
    for (const char* name :
         {"BoxTextured-glTF/BoxTextured.gltf", "BoxTextured-glTF-Binary/BoxTextured.glb",
          "BoxTextured-glTF-Embedded/BoxTextured.gltf", "2CylinderEngine-glTF-Binary/2CylinderEngine.glb",
          "ClearCoat-glTF/ClearCoatTest.gltf", "BoxTexcoords-glTF/boxTexcoords.gltf",
          "textureTransform/TextureTransformTest.gltf", "simple_skin/simple_skin.gltf",
          "glTF-Sample-Models/AnimatedMorphCube-glTF/AnimatedMorphCube.gltf",
          "glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_04.gltf",
          "glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_05.gltf"}) {
        if (!std::filesystem::exists(installed / name)) continue;
        auto model = import_file(installed / name);
        ASSERT_TRUE(model) << name << ": " << model.error();
        EXPECT_TRUE(document::validate_mesh_asset(model->mesh)) << name;
        for (const auto& texture : model->textures) EXPECT_TRUE(document::validate_texture_asset(texture)) << name;
    }
    for (const char* name :
         {"BoxWithInfinites-glTF-Binary/BoxWithInfinites.glb", "IndexOutOfRange/IndexOutOfRange.gltf",
          "IndexOutOfRange/AllIndicesOutOfRange.gltf", "MissingBin/BoxTextured.gltf",
          "RecursiveNodes/RecursiveNodes.gltf", "wrongTypes/badArray.gltf", "draco/2CylinderEngine.gltf"}) {
        if (!std::filesystem::exists(installed / name)) continue;
        auto model = import_file(installed / name);
        ASSERT_FALSE(model) << name;
        EXPECT_FALSE(model.error().empty()) << name;
    }
    if (auto draco = import_file(installed / "draco/2CylinderEngine.gltf"); !draco) {
        EXPECT_EQ(draco.error(),
                  "the model requires the extension KHR_draco_mesh_compression, which Lumenfold does not support");
    } else if (std::filesystem::exists(installed / "draco")) {
        ADD_FAILURE() << "a model of compressed geometry was imported";
    }
}

} // namespace
} // namespace corvane::import_model
