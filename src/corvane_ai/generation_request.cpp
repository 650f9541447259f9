#include "corvane_ai/generation_request.hpp"

#include "corvane_base/fnv.hpp"
#include "corvane_base/overloaded.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_image/decode.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace corvane::ai {
namespace {

using enum IssueCode;

class Issues {
public:
    void add(std::string path, std::string message, IssueCode code) {
        list.push_back({std::move(path), std::move(message), code});
    }
    std::vector<GenerationIssue> list;
};

bool is_request_id_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == ':';
}

// Line breaks and tabs are part of a prompt; other control characters are not text.
bool has_control_character(std::string_view text) {
    return std::ranges::any_of(utf8::characters(text), [](char32_t c) {
        return utf8::is_control(c) && c != U'\n' && c != U'\r' && c != U'\t';
    });
}

void check_request_id(const GenerationRequest& request, Issues& issues) {
    const std::string& id = request.request_id;
    if (id.empty() || id.size() > max_request_id_bytes)
        return issues.add("request_id", fmt::format("request id must be 1 to {} bytes", max_request_id_bytes),
                          InvalidRequestId);
    if (!std::ranges::all_of(id, is_request_id_character))
        issues.add("request_id", "request id may hold only letters, digits, '-', '_', '.' and ':'", InvalidRequestId);
}

void check_prompt(const GenerationRequest& request, Issues& issues) {
    const std::string& prompt = request.prompt;
    if (!utf8::is_valid(prompt)) return issues.add("prompt", "prompt must be UTF-8 text", InvalidPrompt);
    if (utf8::is_blank(prompt)) return issues.add("prompt", "prompt must not be empty", InvalidPrompt);
    if (prompt.size() > max_prompt_bytes)
        issues.add("prompt", fmt::format("prompt must not exceed {} bytes", max_prompt_bytes), InvalidPrompt);
    if (has_control_character(prompt)) issues.add("prompt", "prompt must not hold control characters", InvalidPrompt);
}

void check_output(const GenerationRequest& request, Issues& issues) {
    const std::string& name = request.output_name;
    if (!utf8::is_valid(name) || utf8::is_blank(name))
        issues.add("output.name", "output name must not be empty", InvalidOutput);
    else if (name.size() > max_output_name_bytes)
        issues.add("output.name", fmt::format("output name must not exceed {} bytes", max_output_name_bytes),
                   InvalidOutput);
    if (request.width < 1 || request.width > max_output_side)
        issues.add("output.width", fmt::format("width must be between 1 and {}", max_output_side), InvalidOutput);
    if (request.height < 1 || request.height > max_output_side)
        issues.add("output.height", fmt::format("height must be between 1 and {}", max_output_side), InvalidOutput);
    const double duration = request.duration_seconds, rate = request.frames_per_second;
    if (!(std::isfinite(duration) && duration >= min_duration_seconds && duration <= max_duration_seconds))
        issues.add(
            "output.duration_seconds",
            fmt::format("duration must be between {} and {} seconds", min_duration_seconds, max_duration_seconds),
            InvalidOutput);
    if (!(std::isfinite(rate) && rate >= min_frame_rate && rate <= max_frame_rate))
        issues.add("output.frames_per_second",
                   fmt::format("frame rate must be between {} and {}", min_frame_rate, max_frame_rate), InvalidOutput);
}

bool is_picture(ByteSpan bytes) {
    const auto format = image::detect_format(bytes);
    return format && *format != image::Format::RadianceHdr && image::read_size(bytes, *format).has_value();
}

void check_references(const GenerationRequest& request, Issues& issues) {
    if (request.references.size() > max_references)
        return issues.add("references", fmt::format("at most {} reference images may be given", max_references),
                          TooManyReferences);
    std::size_t total = 0;
    std::unordered_set<std::uint64_t> seen;
    for (std::size_t index = 0; index < request.references.size(); ++index) {
        const ReferenceImage& reference = request.references[index];
        const std::string path = fmt::format("references[{}]", index);
        const ByteSpan bytes = reference.bytes.span();
        total += bytes.size();
        if (bytes.size() > max_reference_bytes) {
            issues.add(path + ".bytes",
                       fmt::format("reference image of {} bytes exceeds {} bytes", bytes.size(), max_reference_bytes),
                       ReferenceTooLarge);
            continue;
        }
        if (fnv1a(bytes) != reference.id)
            issues.add(path + ".id", "reference id is not the hash of its bytes", ReferenceIdMismatch);
        else if (!seen.insert(reference.id).second)
            issues.add(path + ".id", "reference image is given twice", InvalidReference);
        if (!is_picture(bytes))
            issues.add(path + ".bytes", "reference is not a PNG, JPEG, GIF, BMP or WebP picture", InvalidReference);
        if (!utf8::is_valid(reference.name) || reference.name.size() > max_brand_text_bytes)
            issues.add(path + ".name", "reference name must be UTF-8 text of at most 256 bytes", InvalidReference);
    }
    if (total > max_total_reference_bytes)
        issues.add("references",
                   fmt::format("reference images of {} bytes in all exceed {} bytes", total, max_total_reference_bytes),
                   TotalReferencesTooLarge);
}

