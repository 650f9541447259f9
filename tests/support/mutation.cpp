#include "support/mutation.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace corvane::test {
namespace {

constexpr std::array<std::uint32_t, 12> boundary_words{0,      1,       2,          0x7f,       0x80,       0xff,
                                                       0xffff, 0x10000, 0x7fffffff, 0x80000000, 0xfffffffe, 0xffffffff};

constexpr std::array<std::string_view, 24> boundary_numbers{"0",
                                                            "-0",
                                                            "1",
                                                            "-1",
                                                            "0.5",
                                                            "255",
                                                            "256",
                                                            "65535",
                                                            "65536",
                                                            "2147483647",
                                                            "-2147483648",
                                                            "4294967296",
                                                            "1e9",
                                                            "1e38",
                                                            "3.5e38",
                                                            "1e308",
                                                            "1e309",
                                                            "-1e309",
                                                            "1e-320",
                                                            "1e-45",
                                                            "18446744073709551616",
                                                            "-9223372036854775809",
                                                            "123456789012345678901234567890",
                                                            "16384"};

constexpr std::array<std::string_view, 18> boundary_strings{R"("")",
                                                            R"("x")",
                                                            R"("\u0000")",
                                                            R"("\ud800")",
                                                            R"("é日本🙂")",
                                                            R"("../../../../etc/passwd")",
                                                            R"("/dev/zero")",
                                                            R"("file:///etc/passwd")",
                                                            R"("https://example.invalid/a")",
                                                            R"("00000000-0000-0000-0000-000000000000")",
                                                            R"("ffffffff-ffff-4fff-bfff-ffffffffffff")",
                                                            R"("nan")",
                                                            R"("inf")",
                                                            R"("-1")",
                                                            R"("data:image/png;base64,AAAA")",
                                                            R"("%s%n%x")",
                                                            R"("\\")",
                                                            R"("none")"};

constexpr std::array<std::string_view, 9> boundary_values{"null", "true",  "false", "0",        "[]",
                                                          "{}",   R"("")", "[[]]",  R"({"":0})"};

constexpr std::array<std::string_view, 24> boundary_attributes{"",
                                                               "0",
                                                               "-1",
                                                               "1e39",
                                                               "-1e39",
                                                               "NaN",
                                                               "inf",
                                                               "1e-50",
                                                               "999999",
                                                               "url(#a)",
                                                               "url(#)",
                                                               "#",
                                                               "none",
                                                               "M0 0",
                                                               "M0 0 L",
                                                               "M 1e30 1e30 A 0 0 0 1 1 1 1",
                                                               "100%",
                                                               "-100%",
                                                               "rgb(999,-1,0)",
                                                               "matrix(0 0 0 0 0 0)",
                                                               "scale(1e30)",
                                                               "translate(nan)",
                                                               "href",
                                                               "&#0;"};

struct Token {
    std::size_t begin = 0, end = 0;
    char kind = 0; ///< '"', '0' for numbers, 'a' for literals, or the punctuation itself.
};

std::vector<Token> json_tokens(std::string_view text) {
    std::vector<Token> tokens;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            ++at;
        } else if (c == '"') {
            std::size_t end = at + 1;
            while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
            end = std::min(end + 1, text.size());
            tokens.push_back({at, end, '"'});
            at = end;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = at + 1;
            while (end < text.size() && std::strchr("0123456789.eE+-", text[end]) && text[end] != '\0') ++end;
            tokens.push_back({at, end, '0'});
            at = end;
        } else if (c >= 'a' && c <= 'z') {
            std::size_t end = at + 1;
            while (end < text.size() && text[end] >= 'a' && text[end] <= 'z') ++end;
            tokens.push_back({at, end, 'a'});
            at = end;
        } else {
            tokens.push_back({at, at + 1, c});
            ++at;
        }
    }
    return tokens;
}

