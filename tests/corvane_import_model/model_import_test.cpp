#include "model_fixture.hpp"

#include "corvane_image/decode.hpp"
#include "corvane_image/png_encoder.hpp"
#include "support/scratch_folder.hpp"

#include <gmock/gmock.h>

#include <cmath>

namespace corvane::import_model::test {
namespace {

using document::Vector3;
using ::testing::HasSubstr;

constexpr int ubyte_type = 5121;

/// A right triangle in glTF's axes, counter-clockwise seen from +z, its right angle at the origin.
struct Triangle {
    BufferBytes buffer;
    std::size_t positions = buffer.add<float>({0, 0, 0, 1, 0, 0, 0, 2, 0});
    std::size_t indices = buffer.add<std::uint16_t>({0, 1, 2});

    std::string views() const {
        return fmt::format(
            R"({{"buffer":0,"byteOffset":{},"byteLength":36}},{{"buffer":0,"byteOffset":{},"byteLength":6}})",
            positions, indices);
    }
    std::string text(std::string_view nodes = R"({"mesh":0})", std::string_view primitive_extra = "") const {
        return gltf_text(
            fmt::format(R"({{"primitives":[{{"attributes":{{"POSITION":0}},"indices":1{}}}]}})", primitive_extra),
            R"({"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"},)"
            R"({"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"})",
            views(), buffer.data_uri(), buffer.bytes.size(), nodes);
    }
};

Vector3 cross(Vector3 a, Vector3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vector3 minus(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

TEST(ModelImport, StandsUprightFacingTheViewerWithComputedNormalsAndTangents) {
    auto model = import_text(Triangle{}.text(R"({"mesh":0,"translation":[0,0,3]})"));
    ASSERT_TRUE(model) << model.error();
    ASSERT_EQ(model->mesh.primitives->size(), 1u);
    const auto& primitive = model->mesh.primitives->front();
    ASSERT_EQ(primitive.vertices.size(), 3u);
    EXPECT_EQ(primitive.vertices[2].position, (Vector3{0, -2, 3})) << "up in glTF is up on the canvas, whose y is down";
    for (const auto& vertex : primitive.vertices) {
        EXPECT_EQ(vertex.normal, (Vector3{0, 0, 1})) << "the face that glTF shows the viewer faces the camera";
        EXPECT_FLOAT_EQ(std::hypot(vertex.tangent[0], vertex.tangent[1], vertex.tangent[2]), 1);
    }
    // The 3D frame's front faces have (b − a) × (c − a) pointing into the surface.
    const auto& v = primitive.vertices;
    const auto& i = primitive.indices;
    EXPECT_LT(cross(minus(v[i[1]].position, v[i[0]].position), minus(v[i[2]].position, v[i[0]].position)).z, 0);
    EXPECT_EQ(model->mesh.id, document::compute_mesh_content_id("Model", *model->mesh.primitives));
    EXPECT_FALSE(primitive.material.double_sided) << "glTF's default material shows only its front";
    EXPECT_TRUE(model->warnings.empty());
}

TEST(ModelImport, AMirroringNodeKeepsFrontFacesToTheFront) {
    auto model = import_text(Triangle{}.text(R"({"mesh":0,"scale":[-1,1,1]})"));
    ASSERT_TRUE(model) << model.error();
    const auto& v = model->mesh.primitives->front().vertices;
    const auto& i = model->mesh.primitives->front().indices;
    EXPECT_LT(cross(minus(v[i[1]].position, v[i[0]].position), minus(v[i[2]].position, v[i[0]].position)).z, 0);
    EXPECT_EQ(v[0].normal, (Vector3{0, 0, 1}));
}

TEST(ModelImport, StripsAndFansBecomeTriangles) {
    struct Case {
        int mode;
        std::vector<std::uint32_t> expected;
    };
    for (const Case& c : {Case{5, {0, 1, 2, 2, 1, 3}}, Case{6, {1, 2, 0, 2, 3, 0}}}) {
        BufferBytes buffer;
        buffer.add<float>({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0});
        buffer.add<float>({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1});
        const std::string text = gltf_text(
            fmt::format(R"({{"primitives":[{{"attributes":{{"POSITION":0,"NORMAL":1}},"mode":{}}}]}})", c.mode),
            R"({"bufferView":0,"componentType":5126,"count":4,"type":"VEC3"},)"
            R"({"bufferView":0,"byteOffset":48,"componentType":5126,"count":4,"type":"VEC3"})",
            R"({"buffer":0,"byteLength":96})", buffer.data_uri(), buffer.bytes.size());
        auto model = import_text(text);
        ASSERT_TRUE(model) << c.mode << ": " << model.error();
        EXPECT_EQ(model->mesh.primitives->front().indices, c.expected) << c.mode;
    }
}

TEST(ModelImport, ReadsSparseAndNormalisedAccessors) {
    BufferBytes buffer;
    const std::size_t uvs = buffer.add<std::uint8_t>({0, 0, 255, 0, 0, 255});
    const std::size_t sparse_indices = buffer.add<std::uint8_t>({2});
    const std::size_t sparse_values = buffer.add<float>({0, 4, 0});
    const std::string accessors =
        fmt::format(R"({{"componentType":5126,"count":3,"type":"VEC3","sparse":{{"count":1,)"
                    R"("indices":{{"bufferView":1,"componentType":5121}},"values":{{"bufferView":2}}}}}},)"
                    R"({{"bufferView":0,"componentType":{},"normalized":true,"count":3,"type":"VEC2"}})",
                    ubyte_type);
    const std::string views =
        fmt::format(R"({{"buffer":0,"byteOffset":{},"byteLength":6}},{{"buffer":0,"byteOffset":{},"byteLength":1}},)"
                    R"({{"buffer":0,"byteOffset":{},"byteLength":12}})",
                    uvs, sparse_indices, sparse_values);
    auto model = import_text(gltf_text(R"({"primitives":[{"attributes":{"POSITION":0,"TEXCOORD_0":1}}]})", accessors,
                                       views, buffer.data_uri(), buffer.bytes.size()));
    // Every position but the replaced one is zero: the triangle has an edge of zero length yet still one corner.
    ASSERT_TRUE(model) << model.error();
    const auto& v = model->mesh.primitives->front().vertices;
    EXPECT_EQ(v[2].position, (Vector3{0, -4, 0}));
    EXPECT_EQ(v[1].uv, (std::array<float, 2>{1, 0}));
    EXPECT_EQ(v[2].uv, (std::array<float, 2>{0, 1}));
}

TEST(ModelImport, RefusesEveryIndexAndRangeOutsideTheData) {
    const Triangle triangle;
    const std::string positions = R"({"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"})";
    const auto with = [&](std::string accessors, std::string views, std::string primitive = R"("indices":1)") {
        return gltf_text(fmt::format(R"({{"primitives":[{{"attributes":{{"POSITION":0}},{}}}]}})", primitive),
                         accessors, views, triangle.buffer.data_uri(), triangle.buffer.bytes.size());
    };
    const std::string index_view = R"(,{"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"})";
    struct Case {
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {with(positions + R"(,{"bufferView":1,"componentType":5123,"count":4,"type":"SCALAR"})", triangle.views()),
         "reads past its buffer view"},
        {with(positions + index_view, R"({"buffer":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":600})"),
         "reaches past the end of buffer 0"},
        {with(positions + index_view, R"({"buffer":0,"byteLength":36},{"buffer":3,"byteLength":6})"),
         "buffer 3, which does not exist"},
        {with(positions + R"(,{"bufferView":7,"componentType":5123,"count":3,"type":"SCALAR"})", triangle.views()),
         "invalid bufferView"},
        {with(positions, triangle.views(), R"("indices":9)"), "accessor out of bounds"},
        {with(R"({"bufferView":0,"componentType":5126,"count":3,"type":"VEC2"})" + index_view, triangle.views()),
         "components where 3 are needed"},
        {with(R"({"bufferView":0,"componentType":5126,"count":2,"type":"VEC3"})" + index_view, triangle.views()),
         "names vertex 2 of 2"},
        {with(positions + index_view,
              R"({"buffer":0,"byteLength":36,"byteStride":4},{"buffer":0,"byteOffset":36,"byteLength":6})"),
         "byte stride smaller than its elements"},
        {triangle.text(R"({"mesh":0,"children":[1]},{"children":[0]})"), "used more than once"},
        {triangle.text(R"({"children":[1,1]},{"mesh":0})"), "used more than once"},
        {R"({"asset":{"version":"2.0"},"extras":)" + std::string(200, '[') + std::string(200, ']') + "}",
         "nested more than 128 levels deep"},
        {triangle.text(R"({"mesh":4})"), "mesh 4, which does not exist"},
        {gltf_text(R"({"primitives":[{"attributes":{}}]})", positions, triangle.views(), triangle.buffer.data_uri(),
                   triangle.buffer.bytes.size()),
         "no vertex positions"},
        {triangle.text().replace(0, 1, R"({"extensionsRequired":["KHR_draco_mesh_compression"],)"),
         "requires the extension KHR_draco_mesh_compression"},
    };
    for (const Case& c : cases) {
        auto model = import_text(c.text);
        ASSERT_FALSE(model) << c.error;
        EXPECT_THAT(model.error(), HasSubstr(c.error));
    }
}

// Compressed geometry leaves its accessors without views, which only the required extension could read.
TEST(ModelImport, NamesTheRequiredExtensionsItCannotHonourBeforeReadingAnyAccessor) {
    const Triangle triangle;
    const std::string compressed =
        gltf_text(R"({"primitives":[{"attributes":{"POSITION":0},"indices":1,)"
                  R"("extensions":{"KHR_draco_mesh_compression":{"bufferView":0,"attributes":{"POSITION":0}}}}]})",
                  R"({"componentType":5126,"count":3,"type":"VEC3"},{"componentType":5123,"count":3,"type":"SCALAR"})",
                  triangle.views(), triangle.buffer.data_uri(), triangle.buffer.bytes.size());
    const auto requiring = [&](std::string_view names) {
        return fmt::format(R"({{"extensionsRequired":[{}],)", names) + compressed.substr(1);
    };
    struct Case {
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {requiring(R"("KHR_draco_mesh_compression")"),
         "the model requires the extension KHR_draco_mesh_compression, which Lumenfold does not support"},
        {requiring(R"("KHR_mesh_quantization","EXT_meshopt_compression","KHR_draco_mesh_compression",)"
                   R"("EXT_meshopt_compression")"),
         "requires the extensions EXT_meshopt_compression and KHR_draco_mesh_compression, which"},
        // Texture transforms are only warned of, so a model that cannot do without them is refused as well.
        {requiring(R"("KHR_texture_transform","KHR_draco_mesh_compression")"),
         "requires the extensions KHR_texture_transform and KHR_draco_mesh_compression, which"},
    };
    for (const Case& c : cases) {
        auto model = import_text(c.text);
        ASSERT_FALSE(model) << c.error;
        EXPECT_THAT(model.error(), HasSubstr(c.error));
    }
    auto unlisted = import_text(compressed);
    ASSERT_FALSE(unlisted);
    EXPECT_THAT(unlisted.error(), HasSubstr("invalid bufferView"))
        << "without the requirement, the accessor is at fault";
    const std::string plain = Triangle{}.text();
    auto transformed = import_text(R"({"extensionsUsed":["KHR_texture_transform"],)" + plain.substr(1));
    ASSERT_TRUE(transformed) << "a model that only uses texture transforms is drawn without them";
    EXPECT_TRUE(transformed->warnings.empty()) << "each transformed texture says what it loses";
}

TEST(ModelImport, ASparseIndexPastTheAccessorIsRefused) {
    BufferBytes buffer;
    buffer.add<float>({0, 0, 0, 1, 0, 0, 0, 1, 0});
    buffer.add<std::uint16_t>({3});
    const std::string text =
        gltf_text(R"({"primitives":[{"attributes":{"POSITION":0}}]})",
                  R"({"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","sparse":{"count":1,)"
                  R"("indices":{"bufferView":1,"componentType":5123},"values":{"bufferView":0}}})",
                  R"({"buffer":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":2})", buffer.data_uri(),
                  buffer.bytes.size());
    auto model = import_text(text);
    ASSERT_FALSE(model);
    EXPECT_THAT(model.error(), HasSubstr("replaces element 3 of 3"));
}

TEST(ModelImport, AMeshUsedByManyNodesStopsAtTheDocumentsLimits) {
    // Each node bakes 300,000 vertices; four of them pass the document's million.
    const std::string text = gltf_text(R"({"primitives":[{"attributes":{"POSITION":0}}]})",
                                       R"({"componentType":5126,"count":300000,"type":"VEC3"})",
                                       R"({"buffer":0,"byteLength":4})", BufferBytes{{0, 0, 0, 0}}.data_uri(), 4,
                                       R"({"children":[1,2,3,4]},{"mesh":0},{"mesh":0},{"mesh":0},{"mesh":0})");
    auto model = import_text(text);
    ASSERT_FALSE(model);
    EXPECT_THAT(model.error(), HasSubstr("more than 1000000 vertices"));
}

TEST(ModelImport, ReadsBinaryFilesAndRefusesTruncatedOnes) {
    const Triangle triangle;
    std::string json = gltf_text(R"({"primitives":[{"attributes":{"POSITION":0},"indices":1}]})",
                                 R"({"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"},)"
                                 R"({"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"})",
                                 triangle.views(), "", 0);
    const std::string_view placeholder = R"({"uri":"","byteLength":0})";
    json = json.replace(json.find(placeholder), placeholder.size(),
                        fmt::format(R"({{"byteLength":{}}})", triangle.buffer.bytes.size()));
    while (json.size() % 4) json += ' ';
    Bytes glb;
    const auto u32 = [&](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) glb.push_back(static_cast<std::uint8_t>(value >> shift));
    };
    u32(0x46546C67);
    u32(2);
    u32(static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + triangle.buffer.bytes.size()));
    u32(static_cast<std::uint32_t>(json.size()));
    u32(0x4E4F534A);
    glb.insert(glb.end(), json.begin(), json.end());
    u32(static_cast<std::uint32_t>(triangle.buffer.bytes.size()));
    u32(0x004E4942);
    glb.insert(glb.end(), triangle.buffer.bytes.begin(), triangle.buffer.bytes.end());

    auto whole = read_gltf_bytes(glb, {});
    ASSERT_TRUE(whole) << whole.error();
    auto model = import_gltf_model(*whole, "Binary");
    ASSERT_TRUE(model) << model.error();
    EXPECT_EQ(model->mesh.primitives->front().vertices.size(), 3u);
    for (std::size_t cut :
         {glb.size() - 1, glb.size() - triangle.buffer.bytes.size(), std::size_t{30}, std::size_t{11}}) {
        const Bytes truncated(glb.begin(), glb.begin() + static_cast<std::ptrdiff_t>(cut));
        auto read = read_gltf_bytes(truncated, {});
        ASSERT_FALSE(read) << cut;
        EXPECT_THAT(read.error(), HasSubstr("truncated")) << cut;
    }
    auto text_cut = import_text(triangle.text().substr(0, 120));
    ASSERT_FALSE(text_cut);
    EXPECT_THAT(text_cut.error(), HasSubstr("not a valid glTF 2.0 model"));
}

