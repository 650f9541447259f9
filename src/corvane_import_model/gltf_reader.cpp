#include "corvane_base/file.hpp"
#include "corvane_import_model/parsed_model.hpp"
#include "corvane_import_model/required_extensions.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <system_error>

namespace corvane::import_model {
namespace {

constexpr std::uint32_t glb_magic = 0x46546C67;      // "glTF"
constexpr std::uint32_t glb_json_chunk = 0x4E4F534A; // "JSON"
constexpr std::uint32_t glb_bin_chunk = 0x004E4942;  // "BIN\0"
constexpr std::size_t glb_header_bytes = 12;
constexpr std::size_t glb_chunk_header_bytes = 8;

std::uint32_t read_u32(ByteSpan bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
           std::uint32_t{bytes[at + 3]} << 24;
}

/// The parser and its value tree recurse once per level, so a deeply nested file would overflow the stack.
constexpr int max_json_depth = 128;

Result<void> check_json_depth(ByteSpan json) {
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const auto c = static_cast<char>(json[i]);
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_json_depth)
                return fail(fmt::format("the model's JSON is nested more than {} levels deep", max_json_depth));
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return {};
}

bool is_binary(ByteSpan bytes) { return bytes.size() >= 4 && read_u32(bytes, 0) == glb_magic; }

/// The container's own layout; the parser is handed only a file whose chunks lie inside it.
Result<void> check_glb_layout(ByteSpan bytes) {
    const auto invalid = [](std::string_view why) { return fail(fmt::format("the binary glTF file {}", why)); };
    if (bytes.size() < glb_header_bytes + glb_chunk_header_bytes) return invalid("is truncated");
    if (read_u32(bytes, 4) != 2) return invalid("is not version 2");
    const std::uint64_t length = read_u32(bytes, 8);
    if (length > bytes.size()) return invalid("is truncated");
    if (length < bytes.size()) return invalid("has bytes after its end");
    const std::uint64_t json_length = read_u32(bytes, 12);
    if (read_u32(bytes, 16) != glb_json_chunk || json_length == 0) return invalid("does not start with its JSON chunk");
    const std::uint64_t json_end = glb_header_bytes + glb_chunk_header_bytes + json_length;
    if (json_end > length) return invalid("is truncated");
    if (json_end == length) return {};
    if (json_end + glb_chunk_header_bytes > length) return invalid("is truncated");
    const std::uint64_t bin_length = read_u32(bytes, json_end);
    if (read_u32(bytes, json_end + 4) != glb_bin_chunk) return invalid("has an unknown second chunk");
    if (json_end + glb_chunk_header_bytes + bin_length > length) return invalid("is truncated");
    return {};
}

/// A digit of a percent escape as the parser reads it: anything but a hexadecimal digit counts as 0.
unsigned hex_digit(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
    return 0;
}

/// How the parser decodes a file's URI before it asks for the file: percent escapes, and '+' as a space.
std::string decoded_uri(std::string_view uri) {
    std::string decoded;
    for (std::size_t i = 0; i < uri.size(); ++i) {
        if (uri[i] == '+') {
            decoded += ' ';
        } else if (uri[i] == '%' && i + 2 < uri.size()) {
            decoded += static_cast<char>(hex_digit(uri[i + 1]) << 4 | hex_digit(uri[i + 2]));
            i += 2;
        } else {
            decoded += uri[i];
        }
    }
    return decoded;
}

/// Every file the parser asks for passes here. A reference, relative or absolute, is taken only where it lies
/// inside the model's folder, is a regular file and keeps within the limits; anything else is never opened. A
/// refusal is then what a missing file would be, with its reason: fatal for a buffer, a lost texture for an image.
struct ResourceGate {
    std::filesystem::path folder;
    std::uint64_t total = 0;
    struct Refusal {
        std::string reference;
        std::string reason;
    };
    std::vector<Refusal> refusals;

