#include "corvane_json/parser.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

// A parse may leave the large arrays of a text unbuilt, to be read an element at a time. Whatever is read from such a
// tree, and whatever is wrong with its text, must be as the fully built tree says.

namespace corvane::json {
namespace {

constexpr std::string_view element = R"({"x":1.5,"y":[1,-2e3],"s":"k\u00e9","t":true,"n":null})";

/// Elements whose tree takes more than the size at which an array is left as text.
std::string elements(std::size_t count) {
    std::string text;
    for (std::size_t index = 0; index < count; ++index) text += fmt::format("{}{}", index ? "," : "", element);
    return text;
}

constexpr std::size_t many = deferred_array_bytes / element.size() / 2;
constexpr std::size_t fewer = many / 2;

/// A large array whose last elements are `tail`, with a large array inside one of its elements and members after it.
std::string document(std::string_view tail) {
    return fmt::format(R"({{"a":[{},{{"inner":[{}]}},{}],"b":"after"}})", elements(many), elements(fewer), tail);
}

/// Every value of the tree as text. Arrays are read through a stream, or by index when `by_index`.
std::string spelled(Value value, bool by_index) {
    if (value.is_beyond_nesting()) return "unread";
    if (value.is_object()) {
        std::string text = "{";
        for (const Member& member : value.members())
            text += fmt::format("{}:{}@{},", member.key, spelled(member.value, by_index), member.value.offset());
        return text + "}";
    }
    if (value.is_array()) {
        std::string text = "[";
        if (by_index) {
            for (const Value item : value.elements()) text += spelled(item, by_index) + ",";
        } else {
            ElementStream stream(value);
            while (const auto item = stream.next()) text += spelled(*item, by_index) + ",";
        }
        return text + "]";
    }
    if (const auto text = value.as_string()) return fmt::format("'{}'", *text);
    if (value.is_bool()) return *value.as_bool() ? "true" : "false";
    if (value.is_null()) return "null";
    return fmt::format("{}/{}", *value.as_double(), *value.as_float());
}

/// What a parse in either way gives: the tree spelled out, or its error.
std::string outcome(std::string_view text, DeepValues deep, LargeArrays large, bool by_index = false) {
    const auto tree = parse(text, deep, large);
    return tree ? spelled(tree->root(), by_index) : describe(tree.error());
}

std::string nested(std::size_t depth) { return std::string(depth, '[') + "7" + std::string(depth, ']'); }

TEST(LargeArrays, ReadAsTheBuiltTreeReadsThem) {
    // The root and "a" hold each element: 125 arrays inside one reach the limit exactly, and one more is kept unread
    // where that is asked for.
    const std::pair<std::string, DeepValues> cases[] = {
        {"1", DeepValues::Refused},
        {nested(125), DeepValues::Refused},
        {nested(126), DeepValues::KeptUnread},
    };
    for (const auto& [tail, deep] : cases) {
        const std::string text = document(tail);
        const std::string built = outcome(text, deep, LargeArrays::Built);
        ASSERT_EQ(built.front(), '{') << built;
        EXPECT_EQ(outcome(text, deep, LargeArrays::Deferred), built);
        EXPECT_EQ(outcome(text, deep, LargeArrays::Deferred, true), built) << "by index";
    }
}

TEST(LargeArrays, AreCheckedWhollyAsTheyAreParsed) {
    const std::pair<std::string, std::string_view> damaged[] = {
        {document("1x"), "expected `,` or `]`"},
        {document("01"), "invalid number"},
        {document("1."), "invalid number"},
        {document("-"), "invalid number"},
        {document("1e400"), "number out of range"},
        {document(std::string(400, '9')), "number out of range"},
        {document(std::string(400, '9') + "e-100"), "a tree"},
        {document("\"a\tb\""), "unescaped control character in a string"},
        {document("\"\xc3\x28\""), "invalid UTF-8 in a string"},
        {document("\"\\x\""), "invalid escape"},
        {document(R"({"k" 1})"), "expected `:`"},
        {document("{1:2}"), "key must be a string"},
        {document("[1 2]"), "expected `,` or `]`"},
        {document("nul"), "misspelt keyword"},
        {document("1,"), "trailing comma"},
        {document(fmt::format(R"({{"k":[{},1 2]}})", elements(fewer))), "expected `,` or `]`"},
        {document(nested(126)), "recursion limit exceeded"},
        {document(nested(126)).substr(0, document(nested(126)).size() - 150), "EOF while parsing a list"},
        {document("1").substr(0, 2 * document("1").size() / 3), "EOF while parsing"},
        {document("1") + "]", "trailing characters"},
    };
    for (const auto& [text, words] : damaged) {
        const std::string built = outcome(text, DeepValues::Refused, LargeArrays::Built);
        EXPECT_EQ(outcome(text, DeepValues::Refused, LargeArrays::Deferred), built) << words;
        if (words != "a tree") {
            EXPECT_NE(built.find(words), std::string::npos) << built;
        }
    }
    // Past the limit, what is kept unread is still checked.
    const std::string unread = document(std::string(126, '[') + "1 2" + std::string(126, ']'));
    const std::string built = outcome(unread, DeepValues::KeptUnread, LargeArrays::Built);
    EXPECT_NE(built.find("expected `,` or `]`"), std::string::npos) << built;
    EXPECT_EQ(outcome(unread, DeepValues::KeptUnread, LargeArrays::Deferred), built);
}

} // namespace
} // namespace corvane::json