/// A folder with a model beside a triangle's buffer and a texture, and files of the same outside it.
struct ModelFolder {
    corvane::test::ScratchFolder scratch;
    Triangle triangle;

    ModelFolder() {
        const std::string bytes(reinterpret_cast<const char*>(triangle.buffer.bytes.data()),
                                triangle.buffer.bytes.size());
        const Bytes png = image::encode_png(Bytes(2 * 2 * 4, 128), {2, 2}).value();
        for (const char* name : {"model/mesh.bin", "secret.bin"}) scratch.write(name, bytes);
        for (const char* name : {"model/texture.png", "texture.png"}) scratch.write(name, text_of(png));
        std::filesystem::create_symlink(scratch / "secret.bin", scratch / "model/link.bin");
        std::filesystem::create_directory(scratch / "model/folder.bin");
    }

    Result<ImportedModel3d> import(const std::string& text) {
        scratch.write("model/model.gltf", text);
        auto document = read_gltf_file(scratch / "model/model.gltf");
        if (!document) return fail(document.error());
        return import_gltf_model(*document, "Model");
    }
    Result<ImportedModel3d> with_buffer(std::string_view uri) {
        std::string text = triangle.text();
        const std::size_t data = text.find("data:");
        return import(text.replace(data, text.find('"', data) - data, uri));
    }
    Result<ImportedModel3d> with_texture(std::string_view uri) {
        std::string text = triangle.text(R"({"mesh":0})", R"(,"material":0)");
        text.insert(text.size() - 1,
                    fmt::format(R"(,"materials":[{{"pbrMetallicRoughness":{{"baseColorTexture":{{"index":0}}}}}}],)"
                                R"("textures":[{{"source":0}}],"images":[{{"uri":"{}"}}])",
                                uri));
        return import(text);
    }
};