    /// The parser asks for a reference joined to the model's folder, then beside the working folder, which is never
    /// searched; none for that second look.
    std::optional<std::string> reference_of(const std::string& requested) const {
        if (folder.empty()) return requested;
        std::string base = folder.string();
        if (!base.ends_with('/')) base += '/';
        if (!requested.starts_with(base)) return std::nullopt;
        return requested.substr(base.size());
    }

    /// An empty error for a file that is not there, which the parser reports itself.
    Result<std::filesystem::path> admit(const std::string& reference) const {
        if (folder.empty()) return fail(std::string("the model names an outside file but has no folder"));
        const auto leaves = [](const std::filesystem::path& p) {
            return p.empty() || p.is_absolute() ||
                   std::ranges::any_of(p, [](const auto& part) { return part == ".."; });
        };
        const std::filesystem::path path = (folder / reference).lexically_normal();
        if (leaves(path.lexically_relative(folder.lexically_normal())))
            return fail(fmt::format("'{}' lies outside the model's folder", reference));
        std::error_code error;
        const auto real_folder = std::filesystem::canonical(folder, error);
        if (error) return fail(fmt::format("cannot read the model's folder: {}", error.message()));
        const auto real = std::filesystem::canonical(path, error);
        if (error == std::errc::no_such_file_or_directory) return fail(std::string());
        if (error) return fail(fmt::format("cannot read '{}': {}", reference, error.message()));
        if (leaves(real.lexically_relative(real_folder)))
            return fail(fmt::format("'{}' lies outside the model's folder", reference));
        if (!std::filesystem::is_regular_file(real, error))
            return fail(fmt::format("'{}' is not a regular file", reference));
        return real;
    }

