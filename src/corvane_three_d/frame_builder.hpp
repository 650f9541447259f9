#pragma once

#include "corvane_document/project/project.hpp"
#include "corvane_text_layout/text_layout_context.hpp"
#include "corvane_three_d/three_d_frame.hpp"

#include <cstdint>
#include <memory>

namespace corvane::three_d {

class GeometryCache;

/// Builds the 3D part of each prepared frame, keeping the geometry of entities whose content did not change since
/// the frame before. For one thread at a time.
class ThreeDFrameBuilder {
public:
    ThreeDFrameBuilder();
    ThreeDFrameBuilder(ThreeDFrameBuilder&&) noexcept;
    ThreeDFrameBuilder& operator=(ThreeDFrameBuilder&&) noexcept;
    ~ThreeDFrameBuilder();

    /// Never fails: whatever cannot be built is left out. `text` lends its fonts and layouts for the call.
    ThreeDFrame build(const document::Project& evaluated, text_layout::TextLayoutContext& text,
                      std::uint64_t generation);

private:
    std::unique_ptr<GeometryCache> cache_;
};

/// The same without a cache between calls.
ThreeDFrame build_three_d_frame(const document::Project& evaluated, text_layout::TextLayoutContext& text,
                                std::uint64_t generation);

} // namespace corvane::three_d
