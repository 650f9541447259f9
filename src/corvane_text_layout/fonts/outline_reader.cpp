#include "corvane_text_layout/fonts/outline_reader.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H
#include FT_OUTLINE_H

#include <cmath>

namespace corvane::text_layout {
namespace {

/// Glyphs load at this size, in FreeType's 26.6 fixed point, so that rounding stays far below a font unit.
constexpr FT_UInt pixels_per_em = 2048;
constexpr double outline_units_per_em = pixels_per_em * 64.0;
constexpr double fixed_one = 1 << 16;

class PathBuilder {
public:
    explicit PathBuilder(double skew) : skew_(skew) {}

    BezierPath build(FT_Outline& outline) && {
        static constexpr FT_Outline_Funcs callbacks{move_to, line_to, quad_to, cubic_to, 0, 0};
        if (FT_Outline_Decompose(&outline, &callbacks, this) != 0) return {};
        close_contour();
        return std::move(path_);
    }

private:
    static PathBuilder& self(void* builder) { return *static_cast<PathBuilder*>(builder); }

    static int move_to(const FT_Vector* to, void* user) {
        auto& builder = self(user);
        builder.close_contour();
        builder.path_.move_to(builder.in_ems(to));
        return 0;
    }

    static int line_to(const FT_Vector* to, void* user) {
        auto& builder = self(user);
        builder.path_.line_to(builder.in_ems(to));
        return 0;
    }

    static int quad_to(const FT_Vector* control, const FT_Vector* to, void* user) {
        auto& builder = self(user);
        builder.path_.quad_to(builder.in_ems(control), builder.in_ems(to));
        return 0;
    }

    static int cubic_to(const FT_Vector* first, const FT_Vector* second, const FT_Vector* to, void* user) {
        auto& builder = self(user);
        builder.path_.curve_to(builder.in_ems(first), builder.in_ems(second), builder.in_ems(to));
        return 0;
    }

    void close_contour() {
        if (!path_.empty()) path_.close();
    }

    Point in_ems(const FT_Vector* point) const {
        const double x = static_cast<double>(point->x) / outline_units_per_em;
        const double y = static_cast<double>(point->y) / outline_units_per_em;
        return {x + skew_ * y, -y};
    }

    double skew_;
    BezierPath path_;
};

/// The same contours run the other way round. FreeType's own reversal would start a contour that ends in a curve
/// on a control point, which its decomposition refuses, and a CFF contour usually ends in one.
BezierPath reversed(const BezierPath& path) {
    BezierPath reversed;
    const auto elements = path.elements();
    for (std::size_t start = 0; start < elements.size();) {
        std::size_t end = start + 1;
        while (end < elements.size() && elements[end].verb != PathVerb::Move) ++end;
        const bool closed = elements[end - 1].verb == PathVerb::Close;
        const std::size_t last = closed ? end - 2 : end - 1;
        reversed.move_to(elements[last].to);
        for (std::size_t segment = last; segment > start; --segment) {
            const PathElement& element = elements[segment];
            const Point to = elements[segment - 1].to;
            if (element.verb == PathVerb::Curve) {
                reversed.curve_to(element.control2, element.control1, to);
            } else {
                reversed.line_to(to);
            }
        }
        if (closed) reversed.close();
        start = end;
    }
    return reversed;
}

/// Stems grow rightwards, into the advance that shaping adds for them. Bars grow half as much, as in a drawn bold,
/// and evenly up and down so that the letters stay on their baseline.
void embolden(FT_Outline& outline, float ems) {
    const FT_Pos strength = std::lround(ems * outline_units_per_em);
    FT_Outline_EmboldenXY(&outline, strength, strength / 2);
    FT_Outline_Translate(&outline, 0, -strength / 4);
}

} // namespace

OutlineReader::OutlineReader(OutlineSource source) : source_(std::move(source)) {}

OutlineReader::~OutlineReader() {
    if (library_) FT_Done_FreeType(library_);
}

std::shared_ptr<const BezierPath> OutlineReader::outline(std::uint32_t glyph_id) {
    const std::scoped_lock lock(mutex_);
    auto& outline = outlines_[glyph_id];
    if (!outline) outline = std::make_shared<const BezierPath>(read(glyph_id));
    return outline;
}

void OutlineReader::open() {
    if (FT_Init_FreeType(&library_) != 0) return;
    const auto bytes = source_.file.bytes();
    if (FT_New_Memory_Face(library_, bytes.data(), std::ssize(bytes), source_.face_index, &face_) != 0) return;

    std::vector<FT_Fixed> coordinates;
    for (const float value : source_.axis_values) coordinates.push_back(std::lround(value * fixed_one));
    if (!coordinates.empty()) {
        FT_Set_Var_Design_Coordinates(face_, static_cast<FT_UInt>(coordinates.size()), coordinates.data());
    }
    FT_Set_Pixel_Sizes(face_, pixels_per_em, pixels_per_em);
}

BezierPath OutlineReader::read(std::uint32_t glyph_id) {
    if (!library_) open();
    if (!face_ || FT_Load_Glyph(face_, glyph_id, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return {};
    if (face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return {};

    FT_Outline& outline = face_->glyph->outline;
    const bool runs_the_other_way = FT_Outline_Get_Orientation(&outline) == FT_ORIENTATION_POSTSCRIPT;
    if (source_.embolden > 0) embolden(outline, source_.embolden);
    BezierPath path = PathBuilder(source_.skew).build(outline);
    return runs_the_other_way ? reversed(path) : path;
}

} // namespace corvane::text_layout
