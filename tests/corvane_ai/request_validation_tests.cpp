#include "generation_fixture.hpp"

#include <gmock/gmock.h>

#include <functional>

namespace corvane::ai {
namespace {

using namespace test;
using ::testing::ElementsAre;
using ::testing::Field;
using enum IssueCode;

struct Case {
    std::string_view what;
    std::function<void(GenerationRequest&)> change;
    IssueCode code;
    std::string_view path;
};

GenerationRequest with_brand(std::function<void(GenerationRequest&)> change) {
    GenerationRequest request = valid_request();
    change(request);
    return request;
}

const std::vector<Case>& cases() {
    static const std::vector<Case> list{
        {"an empty request id", [](auto& r) { r.request_id.clear(); }, InvalidRequestId, "request_id"},
        {"a request id with a slash", [](auto& r) { r.request_id = "../local-1"; }, InvalidRequestId, "request_id"},
        {"a request id of 129 bytes", [](auto& r) { r.request_id = std::string(129, 'a'); }, InvalidRequestId,
         "request_id"},
        {"a blank prompt", [](auto& r) { r.prompt = " \t\n"; }, InvalidPrompt, "prompt"},
        {"a prompt of 4097 bytes", [](auto& r) { r.prompt = std::string(4097, 'a'); }, InvalidPrompt, "prompt"},
        {"a prompt that is no UTF-8", [](auto& r) { r.prompt = "caf\xc3"; }, InvalidPrompt, "prompt"},
        {"a prompt with a control character", [](auto& r) { r.prompt = "ring\x07 the bell"; }, InvalidPrompt, "prompt"},
        {"a blank name", [](auto& r) { r.output_name = "  "; }, InvalidOutput, "output.name"},
        {"a width of 0", [](auto& r) { r.width = 0; }, InvalidOutput, "output.width"},
        {"a height of 8193", [](auto& r) { r.height = 8193; }, InvalidOutput, "output.height"},
        {"a duration of 0.04 s", [](auto& r) { r.duration_seconds = 0.04; }, InvalidOutput, "output.duration_seconds"},
        {"a duration that is no number", [](auto& r) { r.duration_seconds = std::nan(""); }, InvalidOutput,
         "output.duration_seconds"},
        {"a frame rate of 241", [](auto& r) { r.frames_per_second = 241; }, InvalidOutput, "output.frames_per_second"},
        {"nine references", [](auto& r) { r.references.assign(9, reference_picture()); }, TooManyReferences,
         "references"},
        {"a reference of 16 MiB and a byte",
         [](auto& r) {
             r.references = {reference_picture()};
             r.references[0].bytes = SharedBytes(Bytes((std::size_t{16} << 20) + 1));
         },
         ReferenceTooLarge, "references[0].bytes"},
        {"references of 64 MiB in all",
         [](auto& r) {
             // Pictures whose files run on past their images: 13 MiB each, 52 MiB in all.
             for (int index = 0; index < 4; ++index) {
                 const SharedBytes png = templates::placeholder_png();
                 Bytes bytes(png.begin(), png.end());
                 bytes.resize(std::size_t{13} << 20, static_cast<std::uint8_t>(index));
                 const std::uint64_t id = fnv1a(bytes);
                 r.references.push_back({id, "padded", SharedBytes(std::move(bytes))});
             }
         },
         TotalReferencesTooLarge, "references"},
        {"a reference whose id is not its hash",
         [](auto& r) {
             r.references = {reference_picture()};
             r.references[0].id ^= 1;
         },
         ReferenceIdMismatch, "references[0].id"},
        {"a reference that is no picture",
         [](auto& r) {
             const Bytes text{'h', 'e', 'l', 'l', 'o'};
             r.references = {{fnv1a(text), "notes.txt", SharedBytes(text)}};
         },
         InvalidReference, "references[0].bytes"},
        {"a brand color out of range",
         [](auto& r) {
             r.brand_kit.colors = {{"Primary", {1.5f, 0, 0, 1}}};
         },
         InvalidBrandKit, "brand_kit.colors[0].color"},
        {"a logo that names no reference", [](auto& r) { r.brand_kit.logo_reference = 42; }, InvalidBrandKit,
         "brand_kit.logo_reference"},
        {"seventeen constraints", [](auto& r) { r.constraints.assign(17, UseBrandColors{}); }, TooManyConstraints,
         "constraints"},
        {"a constraint given twice",
         [](auto& r) {
             r.brand_kit.colors = {{"Primary", {1, 0, 0, 1}}};
             r.constraints = {UseBrandColors{}, UseBrandColors{}};
         },
         DuplicateConstraint, "constraints[1]"},
        {"brand colors without colors", [](auto& r) { r.constraints = {UseBrandColors{}}; }, MissingBrandColor,
         "constraints[0]"},
        {"the brand font without a font", [](auto& r) { r.constraints = {UseBrandFont{}}; }, MissingBrandFont,
         "constraints[0]"},
        {"the logo without a logo", [](auto& r) { r.constraints = {ShowBrandLogo{}}; }, MissingBrandLogo,
         "constraints[0]"},
        {"the safe area without one", [](auto& r) { r.constraints = {KeepInSafeArea{}}; }, MissingSafeArea,
         "constraints[0]"},
        {"a safe area for another size",
         [](auto& r) {
             r.brand_kit.safe_area = SafeArea{1080, 1920, 40, 40, 40, 40};
             r.constraints = {KeepInSafeArea{}};
         },
         SafeAreaSizeMismatch, "constraints[0]"},
        {"a safe area that leaves no room",
         [](auto& r) {
             r.brand_kit.safe_area = SafeArea{1920, 1080, 960, 40, 960, 40};
             r.constraints = {KeepInSafeArea{}};
         },
         SafeAreaSizeMismatch, "constraints[0]"},
        {"a motion preset that does not exist", [](auto& r) { r.constraints = {UseMotionPreset{"moonwalk"}}; },
         MissingMotionPreset, "constraints[0]"},
    };
    return list;
}

TEST(RequestValidation, ASoundRequestHasNoIssues) {
    EXPECT_THAT(validate_generation_request(valid_request()), ElementsAre());
    const GenerationRequest branded = with_brand([](GenerationRequest& r) {
        r.references = {reference_picture()};
        r.brand_kit = {.colors = {{"Primary", {0.1f, 0.4f, 0.9f, 1}}},
                       .font_family = "Roboto",
                       .logo_reference = r.references[0].id,
                       .safe_area = SafeArea{1920, 1080, 120, 80, 120, 80}};
        r.constraints = {UseBrandColors{}, UseBrandFont{}, ShowBrandLogo{}, KeepInSafeArea{},
                         UseMotionPreset{"slide_up"}};
    });
    EXPECT_THAT(validate_generation_request(branded), ElementsAre());
}

TEST(RequestValidation, EachFaultHasItsCodeAndPath) {
    for (const Case& fault : cases()) {
        GenerationRequest request = valid_request();
        fault.change(request);
        EXPECT_THAT(validate_generation_request(request),
                    ElementsAre(AllOf(Field(&GenerationIssue::code, fault.code),
                                      Field(&GenerationIssue::path, std::string(fault.path)))))
            << fault.what;
    }
}

TEST(RequestValidation, EveryCodeHasItsNameInOrder) {
    const std::array<std::string_view, 17> names{
        "InvalidRequestId",        "InvalidPrompt",       "InvalidOutput",    "TooManyReferences", "ReferenceTooLarge",
        "TotalReferencesTooLarge", "ReferenceIdMismatch", "InvalidReference", "InvalidBrandKit",   "TooManyConstraints",
        "DuplicateConstraint",     "MissingBrandColor",   "MissingBrandFont", "MissingBrandLogo",  "MissingSafeArea",
        "SafeAreaSizeMismatch",    "MissingMotionPreset"};
    for (std::size_t code = 0; code < names.size(); ++code)
        EXPECT_EQ(issue_code_names.text(static_cast<IssueCode>(code)), names[code]);
}

TEST(RequestValidation, IssuesAreCollectedNotStoppedAtTheFirst) {
    GenerationRequest request = valid_request();
    request.request_id.clear();
    request.width = 0;
    request.frames_per_second = 0;
    EXPECT_THAT(validate_generation_request(request),
                ElementsAre(Field(&GenerationIssue::code, InvalidRequestId),
                            Field(&GenerationIssue::path, "output.width"),
                            Field(&GenerationIssue::path, "output.frames_per_second")));
}

TEST(RequestValidation, AnInvalidRequestStopsTheGeneratorInItsFirstStage) {
    GenerationRequest request = valid_request();
    request.prompt = "";
    std::vector<GenerationProgress> reports;
    const auto result = generate_project(request, CancelFlag{}, [&](const auto& p) { reports.push_back(p); });
    ASSERT_FALSE(result);
    const auto* invalid = std::get_if<RequestInvalid>(&result.error());
    ASSERT_NE(invalid, nullptr);
    EXPECT_THAT(invalid->issues, ElementsAre(Field(&GenerationIssue::code, InvalidPrompt)));
    EXPECT_EQ(describe(result.error()), "Check prompt and output settings");
    EXPECT_THAT(reports, ElementsAre(GenerationProgress{GenerationStage::Validate, 0, 4}));
}

} // namespace
} // namespace corvane::ai
