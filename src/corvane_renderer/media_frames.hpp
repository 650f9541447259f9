#pragma once

#include "corvane_base/cancel_flag.hpp"
#include "corvane_document/types/ids.hpp"
#include "corvane_vector/image.hpp"

#include <string>
#include <unordered_map>
#include <vector>

namespace corvane::document {
struct Project;
}

namespace corvane::renderer {

/// The picture that a playing media track shows on its target entity, in place of the entity's own image.
using MediaImages = std::unordered_map<document::EntityID, vector::Image>;

/// Finds the media frames that a project shows at a time; plugged into a `FrameRenderer` by the media tools.
/// A track whose frame cannot be had shows nothing and never fails the frame.
class MediaFrameSource {
public:
    virtual ~MediaFrameSource() = default;
    /// Sets an entry of `images` for each entity that a track plays onto at `seconds`.
    virtual void find_frames(const document::Project& evaluated, double seconds, const CancelFlag& cancel,
                             MediaImages& images) = 0;
    /// The media that could not be decoded since the last call, each once, as sentences; an export warns of them.
    virtual std::vector<std::string> take_failures() { return {}; }
};

} // namespace corvane::renderer