    void refuse(const std::string& reference, std::string why) {
        if (!reason_for(reference)) refusals.push_back({reference, std::move(why)});
    }
    const std::string* reason_for(std::string_view reference) const {
        const auto found =
            std::ranges::find_if(refusals, [&](const Refusal& refusal) { return refusal.reference == reference; });
        return found == refusals.end() ? nullptr : &found->reason;
    }
};

std::string keep_path(const std::string& path, void*) { return path; }

bool resource_exists(const std::string& path, void* context) {
    auto* gate = static_cast<ResourceGate*>(context);
    const auto reference = gate->reference_of(path);
    if (!reference) return false;
    auto admitted = gate->admit(*reference);
    if (!admitted && !admitted.error().empty()) gate->refuse(*reference, admitted.error());
    return admitted.has_value();
}

bool read_resource(std::vector<unsigned char>* out, std::string* error, const std::string& path, void* context) {
    auto* gate = static_cast<ResourceGate*>(context);
    const auto reference = gate->reference_of(path);
    if (!reference) return false;
    const auto refuse = [&](std::string why) {
        if (error) *error += why;
        gate->refuse(*reference, std::move(why));
        return false;
    };
    auto admitted = gate->admit(*reference);
    if (!admitted) return admitted.error().empty() ? false : refuse(admitted.error());
    const std::uint64_t room = std::min(max_resource_file_bytes, max_total_resource_bytes - gate->total);
    auto bytes = read_file(*admitted, room);
    if (!bytes) {
        const std::string name = std::filesystem::path(*reference).filename().string();
        if (bytes.error().is_too_large())
            return refuse(fmt::format("'{}' is larger than the {} bytes a model may use", name, room));
        return refuse(fmt::format("cannot read '{}': {}", name, bytes.error().cause.message()));
    }
    gate->total += bytes->size();
    out->assign(bytes->begin(), bytes->end());
    return true;
}

/// Why each image that names a file has no bytes, where the gate refused that file.
std::map<int, std::string> refused_images(const tinygltf::Model& model, const ResourceGate& gate) {
    std::map<int, std::string> refused;
    for (std::size_t index = 0; index < model.images.size(); ++index) {
        const tinygltf::Image& image = model.images[index];
        if (!image.image.empty() || image.bufferView >= 0 || image.uri.empty()) continue;
        if (const std::string* reason = gate.reason_for(decoded_uri(image.uri)))
            refused[static_cast<int>(index)] = *reason;
    }
    return refused;
}

/// The refusal that ended a failed parse: a buffer's, which the parser's error names.
const std::string* refusal_that_failed(const ResourceGate& gate, const std::string& error) {
    for (const ResourceGate::Refusal& refusal : gate.refusals)
        if (error.find(refusal.reference) != std::string::npos) return &refusal.reason;
    return nullptr;
}

bool refuse_writing(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

/// Keeps an image's file as it is; images inside buffer views are read later, once their ranges are checked.
bool keep_image_bytes(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                      const unsigned char* bytes, int size, void*) {
    image->as_is = true;
    if (image->bufferView < 0 && bytes && size > 0) image->image.assign(bytes, bytes + size);
    return true;
}

constexpr std::size_t max_error_length = 240;

/// The parser's first complaint, without the JSON excerpt that it may quote at length.
std::string first_line(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    line = line.substr(0, line.find("; last read:"));
    if (line.size() > max_error_length) line = line.substr(0, max_error_length) + "…";
    return line;
}

} // namespace

GltfDocument::GltfDocument() = default;
GltfDocument::GltfDocument(GltfDocument&&) noexcept = default;
GltfDocument& GltfDocument::operator=(GltfDocument&&) noexcept = default;
GltfDocument::~GltfDocument() = default;

Result<GltfDocument> read_gltf_bytes(ByteSpan bytes, const std::filesystem::path& folder) {
    if (bytes.empty()) return fail(std::string("the model file is empty"));
    const bool binary = is_binary(bytes);
    if (binary) CORVANE_TRY(check_glb_layout(bytes));
    CORVANE_TRY(check_json_depth(binary ? bytes.subspan(glb_header_bytes + glb_chunk_header_bytes, read_u32(bytes, 12))
                                        : bytes));

    ResourceGate gate{.folder = folder};
    tinygltf::TinyGLTF parser;
    tinygltf::FsCallbacks files;
    files.FileExists = resource_exists;
    files.ExpandFilePath = keep_path;
    files.ReadWholeFile = read_resource;
    files.WriteWholeFile = refuse_writing;
    files.user_data = &gate;
    parser.SetFsCallbacks(files);
    parser.SetImageLoader(keep_image_bytes, nullptr);
    parser.SetPreserveImageChannels(true);

    GltfDocument document;
    document.parsed = std::make_unique<GltfDocument::Parsed>();
    std::string error;
    std::string warning;
    const std::string base = folder.empty() ? std::string() : folder.string();
    bool parsed = false;
    try {
        parsed = binary ? parser.LoadBinaryFromMemory(&document.parsed->model, &error, &warning, bytes.data(),
                                                      static_cast<unsigned>(bytes.size()), base)
                        : parser.LoadASCIIFromString(&document.parsed->model, &error, &warning,
                                                     reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<unsigned>(bytes.size()), base);
    } catch (const std::exception& thrown) {
        error = thrown.what();
    }
    if (!parsed) {
        // The parser reads the required extensions before buffers and accessors, whose layout may be one of theirs.
        CORVANE_TRY(check_required_extensions(document.parsed->model.extensionsRequired));
        if (const std::string* refusal = refusal_that_failed(gate, error)) return fail(*refusal);
        const std::string line = first_line(error);
        return fail(line.empty() ? std::string("the file is not a valid glTF 2.0 model")
                                 : fmt::format("the file is not a valid glTF 2.0 model: {}", line));
    }
    document.parsed->refused_images = refused_images(document.parsed->model, gate);
    return document;
}

Result<GltfDocument> read_gltf_file(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return fail(fmt::format("'{}' is not a regular file", path.filename().string()));
    auto bytes = read_file(path, max_model_file_bytes);
    if (!bytes) {
        if (bytes.error().is_too_large())
            return fail(
                fmt::format("the model file is {} bytes; the maximum is {}", bytes.error().size, max_model_file_bytes));
        return fail(fmt::format("cannot read the model file: {}", bytes.error().cause.message()));
    }
    const std::filesystem::path folder = std::filesystem::absolute(path, error).parent_path();
    return read_gltf_bytes(*bytes, folder);
}

} // namespace corvane::import_model
