#include "corvane_media/ffmpeg/video_stream.hpp"

#include "corvane_media/ffmpeg/media_decoder.hpp"
#include "corvane_media/process/media_input.hpp"
#include "corvane_media/process/output_file.hpp"

#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace corvane::media {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int poll_milliseconds = 5;
/// Reading on through more than this is slower than starting a decoder at the picture.
constexpr double longest_read_ahead_seconds = 2;

} // namespace

VideoFrameStream::VideoFrameStream(MediaToolsConfig config, TemporaryFile staged, FrameTimeline timeline,
                                   std::uint64_t frame_bytes, std::uint32_t width, std::uint32_t height)
    : config_(std::move(config)), staged_(std::move(staged)), timeline_(std::move(timeline)), frame_bytes_(frame_bytes),
      width_(width), height_(height) {}

Result<VideoFrameStream, MediaError> VideoFrameStream::open(const MediaToolsConfig& config,
                                                            const document::MediaAsset& asset,
                                                            const MediaDecodeLimits& limits, const CancelFlag& cancel) {
    if (cancel.is_cancelled()) return fail(media_errors::Cancelled{});
    const std::uint64_t frame_bytes = CORVANE_TRY(checked_frame_bytes(asset, limits, config.max_decoder_input));
    TemporaryFile staged = CORVANE_TRY(stage_media_input(asset.bytes.span(), asset.metadata.container));
    FrameTimeline timeline = CORVANE_TRY(list_video_frames(config, staged.path(), cancel));
    const auto& size = *asset.metadata.dimensions;
    return VideoFrameStream(config, std::move(staged), std::move(timeline), frame_bytes, size.width, size.height);
}

Result<void, MediaError> VideoFrameStream::start_at(std::size_t index, const CancelFlag& cancel) {
    decoding_.reset();
    if (cancel.is_cancelled()) return fail(media_errors::Cancelled{});
    std::vector<std::string> args{"-v", "error", "-nostdin"};
    std::ranges::move(media_input_restrictions(), std::back_inserter(args));
    if (index > 0) args.insert(args.end(), {"-ss", timeline_.seek_text_before(index)});
    args.insert(args.end(), {"-i", staged_.path().string(), "-map", "0:v:0", "-fps_mode", "passthrough", "-f",
                             "rawvideo", "-pix_fmt", "rgba", "pipe:1"});
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0) return fail(media_errors::Io{last_os_error()});
    File pictures(ends[0]);
    const File writing(ends[1]);
    auto messages = anonymous_output_file();
    if (!messages) return fail(media_errors::Io{messages.error()});
    const ToolRequest request{config_.ffmpeg, std::move(args), config_.tool_timeout, config_.max_tool_output};
    ChildProcess child = CORVANE_TRY(ChildProcess::spawn(request, {-1, writing.descriptor(), messages->descriptor()}));
    decoding_.emplace(Decoding{std::move(child), std::move(pictures), std::move(*messages), index, index});
    return {};
}

Result<void, MediaError> VideoFrameStream::wait_for_end() {
    Decoding& decoding = *decoding_;
    const auto deadline = Clock::now() + config_.tool_timeout;
    while (!CORVANE_TRY(decoding.child.try_wait())) {
        if (Clock::now() >= deadline) return fail(media_errors::TimedOut{program_text(config_.ffmpeg)});
        std::this_thread::sleep_for(std::chrono::milliseconds(poll_milliseconds));
    }
    Bytes messages = CORVANE_TRY(read_output_file(decoding.messages, config_.max_tool_output));
    ProcessOutput output{{}, std::move(messages), decoding.child.exit_code()};
    CORVANE_TRY(tool_output_or_error(program_text(config_.ffmpeg), std::move(output)));
    return {};
}

Result<bool, MediaError> VideoFrameStream::read_picture(Bytes& picture, const CancelFlag& cancel) {
    Decoding& decoding = *decoding_;
    picture.resize(frame_bytes_);
    std::size_t filled = 0;
    const auto start = Clock::now();
    while (filled < picture.size()) {
        if (cancel.is_cancelled()) return fail(media_errors::Cancelled{});
        if (Clock::now() - start >= config_.tool_timeout)
            return fail(media_errors::TimedOut{program_text(config_.ffmpeg)});
        const auto said = size_of(decoding.messages);
        if (!said) return fail(media_errors::Io{said.error()});
        if (*said > config_.max_tool_output)
            return fail(media_errors::LimitExceeded{"process output", config_.max_tool_output});
        pollfd ready{decoding.pictures.descriptor(), POLLIN, 0};
        const int polled = ::poll(&ready, 1, poll_milliseconds);
        if (polled < 0 && errno == EINTR) continue;
        if (polled < 0) return fail(media_errors::Io{last_os_error()});
        if (polled == 0) continue;
        const auto count = decoding.pictures.read_some(std::span(picture).subspan(filled));
        if (!count) return fail(media_errors::Io{count.error()});
        if (*count == 0) {
            CORVANE_TRY(wait_for_end());
            if (filled > 0) return fail(media_errors::InvalidOutput{"decoded frame has an unexpected byte length"});
            return false;
        }
        filled += *count;
    }
    ++decoding.next;
    return true;
}

Result<std::shared_ptr<const Bytes>, MediaError> VideoFrameStream::frame(std::size_t index, const CancelFlag& cancel) {
    if (index >= timeline_.size()) index = timeline_.size() - 1;
    const bool behind = !decoding_ || decoding_->next > index;
    const bool far_ahead =
        decoding_ && decoding_->next < index &&
        timeline_.seconds_of(index) - timeline_.seconds_of(decoding_->next) > longest_read_ahead_seconds;
    if (behind || far_ahead) CORVANE_TRY(start_at(index, cancel));
    Bytes picture;
    while (true) {
        const bool wanted = decoding_->next == index;
        auto read = read_picture(picture, cancel);
        if (!read) {
            // A decoder that failed, or that is left half-way through a picture, is of no further use.
            decoding_.reset();
            return fail(read.error());
        }
        if (!*read) {
            // The listing promised more pictures than the decoder gives: the last one it gave is the last.
            const Decoding ended = std::move(*decoding_);
            decoding_.reset();
            timeline_.keep_first(ended.next);
            if (ended.next > ended.first) return std::make_shared<const Bytes>(std::move(picture));
            if (ended.first == 0)
                return fail(media_errors::InvalidOutput{"decoded frame has an unexpected byte length"});
            return frame(ended.first - 1, cancel);
        }
        if (wanted) return std::make_shared<const Bytes>(std::move(picture));
    }
}

} // namespace corvane::media