TEST(ModelImport, OutsideFilesComeOnlyFromTheModelsFolder) {
    ModelFolder folder;
    const std::string outside = (folder.scratch / "secret.bin").string();
    for (const std::string& inside : {std::string("mesh.bin"), (folder.scratch / "model/mesh.bin").string()})
        EXPECT_TRUE(folder.with_buffer(inside)) << inside;
    struct Case {
        std::string uri;
        std::string error;
    };
    // A buffer is the geometry: the model cannot do without it.
    for (const Case& c : std::vector<Case>{{"../secret.bin", "'../secret.bin' lies outside the model's folder"},
                                           {"..%2Fsecret.bin", "'../secret.bin' lies outside the model's folder"},
                                           {outside, fmt::format("'{}' lies outside the model's folder", outside)},
                                           {"link.bin", "'link.bin' lies outside the model's folder"},
                                           {"folder.bin", "not a regular file"},
                                           {"missing.bin", "not found"}}) {
        auto model = folder.with_buffer(c.uri);
        ASSERT_FALSE(model) << c.uri;
        EXPECT_THAT(model.error(), HasSubstr(c.error)) << c.uri;
    }
}

TEST(ModelImport, AnImageOutsideTheModelsFolderLosesOnlyItsTexture) {
    ModelFolder folder;
    const auto inside = folder.with_texture("texture.png");
    ASSERT_TRUE(inside) << inside.error();
    EXPECT_TRUE(inside->mesh.primitives->front().material.base_color_texture);
    const std::string outside = (folder.scratch / "texture.png").string();
    for (const std::string& uri : {std::string("../texture.png"), outside}) {
        const auto model = folder.with_texture(uri);
        ASSERT_TRUE(model) << uri << ": " << model.error();
        EXPECT_FALSE(model->mesh.primitives->front().material.base_color_texture) << uri;
        EXPECT_THAT(model->warnings,
                    testing::ElementsAre(ModelWarning{
                        "texture_skipped", fmt::format("image 0 is not read: '{}' lies outside the model's folder; "
                                                       "its texture is left out",
                                                       uri)}));
    }
}

} // namespace
} // namespace corvane::import_model::test

