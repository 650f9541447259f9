#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "corvane_base/bytes.hpp"
#include "corvane_text_layout/fonts/face_description.hpp"

struct hb_blob_t;

namespace corvane::text_layout {

/// The bytes of one font file, wherever they live. Copies share them.
class FontFile {
public:
    static FontFile from_bytes(SharedBytes bytes);
    /// Maps the file into memory; none when it cannot be read.
    static std::optional<FontFile> from_path(const std::filesystem::path& path);

    ByteSpan bytes() const;
    hb_blob_t* blob() const { return blob_.get(); }

    /// The faces that have outlines and whose tables are all present.
    std::vector<FaceDescription> describe_faces() const;

private:
    explicit FontFile(hb_blob_t* owned_blob);

    std::shared_ptr<hb_blob_t> blob_;
};

} // namespace corvane::text_layout
