#include "corvane_export/lottie/lottie_export.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace corvane::test {
namespace {

using namespace exporting;

/// A document whose header members, assets, fonts and layers are the given JSON texts.
std::string document(std::string_view header, std::string_view assets = "[]", std::string_view fonts = "[]",
                     std::string_view layers = "[]") {
    return fmt::format(R"({{{}, "assets": {}, "fonts": {{"list": {}}}, "layers": {}}})", header, assets, fonts, layers);
}

constexpr std::string_view header = R"("v": "5.12.2", "fr": 30, "ip": 0, "op": 60, "w": 512, "h": 256)";

std::string with_layers(std::string_view layers, std::string_view assets = "[]", std::string_view fonts = "[]") {
    return document(header, assets, fonts, layers);
}

std::string message_of(const std::string& text) {
    const auto checked = validate_lottie_document(text);
    if (checked) return "valid";
    return std::get<export_errors::LottieEncode>(checked.error()).text;
}

TEST(LottieValidator, ChecksTheHeaderInOrder) {
    const std::pair<std::string, std::string_view> cases[] = {
        {"[]", "validation failed: root must be an object"},
        {document(R"("v": "  ", "fr": 30)"), "validation failed: version 'v' is missing"},
        {document(fmt::format(R"("v": "{}")", std::string(65, 'x'))), "validation failed: version 'v' is too long"},
        {document(R"("v": "1", "ip": 0)"), "validation failed: frame rate 'fr' must be finite"},
        {document(R"("v": "1", "fr": 30, "op": 1)"), "validation failed: in point 'ip' must be finite"},
        {document(R"("v": "1", "fr": 0, "ip": 0, "op": 1)"),
         "validation failed: frame rate and timeline range are invalid"},
        {document(R"("v": "1", "fr": 1, "ip": 0, "op": 0)"),
         "validation failed: frame rate and timeline range are invalid"},
        {document(R"("v": "1", "fr": 1, "ip": 0, "op": 1, "w": 512.0, "h": 1)"),
         "validation failed: dimension 'w' must be a positive integer"},
        {document(R"("v": "1", "fr": 1, "ip": 0, "op": 1, "w": 1, "h": 0)"),
         "validation failed: dimension 'h' must be a positive integer"},
        {fmt::format(R"({{{}, "assets": {{}}}})", header), "validation failed: 'assets' must be an array"},
        {fmt::format(R"({{{}, "assets": [], "layers": []}})", header),
         "validation failed: 'fonts.list' must be an array"},
        {document(fmt::format(R"("v": "{}", "fr": 1, "ip": 0, "op": 1, "w": 1, "h": 1)", std::string(64, 'x'))),
         "valid"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(message_of(text), message) << text;
}

TEST(LottieValidator, ChecksRecordsAndWhatLayersReferTo) {
    constexpr std::string_view image = R"({"ind": 1, "ip": 0, "op": 60, "ty": 2, "refId": "image-0"})";
    constexpr std::string_view text =
        R"({"ind": 2, "ip": 0, "op": 60, "ty": 5, "t": {"d": {"k": [{"s": {"f": "A"}}]}}})";
    const std::pair<std::string, std::string_view> cases[] = {
        {with_layers(fmt::format("[{}, {}]", image, text), R"([{"id": "image-0", "e": 1, "p": "data:image/"}])",
                     R"([{"fName": "A", "fFamily": "Roboto", "fStyle": "Bold Italic", "fWeight": "700"}])"),
         "valid"},
        {with_layers("[]", R"([{"id": "a"}, {"id": "a"}])"), "validation failed: duplicate asset ID 'a'"},
        {with_layers("[]", R"([{"id": "a", "e": 1}])"), "validation failed: embedded asset field 'p' is missing"},
        {with_layers("[]", R"([{"id": "a", "e": 1, "p": "data:text/plain,x"}])"),
         "validation failed: embedded asset 'a' is not an image data URI"},
        {with_layers("[]", "[7]"), "validation failed: asset field 'id' is missing"},
        {with_layers("[]", "[]", R"([{"fName": "A"}, {"fName": "A"}])"), "validation failed: duplicate font name 'A'"},
        {with_layers(R"([{"ind": 3, "ip": 0, "op": 1, "ty": 4}, {"ind": 3}])"),
         "validation failed: duplicate layer index '3'"},
        {with_layers(R"([{"ind": 1.0}])"), "validation failed: layer index 'ind' is missing"},
        {with_layers(R"([{"ind": 1, "ip": 0, "op": 61, "ty": 4}])"),
         "validation failed: layer 1 timeline is outside the composition range"},
        {with_layers(R"([{"ind": 1, "ip": 0, "op": 60, "ty": 3}])"),
         "validation failed: layer 1 has an unsupported type"},
        {with_layers(fmt::format("[{}]", image)),
         "validation failed: image layer 1 references missing asset 'image-0'"},
        {with_layers(R"([{"ind": 2, "ip": 0, "op": 60, "ty": 5, "t": {"d": {"k": []}}}])"),
         "validation failed: text layer 2 has no font reference"},
        {with_layers(fmt::format("[{}]", text)), "validation failed: text layer 2 references missing font 'A'"},
    };
    for (const auto& [document, message] : cases) EXPECT_EQ(message_of(document), message) << document;
}

TEST(LottieValidator, RefusesBrokenTextAndTooManyRecords) {
    EXPECT_EQ(message_of(with_layers("[]") + "\n"), "valid");
    EXPECT_THAT(message_of(with_layers("[]") + " {}"), testing::StartsWith("invalid JSON: "));
    std::string layers = "[";
    for (int i = 0; i < 100'001; ++i) layers += "{},";
    layers.back() = ']';
    EXPECT_EQ(message_of(with_layers(layers)), "validation failed: record count exceeds validation limit");
}

} // namespace
} // namespace corvane::test