namespace corvane::import_model::test {
namespace {

TEST(ModelImport, MaterialsBecomeSrgbColoursAndPngTextures) {
    const Triangle triangle;
    const Bytes png = image::encode_png(Bytes(2 * 2 * 4, 128), {2, 2}).value();
    const std::string materials = fmt::format(
        R"(,"materials":[{{"pbrMetallicRoughness":{{"baseColorFactor":[0.5,1,0,0.5],"metallicFactor":0.25,)"
        R"("roughnessFactor":0.75,"baseColorTexture":{{"index":0}}}},"alphaMode":"BLEND","doubleSided":true,)"
        R"("emissiveFactor":[1,0,0],"normalTexture":{{"index":1}},)"
        R"("extensions":{{"KHR_materials_emissive_strength":{{"emissiveStrength":4}},)"
        R"("KHR_materials_clearcoat":{{"clearcoatFactor":0.5,"clearcoatTexture":{{"index":0}}}},)"
        R"("KHR_materials_unlit":{{}}}}}}],)"
        R"("textures":[{{"source":0}},{{"source":1}}],)"
        R"("images":[{{"uri":"data:image/png;base64,{}"}},{{"uri":"data:image/png;base64,AAAA"}}])",
        base64_encode(png));
    std::string text = triangle.text(R"({"mesh":0})", R"(,"material":0)");
    text.insert(text.size() - 1, materials);
    auto model = import_text(text);
    ASSERT_TRUE(model) << model.error();
    const auto& primitive = model->mesh.primitives->front();
    EXPECT_NEAR(primitive.base_color.r, 0.7354f, 1e-4f) << "linear 0.5 in sRGB";
    EXPECT_EQ(primitive.base_color.g, 1);
    EXPECT_EQ(primitive.base_color.a, 0.5f);
    const document::Material3d& material = primitive.material;
    EXPECT_EQ(material.metallic, 0.25f);
    EXPECT_EQ(material.roughness, 0.75f);
    EXPECT_EQ(material.emissive, (document::Color{1, 0, 0, 1}));
    EXPECT_EQ(material.emissive_strength, 4);
    EXPECT_EQ(material.clearcoat, 0.5f);
    EXPECT_FALSE(material.lighting_enabled);
    EXPECT_TRUE(material.double_sided);
    ASSERT_EQ(model->textures.size(), 1u);
    EXPECT_EQ(material.base_color_texture, model->textures[0].id);
    EXPECT_TRUE(document::validate_texture_asset(model->textures[0]));
    EXPECT_FALSE(material.normal_texture) << "an image that does not decode is left out";
    ASSERT_EQ(model->warnings.size(), 2u);
    EXPECT_EQ(model->warnings[0].code, "texture_skipped");
    EXPECT_EQ(model->warnings[1].code, "extension_texture_skipped") << "the clear coat's texture has no slot";
}

// Each texture keeps its sampler's wraps along u and v for the renderers to follow, with the image and the texture
// coordinates as they stand; a texture without a sampler repeats both ways. What the renderers cannot follow of a
// sampler is named.
TEST(ModelImport, EveryTextureKeepsItsSamplersWrapsAlongUAndV) {
    BufferBytes buffer;
    const std::size_t positions = buffer.add<float>({0, 0, 0, 1, 0, 0, 0, 2, 0});
    const std::size_t indices = buffer.add<std::uint16_t>({0, 1, 2});
    const std::size_t uvs = buffer.add<float>({0, 0, 1.5f, 0, 0, 3});
    const std::string views = fmt::format(R"({{"buffer":0,"byteOffset":{},"byteLength":36}},)"
                                          R"({{"buffer":0,"byteOffset":{},"byteLength":6}},)"
                                          R"({{"buffer":0,"byteOffset":{},"byteLength":24}})",
                                          positions, indices, uvs);
    const std::string primitive = R"({"attributes":{"POSITION":0,"TEXCOORD_0":2},"indices":1,"material":)";
    const Bytes red_blue = image::encode_png(Bytes{255, 0, 0, 255, 0, 0, 255, 255}, {2, 1}).value();
    std::string text = gltf_text(fmt::format(R"({{"primitives":[{}0}},{}1}}]}})", primitive, primitive),
                                 R"({"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"},)"
                                 R"({"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"},)"
                                 R"({"bufferView":2,"componentType":5126,"count":3,"type":"VEC2"})",
                                 views, buffer.data_uri(), buffer.bytes.size());
    text.insert(text.size() - 1,
                fmt::format(R"(,"materials":[{{"pbrMetallicRoughness":{{"baseColorTexture":{{"index":0}}}},)"
                            R"("normalTexture":{{"index":2}}}},)"
                            R"({{"pbrMetallicRoughness":{{"baseColorTexture":{{"index":1}}}},)"
                            R"("emissiveTexture":{{"index":3}},"emissiveFactor":[1,1,1]}}],)"
                            R"("samplers":[{{"wrapS":33648,"wrapT":33071}},{{"wrapS":33071,"wrapT":33648,)"
                            R"("magFilter":9728}},{{"wrapS":10497,"wrapT":12345}}],)"
                            R"("textures":[{{"source":0,"sampler":0}},{{"source":0}},{{"source":0,"sampler":1}},)"
                            R"({{"source":0,"sampler":2}}],)"
                            R"("images":[{{"uri":"data:image/png;base64,{}"}}])",
                            base64_encode(red_blue)));
    auto model = import_text(text);
    ASSERT_TRUE(model) << model.error();
    ASSERT_EQ(model->mesh.primitives->size(), 2u);
    using enum document::TextureWrap3d;
    using Wrapping = document::TextureWrapping3d;
    const document::MeshPrimitive3d& first = (*model->mesh.primitives)[0];
    EXPECT_EQ(first.material.base_color_wrapping, (Wrapping{MirroredRepeat, ClampToEdge}));
    EXPECT_EQ(first.material.normal_wrapping, (Wrapping{ClampToEdge, MirroredRepeat}));
    // A texture given later to a slot without one repeats as the model's coordinates expect it in glTF.
    EXPECT_EQ(first.material.emissive_wrapping, (Wrapping{Repeat, Repeat})) << "a slot without a texture";
    const document::MeshPrimitive3d& second = (*model->mesh.primitives)[1];
    EXPECT_EQ(second.material.base_color_wrapping, (Wrapping{Repeat, Repeat})) << "glTF's default sampler";
    EXPECT_EQ(second.material.emissive_wrapping, (Wrapping{Repeat, Repeat}));
    ASSERT_EQ(model->textures.size(), 1u) << "one image, stored once as it stands";
    EXPECT_EQ(image::decode_rgba(model->textures[0].bytes.span(), image::Format::Png).value().size,
              (image::ImageSize{2, 1}));
    EXPECT_FLOAT_EQ(first.vertices[1].uv[0], 1.5f);
    EXPECT_FLOAT_EQ(first.vertices[2].uv[1], 3);
    std::vector<std::string> codes;
    for (const ModelWarning& warning : model->warnings) codes.push_back(warning.code);
    EXPECT_EQ(codes, (std::vector<std::string>{"texture_filter_approximated", "texture_wrap_approximated"}));
}

/// An opaque material ignores the alpha of its colour and texture; a mask keeps what reaches the cutoff, fully
/// covered, and drops the rest; a blended material keeps its alpha as it is.
TEST(ModelImport, TheAlphaModeSettlesTheBaseColoursAlpha) {
    const Triangle triangle;
    Bytes pixels(2 * 2 * 4, 200);
    const std::vector<std::uint8_t> alphas{0, 127, 128, 255};
    for (std::size_t i = 0; i < alphas.size(); ++i) pixels[i * 4 + 3] = alphas[i];
    const std::string image =
        fmt::format(R"("textures":[{{"source":0}}],"images":[{{"uri":"data:image/png;base64,{}"}}])",
                    base64_encode(image::encode_png(pixels, {2, 2}).value()));
    struct Case {
        std::string_view mode;
        double factor_alpha;
        float base_alpha;
        std::vector<std::uint8_t> alphas;
    };
    const std::vector<Case> cases{
        {"", 0.5, 1, {255, 255, 255, 255}},
        {R"("alphaMode":"OPAQUE",)", 0.5, 1, {255, 255, 255, 255}},
        {R"("alphaMode":"MASK",)", 1, 1, {0, 0, 255, 255}},
        {R"("alphaMode":"MASK","alphaCutoff":0.25,)", 0.5, 1, {0, 0, 255, 255}},
        {R"("alphaMode":"MASK","alphaCutoff":0.75,)", 0.5, 0, {0, 0, 0, 0}},
        {R"("alphaMode":"BLEND",)", 0.5, 0.5, alphas},
    };
    for (const Case& test : cases) {
        std::string text = triangle.text(R"({"mesh":0})", R"(,"material":0)");
        text.insert(text.size() - 1,
                    fmt::format(R"(,"materials":[{{{}"pbrMetallicRoughness":{{"baseColorFactor":[1,1,1,{}],)"
                                R"("baseColorTexture":{{"index":0}}}}}}],{})",
                                test.mode, test.factor_alpha, image));
        auto model = import_text(text);
        ASSERT_TRUE(model) << model.error();
        EXPECT_EQ(model->mesh.primitives->front().base_color.a, test.base_alpha) << test.mode;
        ASSERT_EQ(model->textures.size(), 1u);
        const auto stored = image::decode_rgba(model->textures[0].bytes.span(), image::Format::Png).value();
        std::vector<std::uint8_t> stored_alphas;
        for (std::size_t at = 3; at < stored.pixels.size(); at += 4) stored_alphas.push_back(stored.pixels[at]);
        EXPECT_EQ(stored_alphas, test.alphas) << test.mode;
        EXPECT_EQ(stored.pixels[0], 200) << "the colour is kept";
    }
}

} // namespace
} // namespace corvane::import_model::test