/// The byte range of the value that starts at token `first`: one token, or a container to its closing bracket.
std::pair<std::size_t, std::size_t> value_span(const std::vector<Token>& tokens, std::size_t first) {
    const char open = tokens[first].kind;
    if (open != '[' && open != '{') return {tokens[first].begin, tokens[first].end};
    int depth = 0;
    for (std::size_t at = first; at < tokens.size(); ++at) {
        const char kind = tokens[at].kind;
        if (kind == '[' || kind == '{') ++depth;
        if ((kind == ']' || kind == '}') && --depth == 0) return {tokens[first].begin, tokens[at].end};
    }
    return {tokens[first].begin, tokens.back().end};
}

/// Tokens that begin a value: not object keys, closing brackets or separators.
std::vector<std::size_t> value_starts(const std::vector<Token>& tokens) {
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < tokens.size(); ++at) {
        const char kind = tokens[at].kind;
        if (kind != '"' && kind != '0' && kind != 'a' && kind != '[' && kind != '{') continue;
        if (kind == '"' && at + 1 < tokens.size() && tokens[at + 1].kind == ':') continue;
        starts.push_back(at);
    }
    return starts;
}

void replace(std::string& text, std::pair<std::size_t, std::size_t> span, std::string_view by) {
    text.replace(span.first, span.second - span.first, by);
}

} // namespace

Bytes Mutator::bytes(Bytes data) {
    const std::size_t edits = 1 + below(4);
    for (std::size_t edit = 0; edit < edits; ++edit) {
        const std::size_t size = data.size();
        const std::size_t at = below(size + 1);
        const std::size_t length = std::min(size - at, chance(4) ? below(size + 1) : 1 + below(16));
        switch (below(8)) {
        case 0:
            if (at < size) data[at] ^= static_cast<std::uint8_t>(1u << below(8));
            break;
        case 1:
            if (at < size) data[at] = static_cast<std::uint8_t>(boundary_words[below(6)]);
            break;
        case 2:
        case 3: {
            // A boundary integer over a word, in either byte order: sizes, counts and offsets.
            const std::uint32_t word = boundary_words[below(boundary_words.size())];
            const std::size_t width = chance(2) ? 4 : 2;
            const bool big = chance(2);
            for (std::size_t byte = 0; byte < width && at + byte < size; ++byte) {
                const std::size_t shift = 8 * (big ? width - 1 - byte : byte);
                data[at + byte] = static_cast<std::uint8_t>(word >> shift);
            }
            break;
        }
        case 4:
            data.erase(data.begin() + static_cast<std::ptrdiff_t>(at),
                       data.begin() + static_cast<std::ptrdiff_t>(at + length));
            break;
        case 5: {
            const Bytes copy(data.begin() + static_cast<std::ptrdiff_t>(at),
                             data.begin() + static_cast<std::ptrdiff_t>(at + length));
            data.insert(data.begin() + static_cast<std::ptrdiff_t>(below(data.size() + 1)), copy.begin(), copy.end());
            break;
        }
        case 6:
            if (chance(3)) data.resize(at);
            break;
        default:
            for (std::size_t byte = 0; byte < 1 + below(8); ++byte)
                data.insert(data.begin() + static_cast<std::ptrdiff_t>(std::min(at, data.size())),
                            static_cast<std::uint8_t>(below(256)));
        }
    }
    return data;
}

std::string Mutator::text(std::string data) {
    Bytes damaged = bytes(Bytes(data.begin(), data.end()));
    return {damaged.begin(), damaged.end()};
}

std::string Mutator::edited(std::string data, std::size_t plain_odds, std::string (Mutator::*once)(std::string)) {
    if (chance(plain_odds)) return text(std::move(data));
    const std::size_t edits = 1 + below(chance(4) ? 8 : 3);
    for (std::size_t edit = 0; edit < edits; ++edit) data = (this->*once)(std::move(data));
    return data;
}

std::string Mutator::json(std::string data) { return edited(std::move(data), 10, &Mutator::json_once); }

