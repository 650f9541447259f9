#include "corvane_base/blake3.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_document/format/mesh_text.hpp"
#include "corvane_json/parser.hpp"
#include "corvane_project_store/package/package_assembly.hpp"
#include "corvane_project_store/package/package_checks.hpp"
#include "corvane_project_store/project_file.hpp"
#include "corvane_project_store/store_fixtures.hpp"
#include "support/scratch_folder.hpp"
#include "support/shell_command.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace corvane::project_store {
namespace {

using namespace test;
using document::EntityID;
using document::ProjectID;
using testing::HasSubstr;

std::string encoded(const document::Scene& scene, const RetainedPackageFields& retained = {}) {
    return encode_project_file(scene, retained, "Poster.lumenfold").value();
}

/// The package of `text` with `edit` applied to its manifest text.
std::string with_package(const std::string& text, std::string_view package) {
    const std::size_t at = text.find(",\"package\":");
    return text.substr(0, at) + ",\"package\":" + std::string(package) + "}";
}

std::string package_text(const std::string& text) {
    const std::size_t at = text.find(",\"package\":") + std::string_view(",\"package\":").size();
    return text.substr(at, text.size() - at - 1);
}

std::string open_failure(std::string_view text) {
    const auto opened = decode_project_file(text, "Poster.lumenfold");
    return opened ? std::string("opened") : describe(opened.error());
}

TEST(PackageAssembly, ListsEachPayloadOnceInTheOrderOfFirstUse) {
    const PackageManifest manifest = collect_package_assets(payload_scene(), {});
    ASSERT_EQ(manifest.assets.size(), 3u);
    const PackageAsset& image = manifest.assets[0];
    EXPECT_EQ(image.kind, PackageAssetKind::Image);
    EXPECT_EQ(image.byte_length, png_bytes.size());
    EXPECT_EQ(image.references,
              (std::vector<PackageAssetReference>{
                  ImageReference{id_of<ProjectID>(1), id_of<EntityID>(0x10), document::ImageFormat::Png},
                  ImageReference{id_of<ProjectID>(1), id_of<EntityID>(0x11), document::ImageFormat::Png}}));
    const PackageAsset& font = manifest.assets[1];
    EXPECT_EQ(font.kind, PackageAssetKind::Font);
    ASSERT_EQ(font.references.size(), 2u);
    EXPECT_EQ(std::get<FontReference>(font.references[0]).project, id_of<ProjectID>(1));
    EXPECT_EQ(std::get<FontReference>(font.references[1]).project, id_of<ProjectID>(2));
    const PackageAsset& texture = manifest.assets[2];
    EXPECT_EQ(texture.kind, PackageAssetKind::Texture3d);
    EXPECT_EQ(texture.content_id, image.content_id);
}

TEST(PackageAssembly, ContentIdsAgreeWithAnOutsideTool) {
    const corvane::test::ScratchFolder folder;
    const auto payload = folder.write("payload.png", text_of(png_bytes));
    const auto outside = corvane::test::run_command(fmt::format("b3sum --no-names '{}'", payload.string()));
    ASSERT_TRUE(outside.succeeded);
    EXPECT_EQ(collect_package_assets(payload_scene(), {}).assets[0].content_id + "\n", outside.text);
}

TEST(PackageAssembly, HashesAMeshAsItsCanonicalText) {
    document::Scene scene = one_project_scene();
    document::WireMesh mesh{.name = "cube", .primitives = std::vector<document::MeshPrimitive3d>(1)};
    mesh.id = document::compute_mesh_content_id(mesh.name, *mesh.primitives);
    scene.projects.begin()->second.meshes_3d.push_back(mesh);
    const PackageAsset asset = collect_package_assets(scene, {}).assets.at(0);
    std::string canonical;
    document::stream_mesh_text(mesh.name, *mesh.primitives, [&](std::string_view piece) { canonical += piece; });
    EXPECT_EQ(asset.byte_length, canonical.size());
    EXPECT_EQ(asset.content_id, blake3_hex(bytes_of(canonical)));
}

TEST(RetainedPackageFields, RecordEachImportedSourceOnce) {
    RetainedPackageFields retained;
    record_import_source(retained, "svg", "/art/logo.svg");
    record_import_source(retained, "svg", "/other/logo.svg");
    record_import_source(retained, "figma-plugin", "/art/logo.svg");
    record_import_source(retained, "svg", "/art/bad\xff.svg");
    record_import_source(retained, "svg", "/art/..");
    EXPECT_EQ(retained.sources, (std::vector<PackageSource>{
                                    {"svg", "logo.svg"}, {"figma-plugin", "logo.svg"}, {"svg", "imported source"}}));
    EXPECT_EQ(retained.thumbnail, std::nullopt);
}

TEST(ProjectFile, EncodesTheDocumentThenItsPackageCompactly) {
    const std::string text = encoded(one_project_scene());
    EXPECT_TRUE(text.starts_with(R"({"version":1,"scene":)"));
    EXPECT_TRUE(text.ends_with(R"(,"package":{"version":1,"document_version":1,"assets":[]}})"));
}

TEST(ProjectFile, RoundTripsSourcesThumbnailAndTheInventory) {
    const PackageThumbnail thumbnail{blake3_hex(png_bytes), 640, 360, png_bytes};
    const RetainedPackageFields retained{{{"svg", "logo.svg"}, {"any\ttext", "\"quoted\" é"}}, thumbnail};
    const std::string text = encoded(payload_scene(), retained);
    const OpenedProject opened = decode_project_file(text, "Poster.lumenfold").value();
    EXPECT_EQ(opened.retained(), retained);
    EXPECT_EQ(opened.file.scene, payload_scene());
    EXPECT_EQ(opened.manifest.assets, collect_package_assets(payload_scene(), {}).assets);
    EXPECT_EQ(encoded(opened.file.scene, opened.retained()), text);
}

TEST(ProjectFile, AFileWithoutPackageOpensWithNothingRetained) {
    const std::string text = encoded(payload_scene());
    const std::string bare = text.substr(0, text.find(",\"package\":")) + "}";
    const OpenedProject opened = decode_project_file(bare, "Poster.lumenfold").value();
    EXPECT_EQ(opened.retained(), RetainedPackageFields{});
    EXPECT_EQ(encoded(opened.file.scene, opened.retained()), text);
}

TEST(PackageChecks, RefuseAnInventoryThatDiffersFromTheDocument) {
    const std::string text = encoded(payload_scene());
    json::Tree tree = json::parse(package_text(text)).value();
    // Listing the same assets in another order is enough.
    PackageManifest manifest = read_package_manifest(tree.root()).value();
    std::swap(manifest.assets[0], manifest.assets[1]);
    json::Writer writer;
    write_package_manifest(writer, manifest);
    EXPECT_EQ(open_failure(with_package(text, writer.take())),
              "invalid package metadata in 'Poster.lumenfold': asset inventory does not match embedded document "
              "payloads");

    // An unknown key inside an asset is no difference.
    std::string extra = text;
    extra.insert(extra.find("\"content_id\""), "\"note\":[1,2],");
    EXPECT_EQ(open_failure(extra), "opened");
}

TEST(PackageChecks, ReportTheFirstProblemOfAManifest) {
    const std::string text = encoded(one_project_scene());
    const std::string png = "[137,80,78,71,13,10,26,10]";
    const std::string png_id = blake3_hex(Bytes{137, 80, 78, 71, 13, 10, 26, 10});
    const auto thumbnail = [&](std::string_view fields) {
        return fmt::format(R"({{"version":1,"document_version":1,"assets":[],"thumbnail":{{{}}}}})", fields);
    };
    const std::pair<std::string, std::string> cases[] = {
        {R"({"version":0,"document_version":7,"assets":[]})",
         "no package metadata migration is available from version 0 to 1"},
        {R"({"version":3,"document_version":1,"assets":[]})", "package version 3 is newer than supported version 1"},
        {R"({"version":1,"document_version":2,"assets":[]})",
         "manifest targets document version 2, decoded document is version 1"},
        {R"({"version":1,"document_version":1})", "missing field `assets`"},
        {R"({"version":1,"document_version":1,"assets":[],"sources":null})", "invalid type: null, expected a sequence"},
        {R"({"version":1.0,"document_version":1,"assets":[]})", "invalid type"},
        {R"({"version":4294967296,"document_version":1,"assets":[]})", "invalid value"},
        {"null", "invalid type: null, expected struct PackageManifest"},
        {R"({"version":1,"document_version":1,"assets":[{"content_id":"ab","kind":"image","byte_length":1,)"
         R"("references":[{"kind":"video"}]}]})",
         "unknown variant `video`, expected one of `image`, `font`, `media`, `texture3d`, `mesh3d`"},
        {R"({"version":1,"document_version":1,"assets":[{"content_id":"ab","kind":"image","byte_length":1,)"
         R"("references":[{"kind":"image","project":"00000000-0000-4000-8000-000000000001","font":1,)"
         R"("family":"x"}]}]})",
         "missing field `entity`"},
        {R"({"version":1,"document_version":1,"assets":[{"content_id":"ab","kind":"image","byte_length":1,)"
         R"("references":[7]}]})",
         "invalid type: integer `7`, expected internally tagged enum PackageAssetReference"},
        {R"({"version":1,"document_version":1,"assets":[{"content_id":"ab","kind":"image","byte_length":1,)"
         R"("references":[["image"]]}]})",
         "invalid length 0, expected struct variant PackageAssetReference::Image with 3 elements"},
        {thumbnail(fmt::format(R"("content_id":"{}","width":640,"height":0,"png_bytes":[1])", png_id)),
         "thumbnail dimensions must be positive"},
        {thumbnail(fmt::format(R"("content_id":"{}","width":640.0,"height":1,"png_bytes":{})", png_id, png)),
         "invalid type"},
        {thumbnail(fmt::format(R"("content_id":"{}","width":-1,"height":1,"png_bytes":{})", png_id, png)), "invalid"},
        {thumbnail(R"("content_id":"x","width":1,"height":1,"png_bytes":[137,80,78,71,13,10,26])"),
         "thumbnail must contain encoded PNG bytes"},
        {thumbnail(R"("content_id":"x","width":1,"height":1,"png_bytes":[137,80,78,71,13,10,26,256])"), "invalid"},
        {thumbnail(
             fmt::format(R"("content_id":"{}","width":1,"height":1,"png_bytes":{})", utf8::to_upper(png_id), png)),
         "thumbnail content ID does not match its bytes"},
        {thumbnail(fmt::format(R"("content_id":"{}","width":1,"height":1,"png_bytes":{})", png_id, png)), ""},
        {R"({"version":1,"document_version":1,"assets":[],"thumbnail":null})", ""},
    };
    for (const auto& [package, detail] : cases) {
        const std::string failure = open_failure(with_package(text, package));
        if (detail.empty()) {
            EXPECT_EQ(failure, "opened") << package;
        } else {
            EXPECT_THAT(failure, HasSubstr("invalid package metadata in 'Poster.lumenfold': " + detail)) << package;
        }
    }
}

TEST(PackageManifest, KeepsLargeIdentifiersExactly) {
    const PackageManifest manifest{.assets = {{std::string(64, 'a'),
                                               PackageAssetKind::Font,
                                               UINT64_MAX,
                                               {FontReference{id_of<ProjectID>(1), UINT64_MAX, "Sans"}}}}};
    json::Writer writer;
    write_package_manifest(writer, manifest);
    const std::string text = writer.take();
    EXPECT_THAT(text, HasSubstr("\"font\":18446744073709551615"));
    EXPECT_THAT(text, HasSubstr(R"("references":[{"kind":"font","project":"00000000-0000-4000-8000-000000000001")"));
    const json::Tree tree = json::parse(text).value();
    EXPECT_EQ(read_package_manifest(tree.root()).value(), manifest);
}

TEST(ProjectFile, RefusesToEncodeWhatWouldNotOpenAgain) {
    document::Scene scene = one_project_scene();
    scene.projects.begin()->second.frame.max.x = std::numeric_limits<float>::infinity();
    const auto encoded = encode_project_file(scene, {}, "Poster.lumenfold");
    ASSERT_FALSE(encoded);
    EXPECT_EQ(encoded.error().kind, ProjectStoreError::Kind::Encode);
    EXPECT_THAT(describe(encoded.error()),
                HasSubstr("failed to encode project 'Poster.lumenfold': invalid document JSON: "));

    // Written without complaint, but refused by the reader: a font whose id is not that of its bytes.
    document::Scene mislabelled = one_project_scene();
    document::FontAsset font = font_asset("Serif", {1, 2, 3});
    font.id ^= 1;
    mislabelled.projects.begin()->second.fonts.push_back(font);
    ASSERT_TRUE(document::write_document_file_json({.scene = mislabelled}));
    const auto refused = encode_project_file(mislabelled, {}, "Poster.lumenfold");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, ProjectStoreError::Kind::Encode);
    EXPECT_THAT(describe(refused.error()),
                HasSubstr("failed to encode project 'Poster.lumenfold': invalid document JSON: embedded font "
                          "content ID does not match its bytes"));
}

} // namespace
} // namespace corvane::project_store
