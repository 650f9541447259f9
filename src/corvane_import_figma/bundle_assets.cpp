#include "corvane_import_figma/bundle_assets.hpp"

#include "corvane_base/base64.hpp"
#include "corvane_font_catalog/font_inspection.hpp"
#include "corvane_import_figma/figma_import.hpp"
#include "corvane_import_svg/raster_image.hpp"

#include <fmt/format.h>

namespace corvane::import_figma {
namespace {

std::optional<Bytes> decoded(json::Value value) {
    const auto text = value.as_string();
    if (!text) return std::nullopt;
    auto bytes = base64_decode(*text);
    if (!bytes || bytes->empty()) return std::nullopt;
    return bytes;
}

Result<void> read_images(json::Value images, BundleAssets& assets) {
    if (images.is_null()) return {};
    if (!images.is_object()) return fail(std::string("the bundle's \"images\" is not an object of Base64 texts"));
    const auto members = images.distinct_members();
    if (members.size() > max_images)
        return fail(fmt::format("the bundle holds {} images; the most it may hold is {}", members.size(), max_images));
    for (const json::Member& member : members) {
        const std::string key(member.key);
        auto bytes = decoded(member.value);
        if (!bytes) {
            assets.refused_images.emplace_back(key, "its data is not Base64 text");
            continue;
        }
        auto image = import_svg::check_raster_image(std::move(*bytes), key);
        if (!image) {
            assets.refused_images.emplace_back(key, image.error());
            continue;
        }
        assets.images.emplace(key, BundleImage{std::move(image->bytes), image->format, image->width, image->height});
    }
    return {};
}

Result<void> read_fonts(json::Value fonts, BundleAssets& assets) {
    if (fonts.is_null()) return {};
    if (!fonts.is_array()) return fail(std::string("the bundle's \"fonts\" is not a list"));
    if (fonts.elements().size() > max_fonts)
        return fail(
            fmt::format("the bundle holds {} fonts; the most it may hold is {}", fonts.elements().size(), max_fonts));
    std::size_t index = 0;
    for (const json::Value font : fonts.elements()) {
        const std::string place = std::string(font["family"].as_string().value_or(fmt::format("font {}", index)));
        ++index;
        auto bytes = decoded(font["data"]);
        if (!bytes) {
            assets.refused_fonts.emplace_back(place, "its data is not Base64 text");
            continue;
        }
        auto inspected = font_catalog::inspect_font_bytes(SharedBytes(std::move(*bytes)));
        if (!inspected) {
            assets.refused_fonts.emplace_back(place, font_catalog::describe(inspected.error()));
            continue;
        }
        // The file's own family, weight and style are what text finds it by when it is drawn.
        document::FontAsset asset{.id = inspected->content_id,
                                  .family = inspected->family,
                                  .weight = inspected->weight,
                                  .style = inspected->style,
                                  .bytes = std::move(inspected->bytes)};
        if (auto registered = document::register_font_asset(assets.fonts, std::move(asset)); !registered)
            assets.refused_fonts.emplace_back(place, std::string(document::describe(registered.error())));
    }
    return {};
}

} // namespace

Result<BundleAssets> read_bundle_assets(json::Value envelope) {
    BundleAssets assets;
    CORVANE_TRY(read_images(envelope["images"], assets));
    CORVANE_TRY(read_fonts(envelope["fonts"], assets));
    return assets;
}

} // namespace corvane::import_figma
