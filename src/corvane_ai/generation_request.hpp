#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/word_table.hpp"
#include "corvane_document/types/values.hpp"
#include "corvane_editor_core/animation/animation_preset.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// What a project generation is asked for, and the checks a request passes before anything is made of it.
namespace corvane::ai {

inline constexpr std::size_t max_request_id_bytes = 128;
inline constexpr std::size_t max_prompt_bytes = 4096;
inline constexpr std::size_t max_output_name_bytes = 1024;
inline constexpr std::uint32_t max_output_side = 8192;
inline constexpr double min_duration_seconds = 0.05, max_duration_seconds = 300;
inline constexpr double min_frame_rate = 1, max_frame_rate = 240;
inline constexpr std::size_t max_references = 8;
inline constexpr std::size_t max_reference_bytes = std::size_t{16} << 20;
inline constexpr std::size_t max_total_reference_bytes = std::size_t{48} << 20;
inline constexpr std::size_t max_constraints = 16;
inline constexpr std::size_t max_brand_colors = 8;
inline constexpr std::size_t max_brand_text_bytes = 256;

/// A picture given to guide the design. `id` is the 64-bit FNV-1a hash of `bytes`, so that a caller and the
/// generator agree on which picture a constraint means.
struct ReferenceImage {
    std::uint64_t id = 0;
    std::string name;
    SharedBytes bytes;
};

struct BrandColor {
    std::string name;
    document::Color color;
};

/// The margins inside which every layer must stay, for an output of `width` x `height`.
struct SafeArea {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float left = 0, top = 0, right = 0, bottom = 0;
};

/// A brand's colours, type, logo (one of the reference images) and safe area; each optional.
struct BrandKit {
    std::vector<BrandColor> colors;
    std::optional<std::string> font_family;
    std::optional<std::uint64_t> logo_reference;
    std::optional<SafeArea> safe_area;
};

struct UseBrandColors {
    bool operator==(const UseBrandColors&) const = default;
};
struct UseBrandFont {
    bool operator==(const UseBrandFont&) const = default;
};
struct ShowBrandLogo {
    bool operator==(const ShowBrandLogo&) const = default;
};
struct KeepInSafeArea {
    bool operator==(const KeepInSafeArea&) const = default;
};
/// Supporting layers enter with this built-in animation, named by its word ("slide_up").
struct UseMotionPreset {
    std::string preset;
    bool operator==(const UseMotionPreset&) const = default;
};
using BrandConstraint = std::variant<UseBrandColors, UseBrandFont, ShowBrandLogo, KeepInSafeArea, UseMotionPreset>;

struct GenerationRequest {
    /// Letters, digits, '-', '_', '.' and ':'. The generated project's id is made from it.
    std::string request_id;
    std::string prompt;
    std::string output_name;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    double duration_seconds = 0;
    double frames_per_second = 0;
    std::uint64_t seed = 0;
    std::vector<ReferenceImage> references;
    BrandKit brand_kit;
    std::vector<BrandConstraint> constraints;
};

enum class IssueCode : std::uint8_t {
    InvalidRequestId,
    InvalidPrompt,
    InvalidOutput,
    TooManyReferences,
    ReferenceTooLarge,
    TotalReferencesTooLarge,
    ReferenceIdMismatch,
    InvalidReference,
    InvalidBrandKit,
    TooManyConstraints,
    DuplicateConstraint,
    MissingBrandColor,
    MissingBrandFont,
    MissingBrandLogo,
    MissingSafeArea,
    SafeAreaSizeMismatch,
    MissingMotionPreset,
};
inline constexpr auto issue_code_names = word_table<IssueCode>({
    {IssueCode::InvalidRequestId, "InvalidRequestId"},
    {IssueCode::InvalidPrompt, "InvalidPrompt"},
    {IssueCode::InvalidOutput, "InvalidOutput"},
    {IssueCode::TooManyReferences, "TooManyReferences"},
    {IssueCode::ReferenceTooLarge, "ReferenceTooLarge"},
    {IssueCode::TotalReferencesTooLarge, "TotalReferencesTooLarge"},
    {IssueCode::ReferenceIdMismatch, "ReferenceIdMismatch"},
    {IssueCode::InvalidReference, "InvalidReference"},
    {IssueCode::InvalidBrandKit, "InvalidBrandKit"},
    {IssueCode::TooManyConstraints, "TooManyConstraints"},
    {IssueCode::DuplicateConstraint, "DuplicateConstraint"},
    {IssueCode::MissingBrandColor, "MissingBrandColor"},
    {IssueCode::MissingBrandFont, "MissingBrandFont"},
    {IssueCode::MissingBrandLogo, "MissingBrandLogo"},
    {IssueCode::MissingSafeArea, "MissingSafeArea"},
    {IssueCode::SafeAreaSizeMismatch, "SafeAreaSizeMismatch"},
    {IssueCode::MissingMotionPreset, "MissingMotionPreset"},
});

/// One thing wrong with a request: where (a path of fields, "references[1].bytes"), what, and its code.
struct GenerationIssue {
    std::string path;
    std::string message;
    IssueCode code = IssueCode::InvalidRequestId;
    bool operator==(const GenerationIssue&) const = default;
};

/// Every issue of the request, in field order; empty when it can be generated.
std::vector<GenerationIssue> validate_generation_request(const GenerationRequest& request);

/// The built-in animation a `UseMotionPreset` constraint names, if there is one by that word.
std::optional<editor_core::AnimationPreset> constrained_motion_preset(const GenerationRequest& request);

} // namespace corvane::ai
