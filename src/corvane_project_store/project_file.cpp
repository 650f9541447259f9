#include "corvane_project_store/project_file.hpp"

#include "corvane_json/parser.hpp"
#include "corvane_project_store/atomic_store.hpp"
#include "corvane_project_store/package/package_checks.hpp"

namespace corvane::project_store {
namespace {

using Kind = ProjectStoreError::Kind;

ProjectStoreError load_error(Kind kind, const std::filesystem::path& path, document::DocumentLoadError error) {
    return {.kind = kind, .path = path, .load_error = std::move(error)};
}

} // namespace

Result<OpenedProject, ProjectStoreError> decode_project_file(std::string_view text, const std::filesystem::path& path) {
    const auto tree = json::parse(text, json::DeepValues::Refused, json::LargeArrays::Deferred);
    if (!tree) return fail(load_error(Kind::Decode, path, {.json = tree.error()}));
    auto file = document::decode_document_file(tree->root());
    if (!file) return fail(load_error(Kind::Decode, path, std::move(file).error()));
    auto manifest = validate_project_package(tree->root(), file->scene);
    if (!manifest) {
        return fail(
            ProjectStoreError{.kind = Kind::InvalidPackage, .path = path, .detail = std::move(manifest).error()});
    }
    return OpenedProject{std::move(*file), std::move(*manifest)};
}

Result<OpenedProject, ProjectStoreError> load_project_file(const std::filesystem::path& path) {
    const Bytes bytes = CORVANE_TRY(read_project_bytes(path));
    return decode_project_file(text_of(bytes), path);
}

Result<void, ProjectStoreError> check_encoded_document(std::string_view text, const std::filesystem::path& path) {
    if (text.size() > max_project_bytes) {
        return fail(
            ProjectStoreError{.kind = Kind::TooLarge, .path = path, .size = text.size(), .limit = max_project_bytes});
    }
    // What an operation accepts should always open again; a file that would not is refused before it replaces one
    // that does.
    if (auto reopened = document::decode_document_file(text); !reopened) {
        return fail(load_error(Kind::Encode, path, std::move(reopened).error()));
    }
    return {};
}

Result<std::string, ProjectStoreError> encode_within_limit(const std::function<void(json::Writer&)>& write_members,
                                                           const std::filesystem::path& path) {
    json::Writer writer(json::Layout::Compact);
    writer.limit_to(max_project_bytes, json::PastLimit::Count);
    writer.begin_object();
    write_members(writer);
    writer.end_object();
    auto text = writer.finish();
    if (!text) return fail(load_error(Kind::Encode, path, {.json = std::move(text).error()}));
    if (writer.passed_limit()) {
        return fail(ProjectStoreError{
            .kind = Kind::TooLarge, .path = path, .size = writer.length(), .limit = max_project_bytes});
    }
    return std::move(*text);
}

Result<std::string, ProjectStoreError> encode_project_file(const document::Scene& scene,
                                                           const RetainedPackageFields& retained,
                                                           const std::filesystem::path& destination) {
    std::string text = CORVANE_TRY(encode_within_limit(
        [&](json::Writer& writer) {
            document::write_document_members(writer, scene);
            writer.key("package");
            write_package_manifest(writer, collect_package_assets(scene, retained));
        },
        destination));
    CORVANE_TRY(check_encoded_document(text, destination));
    return text;
}

Result<std::optional<KnownFile>, ProjectStoreError> write_project_file(const std::filesystem::path& destination,
                                                                       const document::Scene& scene,
                                                                       const RetainedPackageFields& retained) {
    const std::filesystem::path folder = CORVANE_TRY(resolve_project_directory(destination));
    const std::string text = CORVANE_TRY(encode_project_file(scene, retained, destination));
    CORVANE_TRY(write_project_atomically(destination, folder, bytes_of(text)));
    return know_file(destination, bytes_of(text), stamp_of(destination));
}

} // namespace corvane::project_store
