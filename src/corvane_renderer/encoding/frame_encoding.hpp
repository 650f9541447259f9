#pragma once

#include "corvane_renderer/encoding/scene_encoding.hpp"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// What a frame was encoded into, kept so that the next frame of the project encodes only the placements that
// changed and knows where its picture differs.

namespace corvane::renderer {

/// What one visible placement was encoded into.
struct EncodedPlacement {
    document::EntityID id;
    /// Into the evaluated project of the frame that holds it.
    const document::Entity* entity = nullptr;
    document::Transform transform;
    Enclosure enclosure;
    vector::Scene scene;
    /// What a backdrop effect further up sees of it: the scene without its own backdrop effects.
    vector::Scene behind;
    /// The blur layers it queued, from this index on; its scenes name them by those indices.
    std::size_t first_blur = 0;
    std::vector<BlurLayer> blur_layers;
    /// It showed a frame of its media, which the next frame may not.
    bool shows_media = false;
};

/// Everything a frame's encoding read besides its placements. Frames with equal inputs encode an equal placement
/// alike.
struct EncodingInputs {
    RasterMapping mapping;
    document::Frame frame;
    document::Color background_color;
    document::FillPaint background_paint;
    std::uint64_t font_revision = 0;
    bool operator==(const EncodingInputs&) const = default;
};

struct FrameEncoding {
    /// Owns what the placements point into.
    std::shared_ptr<const document::Project> evaluated;
    EncodingInputs inputs;
    /// In paint order.
    std::vector<EncodedPlacement> placements;
    std::uint64_t serial = 0;
};

/// Walks a new frame's placements in paint order against the encoding of an earlier frame: hands out the earlier
/// encodings that still hold, and gathers where the picture changes.
class EncodingReuse {
public:
    /// Nothing is reused without an earlier encoding of the same inputs.
    EncodingReuse(const FrameEncoding* before, const vector::PixelRect& raster);

    /// The earlier encoding of the next placement, when it is encoded alike and stays in the same order with the
    /// others reused; none otherwise, and the caller encodes it and reports it to `changed`. A placement that looks
    /// behind itself is reused only while all below it is as before; one that shows a media frame, now or before, never
    /// is.
    const EncodedPlacement* find(const document::EntityPlacement& placement, const Enclosure& enclosure,
                                 std::size_t next_blur, bool looks_behind, bool shows_media);
    /// After `find`: `position` counts the placements walked before this one.
    void changed(const EncodedPlacement& encoded, std::size_t position);
    /// Against the earlier frame; none without one.
    std::optional<FrameDamage> finish();

private:
    std::optional<std::size_t> earlier_index(document::EntityID id, std::size_t position);
    void damage(const Rect& bounds);

    const FrameEncoding* before_;
    vector::PixelRect raster_;
    /// Where each placement was before, made on the first one that is not where it was.
    std::unordered_map<document::EntityID, std::size_t> earlier_index_;
    std::vector<bool> met_;
    std::optional<std::size_t> last_reused_;
    std::size_t placed_ = 0;
    bool all_as_before_ = true;
    std::vector<vector::PixelRect> areas_;
};

} // namespace corvane::renderer
