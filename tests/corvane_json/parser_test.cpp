#include "corvane_json/parser.hpp"

#include "corvane_json/codec/codec.hpp"

#include <gmock/gmock.h>

#include <random>

namespace corvane::json {
namespace {

using testing::ElementsAre;

Tree parsed(std::string_view text) { return parse(text).value(); }

std::string outcome(std::string_view text) {
    const auto tree = parse(text);
    return tree ? "a tree" : describe(tree.error());
}

TEST(JsonParser, KeepsKeyOrderRepeatedKeysAndOffsets) {
    const Tree tree = parsed(R"( {"b": 1, "a": [true, null], "b": "last"})");
    const Value root = tree.root();
    ASSERT_EQ(root.members().size(), 3u);
    EXPECT_EQ(root.members()[0].value.as_u64(), 1u);
    EXPECT_EQ(root["b"].as_string(), "last");
    EXPECT_EQ(root["a"].offset(), 15u);
    EXPECT_EQ(root["a"].elements()[0].as_bool(), true);
    EXPECT_TRUE(root["absent"]["deeper"].is_null());

    const auto distinct = root.distinct_members();
    ASSERT_EQ(distinct.size(), 2u);
    EXPECT_EQ(distinct[0].key, "b");
    EXPECT_EQ(distinct[0].value.as_string(), "last");
}

TEST(JsonParser, KeepsIntegersExactAndApartFromFloats) {
    const Tree tree = parsed("[16654208175385433931, -9223372036854775808, 18446744073709551616, 1.0, -0, -1]");
    const Elements numbers = tree.root().elements();
    EXPECT_EQ(numbers[0].as_u64(), 16654208175385433931u);
    EXPECT_FALSE(numbers[0].as_i64());
    EXPECT_EQ(numbers[1].as_i64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(numbers[2].is_integer());
    EXPECT_EQ(numbers[2].as_double(), 0x1p64);
    EXPECT_FALSE(numbers[3].as_u64());
    EXPECT_TRUE(std::signbit(*numbers[4].as_float()));
    EXPECT_FALSE(numbers[5].as_u64());
}

TEST(JsonParser, RoundsFloatsOnceFromTheirText) {
    const Tree tree = parsed("[7.038531e-26, -1e39, 1e-60, 1e-45, 1e-400, 0.001e-99999999999999999999, 3.4028235e38]");
    const Elements numbers = tree.root().elements();
    EXPECT_EQ(numbers[0].as_float(), 7.038531e-26f);
    EXPECT_NE(static_cast<float>(*numbers[0].as_double()), 7.038531e-26f);
    EXPECT_EQ(numbers[1].as_float(), -INFINITY);
    EXPECT_EQ(numbers[2].as_float(), 0.0f);
    EXPECT_EQ(numbers[3].as_float(), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(numbers[4].as_double(), 0.0);
    EXPECT_EQ(numbers[5].as_double(), 0.0);
    EXPECT_EQ(numbers[6].as_float(), std::numeric_limits<float>::max());
}

TEST(JsonParser, PacksExactlyTheArraysOfBytes) {
    for (int number = 0; number <= 1100; ++number) {
        const Tree tree = parsed(fmt::format("[{0},\n {0} ,{0}]", number));
        EXPECT_EQ(tree.root().as_bytes().has_value(), number <= 255) << number;
        ASSERT_EQ(tree.root().elements().size(), 3u);
        for (const Value element : tree.root().elements()) EXPECT_EQ(element.as_i64(), number);
    }
    const Tree tree = parsed("[[1,2.5],[1,2e0],[1,-1],[1,[2]],[7,8]]");
    const Elements arrays = tree.root().elements();
    for (std::size_t index = 0; index < 4; ++index) EXPECT_FALSE(arrays[index].as_bytes()) << index;
    EXPECT_THAT(*arrays[4].as_bytes(), ElementsAre(7, 8));
    EXPECT_EQ(arrays[4].elements().rest()[0].as_float(), 8.0f);
}

TEST(JsonParser, ResolvesEscapes) {
    const Tree tree = parsed(R"({"k\u0065y": "é\n\"\\\/\u00e9\ud83d\ude00!"})");
    EXPECT_EQ(tree.root()["key"].as_string(), "é\n\"\\/é😀!");
}

TEST(JsonParser, SaysWhatIsWrongAndWhere) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"[1,2", "EOF while parsing a list at line 1 column 4"},
        {"{\"a\":1,\n", "EOF while parsing an object at line 2 column 0"},
        {"\"abc", "EOF while parsing a string at line 1 column 4"},
        {"{}\n x", "trailing characters at line 2 column 2"},
        {"[1,]", "trailing comma at line 1 column 4"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {"[,1]", "expected value at line 1 column 2"},
        {"{1:2}", "key must be a string at line 1 column 2"},
        {"{\"a\" 2}", "expected `:` at line 1 column 6"},
        {"[nul]", "misspelt keyword at line 1 column 5"},
        {"[01]", "invalid number at line 1 column 3"},
        {"[1.]", "invalid number at line 1 column 4"},
        {"1e400", "number out of range at line 1 column 5"},
        {"\"a\tb\"", "unescaped control character in a string at line 1 column 3"},
        {"\"\\x\"", "invalid escape at line 1 column 3"},
        {"\"\\u12g4\"", "invalid escape at line 1 column 6"},
        {"\"\\ud83d\"", "unpaired surrogate in hex escape at line 1 column 8"},
        {"\"\xc3\x28\"", "invalid UTF-8 in a string at line 1 column 4"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(outcome(text), message) << text;
}

TEST(JsonParser, LimitsNesting) {
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); };
    EXPECT_EQ(outcome(nested(127)), "a tree");
    EXPECT_EQ(outcome(nested(128)), "recursion limit exceeded at line 1 column 128");
    EXPECT_EQ(outcome(nested(1'000'000)), "recursion limit exceeded at line 1 column 128");
}

TEST(JsonParser, CanKeepWhatNestsTooDeepUnreadButChecked) {
    const auto kept = [](std::string_view text) {
        const auto tree = parse(text, DeepValues::KeptUnread);
        return tree ? "a tree" : describe(tree.error());
    };
    const std::string deep = std::string(200, '[') + R"({"a": [1, {"b": []}], "c": "]"})" + std::string(200, ']');
    const auto tree = parse(deep, DeepValues::KeptUnread);
    ASSERT_TRUE(tree) << describe(tree.error());
    Value value = tree->root();
    for (int level = 1; level < max_nesting; ++level) value = value.elements()[0];
    EXPECT_TRUE(value.is_array());
    const Value unread = value.elements()[0];
    EXPECT_TRUE(unread.is_beyond_nesting());
    EXPECT_FALSE(unread.is_array() || unread.is_null());
    EXPECT_EQ(unread.offset(), 127u);
    EXPECT_EQ(decode<std::vector<std::uint32_t>>(unread).error().kind, ErrorKind::RecursionLimit)
        << "if read after all";
    EXPECT_EQ(kept(std::string(1'000'000, '[') + std::string(1'000'000, ']')), "a tree") << "no call stack to spend";
    EXPECT_EQ(parse(deep).error().kind, ErrorKind::RecursionLimit);

