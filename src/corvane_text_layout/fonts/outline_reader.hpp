#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "corvane_base/geometry/bezier_path.hpp"
#include "corvane_text_layout/fonts/font_file.hpp"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace corvane::text_layout {

struct OutlineSource {
    FontFile file;
    std::uint32_t face_index = 0;
    std::vector<float> axis_values; ///< One for each variation axis, or none for the default instance.
    float embolden = 0;
    float skew = 0;
};

/// Reads a font's glyph outlines on first use and keeps them. Fonts that are only measured never open FreeType.
class OutlineReader {
public:
    explicit OutlineReader(OutlineSource source);
    ~OutlineReader();

    std::shared_ptr<const BezierPath> outline(std::uint32_t glyph_id);

private:
    void open();
    BezierPath read(std::uint32_t glyph_id);

    OutlineSource source_;
    std::mutex mutex_;
    // A library of its own, because FreeType lets only one thread at a time open or close faces in one.
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    std::unordered_map<std::uint32_t, std::shared_ptr<const BezierPath>> outlines_;
};

} // namespace corvane::text_layout