bool is_unit(float value) { return std::isfinite(value) && value >= 0 && value <= 1; }
bool is_length(float value) { return std::isfinite(value) && value >= 0; }

bool is_short_text(std::string_view text) {
    return utf8::is_valid(text) && !utf8::is_blank(text) && text.size() <= max_brand_text_bytes;
}

void check_brand_kit(const GenerationRequest& request, Issues& issues) {
    const BrandKit& kit = request.brand_kit;
    if (kit.colors.size() > max_brand_colors)
        issues.add("brand_kit.colors", fmt::format("a brand kit holds at most {} colors", max_brand_colors),
                   InvalidBrandKit);
    for (std::size_t index = 0; index < kit.colors.size(); ++index) {
        const BrandColor& color = kit.colors[index];
        const std::string path = fmt::format("brand_kit.colors[{}]", index);
        if (!is_short_text(color.name))
            issues.add(path + ".name", "brand color name must be 1 to 256 bytes of text", InvalidBrandKit);
        const document::Color& c = color.color;
        if (!(is_unit(c.r) && is_unit(c.g) && is_unit(c.b) && is_unit(c.a)))
            issues.add(path + ".color", "brand color components must be finite and between zero and one",
                       InvalidBrandKit);
    }
    if (kit.font_family && !is_short_text(*kit.font_family))
        issues.add("brand_kit.font_family", "brand font family must be 1 to 256 bytes of text", InvalidBrandKit);
    if (kit.logo_reference &&
        std::ranges::find(request.references, *kit.logo_reference, &ReferenceImage::id) == request.references.end())
        issues.add("brand_kit.logo_reference", "brand logo names no reference image", InvalidBrandKit);
    if (const auto& area = kit.safe_area) {
        if (!(is_length(area->left) && is_length(area->top) && is_length(area->right) && is_length(area->bottom)))
            issues.add("brand_kit.safe_area", "safe area margins must be finite and not negative", InvalidBrandKit);
    }
}

bool safe_area_fits(const SafeArea& area, const GenerationRequest& request) {
    return area.width == request.width && area.height == request.height &&
           area.left + area.right < static_cast<float>(request.width) &&
           area.top + area.bottom < static_cast<float>(request.height);
}

void check_constraint(const GenerationRequest& request, const BrandConstraint& constraint, const std::string& path,
                      Issues& issues) {
    const BrandKit& kit = request.brand_kit;
    std::visit(
        Overloaded{
            [&](const UseBrandColors&) {
                if (kit.colors.empty()) issues.add(path, "the brand kit has no colors", MissingBrandColor);
            },
            [&](const UseBrandFont&) {
                if (!kit.font_family) issues.add(path, "the brand kit has no font", MissingBrandFont);
            },
            [&](const ShowBrandLogo&) {
                if (!kit.logo_reference) issues.add(path, "the brand kit has no logo", MissingBrandLogo);
            },
            [&](const KeepInSafeArea&) {
                if (!kit.safe_area)
                    issues.add(path, "the brand kit has no safe area", MissingSafeArea);
                else if (!safe_area_fits(*kit.safe_area, request))
                    issues.add(path,
                               fmt::format("the safe area is for {} x {} with no room left inside, not for {} x "
                                           "{}",
                                           kit.safe_area->width, kit.safe_area->height, request.width, request.height),
                               SafeAreaSizeMismatch);
            },
            [&](const UseMotionPreset& wanted) {
                if (!editor_core::animation_preset_words.find(wanted.preset))
                    issues.add(path, fmt::format("no motion preset named '{}'", wanted.preset), MissingMotionPreset);
            },
        },
        constraint);
}

void check_constraints(const GenerationRequest& request, Issues& issues) {
    if (request.constraints.size() > max_constraints)
        return issues.add("constraints", fmt::format("at most {} constraints may be given", max_constraints),
                          TooManyConstraints);
    for (std::size_t index = 0; index < request.constraints.size(); ++index) {
        const BrandConstraint& constraint = request.constraints[index];
        const std::string path = fmt::format("constraints[{}]", index);
        const auto earlier = request.constraints.begin() + static_cast<std::ptrdiff_t>(index);
        // Two motion presets contradict each other as much as a repeat does.
        const bool repeated = std::any_of(request.constraints.begin(), earlier, [&](const BrandConstraint& other) {
            return other.index() == constraint.index();
        });
        if (repeated) {
            issues.add(path, "the constraint is given more than once", DuplicateConstraint);
            continue;
        }
        check_constraint(request, constraint, path, issues);
    }
}

} // namespace

std::vector<GenerationIssue> validate_generation_request(const GenerationRequest& request) {
    Issues issues;
    check_request_id(request, issues);
    check_prompt(request, issues);
    check_output(request, issues);
    check_references(request, issues);
    check_brand_kit(request, issues);
    check_constraints(request, issues);
    return std::move(issues.list);
}

std::optional<editor_core::AnimationPreset> constrained_motion_preset(const GenerationRequest& request) {
    for (const BrandConstraint& constraint : request.constraints)
        if (const auto* wanted = std::get_if<UseMotionPreset>(&constraint))
            return editor_core::animation_preset_words.find(wanted->preset);
    return std::nullopt;
}

} // namespace corvane::ai