    const std::string open(127, '[');
    const std::pair<std::string, std::string_view> refused[] = {
        {open + "[1,]", "trailing comma at line 1 column 131"},
        {open + "[1 2]", "expected `,` or `]` at line 1 column 131"},
        {open + "{1:2}", "key must be a string at line 1 column 129"},
        {open + "{\"a\" 2}", "expected `:` at line 1 column 133"},
        {open + "[nul]", "misspelt keyword at line 1 column 132"},
        {open + "[[1]", "EOF while parsing a list at line 1 column 131"},
        {open + "[]", "EOF while parsing a list at line 1 column 129"},
    };
    for (const auto& [text, message] : refused) EXPECT_EQ(kept(text), message) << text.substr(127);
}

/// Reads every value of a tree, so that the sanitizers see any bad pointer that parsing left in it.
std::size_t visit_all(const Value value) {
    std::size_t count = 1;
    (void)value.as_string();
    (void)value.as_double();
    (void)value.as_float();
    (void)value.as_bytes();
    for (const Value element : value.elements()) count += visit_all(element);
    for (const Member& member : value.members()) count += member.key.size() + visit_all(member.value);
    return count;
}

TEST(JsonParser, SurvivesTruncationAndMutation) {
    const std::string_view samples[] = {
        R"({"a":[0,17,255],"b":{"c":[-1.5e-3,true,null,[]],"é":"\ud83d\ude00\n"},"d":1e2})",
        R"([[[[[[1,2,3],[4.5e+300,-0.0]],{"k":"v\u00e9\"\\"}]]],[255,0,7 , 9],[1,2,256]])",
        "{\"x\":\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\",\"y\":[18446744073709551615,-9223372036854775808]}",
    };
    // Copies of the exact size let the address sanitizer see any read past the end.
    const auto parse_copy = [](std::string_view text) {
        const std::vector<char> copy(text.begin(), text.end());
        const auto tree = parse({copy.data(), copy.size()});
        if (tree) visit_all(tree->root());
        return tree;
    };
    constexpr std::string_view inserted = "[{\"\\,:]}0e-";
    std::mt19937 random(1);
    for (const std::string_view sample : samples) {
        ASSERT_TRUE(parse_copy(sample)) << sample;
        for (std::size_t length = 0; length < sample.size(); ++length) {
            EXPECT_FALSE(parse_copy(sample.substr(0, length))) << sample.substr(0, length);
        }
        for (int round = 0; round < 20'000; ++round) {
            std::string text(sample);
            for (int change = 0, changes = 1 + static_cast<int>(random() % 4); change < changes; ++change) {
                const std::size_t place = random() % text.size();
                switch (random() % 4) {
                case 0: text[place] = sample[random() % sample.size()]; break;
                case 1: text[place] = static_cast<char>(random()); break;
                case 2: text.erase(place, 1 + random() % 3); break;
                default: text.insert(place, 1, inserted[random() % inserted.size()]); break;
                }
                if (text.empty()) text = "[";
            }
            if (const auto tree = parse_copy(text); !tree) {
                EXPECT_GE(tree.error().position.line, 1u) << text;
            }
        }
    }
    const std::string deep = std::string(100'000, '[') + std::string(100'000, '{');
    EXPECT_EQ(parse_copy(deep).error().kind, ErrorKind::RecursionLimit);
    EXPECT_FALSE(parse_copy("\"\xff\xfe\""));
    EXPECT_FALSE(parse_copy("\"\xed\xa0\x80\""));
}

} // namespace
} // namespace corvane::json
