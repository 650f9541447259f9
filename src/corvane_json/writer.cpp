#include "corvane_json/writer.hpp"

#include "corvane_base/float_text.hpp"
#include "corvane_base/utf8.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include <fmt/format.h>

namespace corvane::json {
namespace {

constexpr std::size_t indent_width = 2;
constexpr std::size_t sink_piece_bytes = 64 * 1024;
/// Room kept ahead of the text held under a limit: more than any one item but a long string or payload adds.
constexpr std::size_t limited_headroom_bytes = 1 << 20;

/// A byte in decimal with the comma after it, so that a payload is written with one copy an element.
struct ByteText {
    std::array<char, 4> characters{};
    std::uint8_t length = 0;
};

constexpr auto byte_texts = [] {
    std::array<ByteText, 256> texts;
    for (std::size_t byte = 0; byte < texts.size(); ++byte) {
        ByteText& text = texts[byte];
        for (std::size_t power = 100; power > 0; power /= 10) {
            if (byte >= power || power == 1)
                text.characters[text.length++] = static_cast<char>('0' + byte / power % 10);
        }
        text.characters[text.length++] = ',';
    }
    return texts;
}();

void append_bytes_with_commas(std::string& text, std::span<const std::uint8_t> bytes) {
    constexpr std::size_t widest = sizeof ByteText::characters;
    const std::size_t start = text.size();
    text.resize(start + bytes.size() * widest);
    char* cursor = text.data() + start;
    for (const std::uint8_t byte : bytes) {
        std::memcpy(cursor, byte_texts[byte].characters.data(), widest);
        cursor += byte_texts[byte].length;
    }
    text.resize(static_cast<std::size_t>(cursor - text.data()));
}

bool is_plain_ascii(unsigned char byte) { return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\'; }

void append_escaped(std::string& text, std::string_view content) {
    constexpr std::string_view specials = "\"\\\b\t\n\f\r";
    constexpr std::string_view letters = "\"\\btnfr";
    for (const char byte : content) {
        if (const std::size_t special = specials.find(byte); special != std::string_view::npos) {
            text += {'\\', letters[special]};
        } else if (static_cast<unsigned char>(byte) < 0x20) {
            text += fmt::format("\\u{:04x}", static_cast<int>(byte));
        } else {
            text += byte;
        }
    }
}

} // namespace

Writer::Writer(Layout layout, Sink sink) : layout_(layout), sink_(std::move(sink)) {}

bool Writer::halts(std::uint64_t more) {
    if (!passed_limit_ && flushed_ + text_.size() + more > limit_) {
        passed_limit_ = true;
        if (counts_past_limit_) {
            flushed_ += text_.size();
            std::string().swap(text_);
        }
    }
    return passed_limit_ && !counts_past_limit_;
}

bool Writer::passed_limit() const { return passed_limit_ || length() > limit_; }

void Writer::reserve_within_limit(std::uint64_t more) {
    const std::uint64_t needed = text_.size() + more + limited_headroom_bytes;
    // Text about to pass the limit is let go or cut at the next event, and needs no larger buffer.
    if (sink_ || passed_limit_ || text_.size() + more > limit_ || text_.capacity() >= needed) return;
    // Doubling near the limit would copy the text into a buffer of twice its size, and a text refused for its
    // length would cost both. Past a quarter of the limit the next buffer is the last: the limit and the headroom.
    std::uint64_t wanted = std::max<std::uint64_t>(2 * text_.capacity(), needed);
    if (wanted > limit_ / 2) wanted = limit_ + limited_headroom_bytes;
    text_.reserve(static_cast<std::size_t>(wanted));
}

void Writer::open(char bracket) {
    if (halts()) return;
    begin_item();
    text_ += bracket;
    ++level_;
    container_has_items_ = false;
}

void Writer::close(char bracket) {
    if (halts()) return;
    --level_;
    if (container_has_items_) break_line();
    text_ += bracket;
    container_has_items_ = true;
}

void Writer::begin_item() {
    if (text_.size() >= sink_piece_bytes) flush();
    if (std::exchange(after_key_, false) || level_ == 0) return;
    if (std::exchange(container_has_items_, true)) text_ += ',';
    break_line();
}

void Writer::break_line() {
    if (layout_ == Layout::Compact) return;
    text_ += '\n';
    text_.append(level_ * indent_width, ' ');
}

void Writer::key(std::string_view name) {
    if (halts(name.size())) return;
    value(name);
    text_ += ':';
    if (layout_ == Layout::Pretty) text_ += ' ';
    after_key_ = true;
}

void Writer::null() { literal("null"); }

void Writer::value(bool flag) { literal(flag ? "true" : "false"); }

void Writer::signed_integer(std::int64_t number) { literal(fmt::format_int(number).c_str()); }

void Writer::unsigned_integer(std::uint64_t number) { literal(fmt::format_int(number).c_str()); }

void Writer::literal(std::string_view token) {
    if (halts()) return;
    begin_item();
    text_ += token;
}

void Writer::value(float number) {
    if (!std::isfinite(number)) return non_finite();
    if (halts()) return;
    begin_item();
    append_float_text(text_, number);
}

void Writer::value(double number) {
    if (!std::isfinite(number)) return non_finite();
    if (halts()) return;
    begin_item();
    append_float_text(text_, number);
}

void Writer::non_finite() {
    met_non_finite_ = true;
    null();
}

void Writer::value(std::string_view text) {
    if (halts(text.size())) return;
    begin_item();
    reserve_within_limit(text.size());
    text_ += '"';
    if (std::ranges::all_of(text, is_plain_ascii)) {
        text_ += text;
    } else {
        append_escaped(text_, utf8::repaired(text));
    }
    text_ += '"';
}

void Writer::bytes(std::span<const std::uint8_t> payload) {
    begin_array();
    while (layout_ == Layout::Compact && payload.size() > 1 && !halts()) {
        const std::size_t count = std::min(payload.size() - 1, sink_piece_bytes);
        append_bytes_with_commas(text_, payload.first(count));
        payload = payload.subspan(count);
        flush();
    }
    for (const std::uint8_t byte : payload) {
        if (halts()) break;
        value(byte);
    }
    end_array();
}

void Writer::flush() {
    if (passed_limit_ && counts_past_limit_) {
        flushed_ += text_.size();
        text_.clear();
        return;
    }
    if (!sink_) return reserve_within_limit(0);
    flushed_ += text_.size();
    sink_(text_);
    text_.clear();
}

std::string Writer::take() {
    flush();
    if (passed_limit_ && counts_past_limit_) return {};
    return std::move(text_);
}

std::expected<std::string, Error> Writer::finish() {
    if (met_non_finite_) return std::unexpected(Error{ErrorKind::InvalidValue, "numbers must be finite"});
    return take();
}

} // namespace corvane::json