std::string Mutator::json_once(std::string data) {
    const std::vector<Token> tokens = json_tokens(data);
    const std::vector<std::size_t> starts = value_starts(tokens);
    if (starts.empty()) return text(std::move(data));
    const std::size_t first = starts[below(starts.size())];
    const Token& token = tokens[first];
    const auto span = value_span(tokens, first);
    switch (below(10)) {
    case 0:
    case 1: {
        // Numbers are what sizes, indices, times and colours are made of.
        std::vector<std::size_t> numbers;
        for (std::size_t at : starts)
            if (tokens[at].kind == '0') numbers.push_back(at);
        if (numbers.empty()) break;
        const Token& number = tokens[numbers[below(numbers.size())]];
        replace(data, {number.begin, number.end}, boundary_numbers[below(boundary_numbers.size())]);
        break;
    }
    case 2:
        if (token.kind == '"') {
            replace(data, span, boundary_strings[below(boundary_strings.size())]);
        } else {
            replace(data, span, boundary_values[below(boundary_values.size())]);
        }
        break;
    case 3: {
        // A key that the record has under another name, or twice.
        std::vector<std::size_t> keys;
        for (std::size_t at = 0; at + 1 < tokens.size(); ++at)
            if (tokens[at].kind == '"' && tokens[at + 1].kind == ':') keys.push_back(at);
        if (keys.size() < 2) break;
        const Token& key = tokens[keys[below(keys.size())]];
        const Token& other = tokens[keys[below(keys.size())]];
        replace(data, {key.begin, key.end}, std::string(data.substr(other.begin, other.end - other.begin)));
        break;
    }
    case 4: {
        // The value goes, with the comma before it, or its key when it is a member.
        std::size_t begin = span.first, end = span.second;
        std::size_t before = first;
        if (before >= 2 && tokens[before - 1].kind == ':') before -= 2;
        if (before >= 1 && tokens[before - 1].kind == ',')
            begin = tokens[before - 1].begin;
        else
            begin = tokens[before].begin;
        data.erase(begin, end - begin);
        break;
    }
    case 5: {
        // The value, or the member it is the value of, once more beside itself.
        std::size_t begin = span.first;
        if (first >= 2 && tokens[first - 1].kind == ':') begin = tokens[first - 2].begin;
        const std::string copy = data.substr(begin, span.second - begin);
        const std::size_t repeats = chance(8) ? 64 : 1;
        std::string added;
        for (std::size_t repeat = 0; repeat < repeats; ++repeat) added += "," + copy;
        data.insert(span.second, added);
        break;
    }
    case 6:
    case 7: {
        // Another value of the same file in its place: the wrong type, a shared id, a container inside itself.
        const std::size_t other = starts[below(starts.size())];
        const auto other_span = value_span(tokens, other);
        replace(data, span, std::string(data.substr(other_span.first, other_span.second - other_span.first)));
        break;
    }
    case 8: {
        const std::size_t depth = chance(3) ? 200 : 1 + below(4);
        const std::string value = data.substr(span.first, span.second - span.first);
        replace(data, span, std::string(depth, '[') + value + std::string(depth, ']'));
        break;
    }
    default:
        if (token.kind == '[' || token.kind == '{')
            replace(data, span, token.kind == '[' ? "[]" : "{}");
        else
            data = text(std::move(data));
    }
    return data;
}

std::string Mutator::xml(std::string data) { return edited(std::move(data), 8, &Mutator::xml_once); }

