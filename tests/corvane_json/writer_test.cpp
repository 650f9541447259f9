#include "corvane_json/writer.hpp"

#include "corvane_json/parser.hpp"

#include <gmock/gmock.h>

namespace corvane::json {
namespace {

template <class Scalar>
std::string written(Scalar scalar) {
    Writer writer;
    writer.value(scalar);
    return writer.take();
}

void write_sample(Writer& writer, std::span<const std::uint8_t> payload) {
    writer.begin_object();
    writer.key("empty");
    writer.begin_object();
    writer.end_object();
    writer.key("list");
    writer.begin_array();
    writer.bytes({});
    writer.bytes(payload);
    writer.null();
    writer.end_array();
    writer.member("on", true);
    writer.end_object();
}

TEST(JsonWriter, WritesScalarsInTheirFixedForms) {
    EXPECT_EQ(written(0.1f), "0.1");
    EXPECT_EQ(written(1e5f), "100000.0");
    EXPECT_EQ(written(1e13f), "1e+13");
    EXPECT_EQ(written(1e-7f), "1e-7");
    EXPECT_EQ(written(1e-6f), "0.000001");
    EXPECT_EQ(written(1e-6), "1e-6");
    EXPECT_EQ(written(parse("16654208175385433931")->root().as_u64().value()), "16654208175385433931");
    EXPECT_EQ(written(parse("-9223372036854775808")->root().as_i64().value()), "-9223372036854775808");
    EXPECT_EQ(written(-3), "-3");
    EXPECT_EQ(written("a\"\\/\b\t\n\f\r\x1f é"), R"("a\"\\/\b\t\n\f\r\u001f é")");
    EXPECT_EQ(written("a\xffz"), "\"a\ufffdz\"");
}

TEST(JsonWriter, LaysTheSameEventsOutCompactOrPretty) {
    const std::uint8_t payload[] = {0, 17, 255};
    Writer compact;
    write_sample(compact, payload);
    EXPECT_EQ(compact.finish(), R"({"empty":{},"list":[[],[0,17,255],null],"on":true})");

    Writer pretty(Layout::Pretty);
    write_sample(pretty, payload);
    EXPECT_EQ(pretty.finish(), R"({
  "empty": {},
  "list": [
    [],
    [
      0,
      17,
      255
    ],
    null
  ],
  "on": true
})");
}

TEST(JsonWriter, HandsALargePayloadToItsSinkInPieces) {
    std::vector<std::uint8_t> payload(300'000);
    for (std::size_t index = 0; index < payload.size(); ++index) payload[index] = static_cast<std::uint8_t>(index * 7);
    std::string text;
    int pieces = 0;
    Writer writer(Layout::Compact, [&](std::string_view piece) {
        text += piece;
        ++pieces;
    });
    write_sample(writer, payload);
    EXPECT_EQ(writer.finish(), "");

    EXPECT_GT(pieces, 1);
    const Tree tree = parse(text).value();
    EXPECT_TRUE(std::ranges::equal(tree.root()["list"].elements()[1].as_bytes().value(), payload));
}

TEST(JsonWriter, StopsJustPastItsLimit) {
    constexpr std::uint64_t limit = 100'000;
    // Each layout writes payloads its own way; a long text comes after them in one piece.
    const std::vector<std::uint8_t> payload(1'000'000, 200);
    for (const Layout layout : {Layout::Compact, Layout::Pretty}) {
        std::uint64_t received = 0;
        Writer writer(layout, [&](std::string_view piece) { received += piece.size(); });
        writer.limit_to(limit);
        writer.begin_array();
        writer.bytes(payload);
        writer.value(std::string(10'000'000, 'x'));
        writer.end_array();
        writer.take();
        EXPECT_TRUE(writer.passed_limit());
        EXPECT_GT(received, limit);
        EXPECT_LT(received, 2 * limit + 200'000);
    }
    Writer exact;
    exact.limit_to(7);
    exact.value("abcde");
    EXPECT_FALSE(exact.passed_limit());
    EXPECT_EQ(exact.take(), "\"abcde\"");
    Writer over;
    over.limit_to(6);
    over.value("abcde");
    EXPECT_TRUE(over.passed_limit());
}

// The whole length of a text refused for it is told, while no more than the limit is ever held or handed on.
TEST(JsonWriter, CountsPastItsLimitWithoutHoldingTheText) {
    constexpr std::uint64_t limit = 100'000;
    const std::vector<std::uint8_t> payload(1'000'000, 200);
    const auto write = [&](Writer& writer) {
        writer.begin_array();
        writer.bytes(payload);
        writer.value(std::string(300'000, 'x'));
        writer.value(NAN);
        writer.end_array();
    };
    for (const Layout layout : {Layout::Compact, Layout::Pretty}) {
        Writer whole(layout);
        write(whole);
        const std::uint64_t length = whole.take().size();

        std::uint64_t received = 0;
        Writer counted(layout, [&](std::string_view piece) { received += piece.size(); });
        counted.limit_to(limit, PastLimit::Count);
        write(counted);
        EXPECT_LT(received, limit + 300'000);
        // A number that is not finite past the limit is still found.
        EXPECT_FALSE(counted.finish());
        EXPECT_TRUE(counted.passed_limit());
        EXPECT_EQ(counted.length(), length);

        Writer held(layout);
        held.limit_to(limit, PastLimit::Count);
        write(held);
        EXPECT_EQ(held.length(), length);
        EXPECT_EQ(held.take(), "");
    }
    Writer exact;
    exact.limit_to(7, PastLimit::Count);
    exact.value("abcde");
    EXPECT_FALSE(exact.passed_limit());
    EXPECT_EQ(exact.take(), "\"abcde\"");
}

// Doubling the text held would, near the limit, take twice the limit for text that is then refused.
TEST(JsonWriter, HoldsTextWithinItsLimitWithoutDoublingPastIt) {
    constexpr std::uint64_t limit = 9 << 20;
    // Four characters a byte: half a megabyte of text each, so that the text ends past a power of two.
    const std::vector<std::uint8_t> payload(1 << 17, 200);
    constexpr std::uint64_t piece = 4 << 17;
    Writer writer;
    writer.limit_to(limit, PastLimit::Count);
    writer.begin_array();
    while (writer.length() + piece < limit) writer.bytes(payload);
    writer.end_array();
    const std::string text = writer.take();
    EXPECT_GT(text.size(), limit - 2 * piece);
    EXPECT_LE(text.capacity(), limit + (2 << 20));
}

TEST(JsonWriter, RefusesToFinishAfterANumberThatIsNotFinite) {
    EXPECT_EQ(written(NAN), "null");
    Writer writer;
    writer.value(HUGE_VAL);
    EXPECT_FALSE(writer.finish());
}

} // namespace
} // namespace corvane::json
