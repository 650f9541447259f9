#include "corvane_renderer/media_track_frames.hpp"

#include "corvane_media/media_failure.hpp"
#include "corvane_media/playback/media_frames.hpp"

#include <cstdio>

namespace corvane::renderer {
namespace {

/// A picture made for the renderer, kept while its track shows the same decoded pixels.
struct ShownImage {
    std::shared_ptr<const Bytes> pixels;
    vector::Image image;
};

class MediaTrackFrames final : public MediaFrameSource {
public:
    explicit MediaTrackFrames(RenderPurpose purpose) : purpose_(purpose) {}

    void find_frames(const document::Project& evaluated, double seconds, const CancelFlag& cancel,
                     MediaImages& images) override {
        media::MediaImageMap found;
        player_.find_frames(evaluated, seconds, cancel, found);
        for (auto& [entity, picture] : found) {
            auto shown = shown_.find(entity);
            if (shown == shown_.end() || shown->second.pixels != picture.pixels) {
                vector::Image image(*picture.pixels, picture.width, picture.height);
                shown = shown_.insert_or_assign(entity, ShownImage{picture.pixels, std::move(image)}).first;
            }
            images.insert_or_assign(entity, shown->second.image);
        }
        // The memo follows what the last frame showed, so pictures of finished tracks are let go.
        std::erase_if(shown_, [&](const auto& entry) { return !found.contains(entry.first); });
        for (media::MediaFrameFailure& failure : player_.take_failures()) {
            std::string sentence = media::describe_media_failure(failure.error, failure.name);
            if (purpose_ == RenderPurpose::Viewport) {
                std::fprintf(stderr, "%s\n", sentence.c_str());
            } else {
                failures_.push_back(std::move(sentence));
            }
        }
    }

    std::vector<std::string> take_failures() override { return std::exchange(failures_, {}); }

private:
    RenderPurpose purpose_;
    media::MediaFramePlayer player_;
    std::unordered_map<document::EntityID, ShownImage> shown_;
    std::vector<std::string> failures_;
};

} // namespace

std::unique_ptr<MediaFrameSource> make_media_track_frames(RenderPurpose purpose) {
    return std::make_unique<MediaTrackFrames>(purpose);
}

} // namespace corvane::renderer
