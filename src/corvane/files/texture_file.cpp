#include "corvane/files/texture_file.hpp"

#include "corvane_base/file.hpp"
#include "corvane_base/fnv.hpp"
#include "corvane_base/utf8.hpp"

namespace corvane::shell {
namespace {

std::optional<document::TextureImageFormat> format_of(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || name == "..") return std::nullopt;
    std::string extension = name.substr(dot + 1);
    if (!utf8::is_valid(extension)) return std::nullopt;
    for (char& byte : extension)
        if (byte >= 'A' && byte <= 'Z') byte = static_cast<char>(byte - 'A' + 'a');
    if (extension == "png") return document::TextureImageFormat::Png;
    if (extension == "jpg" || extension == "jpeg") return document::TextureImageFormat::Jpeg;
    if (extension == "webp") return document::TextureImageFormat::WebP;
    return std::nullopt;
}

} // namespace

Result<document::WireTexture> load_texture_file(const std::filesystem::path& path, bool environment) {
    // The limit is the document's, so a larger file is refused before it is held.
    auto bytes = read_file(path, document::max_texture_bytes);
    if (!bytes && !bytes.error().is_too_large()) return fail(bytes.error().cause.message());
    const auto format = environment ? document::TextureImageFormat::RadianceHdr : format_of(path);
    if (!format) return fail("unsupported texture format");
    if (!bytes) return fail("3D texture exceeds the 64 MiB document limit");
    if (bytes->empty()) return fail("3D texture bytes must not be empty");
    const std::uint64_t id = fnv1a(ByteSpan(*bytes));
    document::WireTexture texture{.id = id, .format = *format, .bytes = SharedBytes(std::move(*bytes))};
    if (auto valid = document::validate_texture_asset(texture); !valid)
        return fail(std::string(document::describe(valid.error())));
    return texture;
}

} // namespace corvane::shell