std::string Mutator::xml_once(std::string data) {
    // Attribute values are the text between a `="` and the next quote.
    std::vector<std::pair<std::size_t, std::size_t>> values;
    for (std::size_t at = data.find("=\""); at != std::string::npos; at = data.find("=\"", at + 2)) {
        const std::size_t end = data.find('"', at + 2);
        if (end == std::string::npos) break;
        values.emplace_back(at + 2, end);
    }
    // Elements that close themselves, which can be repeated or removed whole.
    std::vector<std::pair<std::size_t, std::size_t>> elements;
    for (std::size_t at = data.find('<'); at != std::string::npos; at = data.find('<', at + 1)) {
        const std::size_t end = data.find('>', at);
        if (end == std::string::npos) break;
        if (end > at && data[end - 1] == '/' && data[at + 1] != '?' && data[at + 1] != '!')
            elements.emplace_back(at, end + 1);
    }
    switch (below(6)) {
    case 0:
    case 1:
        if (!values.empty())
            replace(data, values[below(values.size())], boundary_attributes[below(boundary_attributes.size())]);
        break;
    case 2:
        if (values.size() >= 2) {
            const auto from = values[below(values.size())];
            replace(data, values[below(values.size())], std::string(data.substr(from.first, from.second - from.first)));
        }
        break;
    case 3:
        if (!elements.empty()) {
            const auto element = elements[below(elements.size())];
            const std::string copy = data.substr(element.first, element.second - element.first);
            std::string added;
            for (std::size_t repeat = 0; repeat < (chance(6) ? 200 : 1); ++repeat) added += copy;
            data.insert(elements[below(elements.size())].second, added);
        }
        break;
    case 4:
        if (!elements.empty()) replace(data, elements[below(elements.size())], "");
        break;
    default: data = text(std::move(data));
    }
    return data;
}

namespace {

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t c = 0xffffffffu;
    for (std::size_t at = 0; at < size; ++at) c = table[(c ^ data[at]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

std::uint32_t read_big(const Bytes& data, std::size_t at) {
    return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) | (std::uint32_t{data[at + 2]} << 8) |
           data[at + 3];
}

void write_big(Bytes& data, std::size_t at, std::uint32_t word) {
    for (int byte = 0; byte < 4; ++byte) data[at + byte] = static_cast<std::uint8_t>(word >> (24 - 8 * byte));
}

void write_little(Bytes& data, std::size_t at, std::uint32_t word) {
    for (int byte = 0; byte < 4; ++byte) data[at + byte] = static_cast<std::uint8_t>(word >> (8 * byte));
}

std::uint32_t read_little(const Bytes& data, std::size_t at) {
    return data[at] | (std::uint32_t{data[at + 1]} << 8) | (std::uint32_t{data[at + 2]} << 16) |
           (std::uint32_t{data[at + 3]} << 24);
}

} // namespace

Bytes Mutator::png(Bytes data) {
    data = bytes(std::move(data));
    // After the eight-byte signature: length, type, data and CRC, chunk after chunk.
    constexpr std::size_t signature = 8;
    for (std::size_t at = signature; at + 12 <= data.size();) {
        const std::uint32_t length = read_big(data, at);
        if (length > data.size() - at - 12) break;
        write_big(data, at + 8 + length, crc32(data.data() + at + 4, length + 4));
        at += 12 + length;
    }
    return data;
}

Bytes Mutator::glb(Bytes data) {
    constexpr std::size_t header = 12, chunk_header = 8;
    if (chance(4) || data.size() < header + chunk_header) return bytes(std::move(data));
    const std::uint32_t json_length = read_little(data, header);
    if (json_length > data.size() - header - chunk_header) return bytes(std::move(data));
    const auto json_begin = data.begin() + header + chunk_header;
    std::string damaged = json(std::string(json_begin, json_begin + json_length));
    while (damaged.size() % 4) damaged += ' ';
    Bytes rest(json_begin + json_length, data.end());
    data.resize(header + chunk_header);
    write_little(data, header, static_cast<std::uint32_t>(damaged.size()));
    data.insert(data.end(), damaged.begin(), damaged.end());
    data.insert(data.end(), rest.begin(), rest.end());
    write_little(data, 8, static_cast<std::uint32_t>(data.size()));
    return data;
}

} // namespace corvane::test
