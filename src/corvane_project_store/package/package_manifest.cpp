#include "corvane_project_store/package/package_manifest.hpp"

#include "corvane_document/format/record_forms.hpp"
#include "corvane_json/codec/codec.hpp"
#include "corvane_json/codec/record.hpp"
#include "corvane_json/codec/variant.hpp"

namespace corvane::project_store {

const json::Form<PackageAssetKind>& json_form(json::Of<PackageAssetKind>);
const json::Form<PackageAssetReference>& json_form(json::Of<PackageAssetReference>);
const json::Form<PackageAsset>& json_form(json::Of<PackageAsset>);
const json::Form<PackageSource>& json_form(json::Of<PackageSource>);
const json::Form<PackageThumbnail>& json_form(json::Of<PackageThumbnail>);
const json::Form<PackageManifest>& json_form(json::Of<PackageManifest>);

namespace {

using json::required;

// clang-format off
constexpr auto image_reference_record = json::variant_record<ImageReference>("PackageAssetReference::Image",
    required<&ImageReference::project>("project"),
    required<&ImageReference::entity>("entity"),
    required<&ImageReference::format>("format"));
constexpr auto font_reference_record = json::variant_record<FontReference>("PackageAssetReference::Font",
    required<&FontReference::project>("project"),
    required<&FontReference::font>("font"),
    required<&FontReference::family>("family"));
constexpr auto media_reference_record = json::variant_record<MediaReference>("PackageAssetReference::Media",
    required<&MediaReference::project>("project"),
    required<&MediaReference::media>("media"),
    required<&MediaReference::media_kind>("media_kind"),
    required<&MediaReference::container>("container"));
constexpr auto texture_reference_record = json::variant_record<TextureReference>("PackageAssetReference::Texture3d",
    required<&TextureReference::project>("project"),
    required<&TextureReference::texture>("texture"),
    required<&TextureReference::format>("format"));
constexpr auto mesh_reference_record = json::variant_record<MeshReference>("PackageAssetReference::Mesh3d",
    required<&MeshReference::project>("project"),
    required<&MeshReference::mesh>("mesh"),
    required<&MeshReference::name>("name"));

constexpr auto reference_form = json::tagged_by_member("PackageAssetReference", "kind",
    json::with_fields("image", image_reference_record),
    json::with_fields("font", font_reference_record),
    json::with_fields("media", media_reference_record),
    json::with_fields("texture3d", texture_reference_record),
    json::with_fields("mesh3d", mesh_reference_record));

constexpr auto asset_record = json::record<PackageAsset>("PackageAsset",
    required<&PackageAsset::content_id>("content_id"),
    required<&PackageAsset::kind>("kind"),
    required<&PackageAsset::byte_length>("byte_length"),
    required<&PackageAsset::references>("references"));

constexpr auto source_record = json::record<PackageSource>("PackageSource",
    required<&PackageSource::importer>("importer"),
    required<&PackageSource::source_id>("source_id"));

constexpr auto thumbnail_record = json::record<PackageThumbnail>("PackageThumbnail",
    required<&PackageThumbnail::content_id>("content_id"),
    required<&PackageThumbnail::width>("width"),
    required<&PackageThumbnail::height>("height"),
    required<&PackageThumbnail::png_bytes>("png_bytes"));

constexpr auto manifest_record = json::record<PackageManifest>("PackageManifest",
    required<&PackageManifest::version>("version"),
    required<&PackageManifest::document_version>("document_version"),
    required<&PackageManifest::assets>("assets"),
    json::omissible<&PackageManifest::sources>("sources"),
    json::omissible<&PackageManifest::thumbnail>("thumbnail"));
// clang-format on

} // namespace

const json::Form<PackageAssetKind>& json_form(json::Of<PackageAssetKind>) {
    return json::word_form<package_asset_kind_words>;
}
const json::Form<PackageAssetReference>& json_form(json::Of<PackageAssetReference>) { return reference_form; }
const json::Form<PackageAsset>& json_form(json::Of<PackageAsset>) { return asset_record; }
const json::Form<PackageSource>& json_form(json::Of<PackageSource>) { return source_record; }
const json::Form<PackageThumbnail>& json_form(json::Of<PackageThumbnail>) { return thumbnail_record; }
const json::Form<PackageManifest>& json_form(json::Of<PackageManifest>) { return manifest_record; }

void write_package_manifest(json::Writer& writer, const PackageManifest& manifest) { json::write(writer, manifest); }

Result<PackageManifest, std::string> read_package_manifest(json::Value value) {
    return map_error(json::decode<PackageManifest>(value), [](json::Error error) { return std::move(error.message); });
}

} // namespace corvane::project_store
