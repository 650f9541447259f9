#include "corvane_three_d/contours.hpp"

#include <GL/glu.h>

#include <deque>
#include <memory>

namespace corvane::three_d {
namespace {

/// Even-odd crossing test of a horizontal ray.
bool contains(std::span<const glm::vec2> contour, glm::vec2 point) {
    bool inside = false;
    for (std::size_t i = 0, j = contour.size() - 1; i < contour.size(); j = i++) {
        const glm::vec2 a = contour[i], b = contour[j];
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

/// What the tessellator's callbacks fill while one polygon is tessellated.
struct Tessellation {
    std::deque<std::array<double, 3>> coordinates; // stable addresses, as the tessellator keeps pointers
    std::vector<glm::vec2> corners;
    bool failed = false;

    void* add(glm::dvec2 point) {
        coordinates.push_back({point.x, point.y, 0});
        return &coordinates.back();
    }
};

void GLAPIENTRY on_vertex(void* vertex, void* data) {
    const auto* point = static_cast<const std::array<double, 3>*>(vertex);
    static_cast<Tessellation*>(data)->corners.push_back(
        {static_cast<float>((*point)[0]), static_cast<float>((*point)[1])});
}

void GLAPIENTRY on_combine(GLdouble coordinates[3], void* /*vertices*/[4], GLfloat /*weights*/[4], void** out,
                           void* data) {
    *out = static_cast<Tessellation*>(data)->add({coordinates[0], coordinates[1]});
}

void GLAPIENTRY on_error(GLenum /*error*/, void* data) { static_cast<Tessellation*>(data)->failed = true; }

// Present so that the tessellator hands out separate triangles only, never fans or strips.
void GLAPIENTRY on_edge_flag(GLboolean /*flag*/, void* /*data*/) {}

void GLAPIENTRY on_begin(GLenum /*type*/, void* /*data*/) {}

struct TessellatorDeleter {
    void operator()(GLUtesselator* tessellator) const { gluDeleteTess(tessellator); }
};

/// The triangles of one outer contour and its holes, as the even-odd rule fills them.
std::optional<std::vector<Triangle2d>> tessellate(std::span<const Contour* const> contours) {
    const std::unique_ptr<GLUtesselator, TessellatorDeleter> tessellator(gluNewTess());
    if (!tessellator) return std::nullopt;
    GLUtesselator* tess = tessellator.get();
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&on_begin));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&on_vertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&on_combine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&on_error));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&on_edge_flag));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessNormal(tess, 0, 0, 1);

    Tessellation result;
    gluTessBeginPolygon(tess, &result);
    for (const Contour* contour : contours) {
        gluTessBeginContour(tess);
        for (const glm::vec2& point : *contour) {
            void* vertex = result.add({point.x, point.y});
            gluTessVertex(tess, static_cast<GLdouble*>(vertex), vertex);
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    if (result.failed || result.corners.size() % 3 != 0) return std::nullopt;
    std::vector<Triangle2d> triangles;
    triangles.reserve(result.corners.size() / 3);
    for (std::size_t i = 0; i < result.corners.size(); i += 3)
        triangles.push_back({result.corners[i], result.corners[i + 1], result.corners[i + 2]});
    return triangles;
}

} // namespace

std::optional<std::vector<Triangle2d>> triangulate_extrusion_caps(std::span<const CapContour> contours) {
    std::vector<std::size_t> outers;
    for (std::size_t i = 0; i < contours.size(); ++i) {
        if (!contours[i].hole) outers.push_back(i);
    }
    // Each hole goes to the innermost outer around its first point.
    std::vector<std::vector<const Contour*>> groups(outers.size());
    for (std::size_t k = 0; k < outers.size(); ++k) groups[k].push_back(&contours[outers[k]].points);
    for (const CapContour& hole : contours) {
        if (!hole.hole || hole.points.empty()) continue;
        std::optional<std::size_t> owner;
        for (std::size_t k = 0; k < outers.size(); ++k) {
            const Contour& outer = contours[outers[k]].points;
            if (outer.empty() || !contains(outer, hole.points.front())) continue;
            if (!owner || contains(contours[outers[*owner]].points, outer.front())) owner = k;
        }
        if (owner) groups[*owner].push_back(&hole.points);
    }
    std::vector<Triangle2d> triangles;
    for (const auto& group : groups) {
        if (group.front()->empty()) continue;
        const auto part = tessellate(group);
        if (!part) return std::nullopt;
        triangles.insert(triangles.end(), part->begin(), part->end());
    }
    if (triangles.empty()) return std::nullopt;
    return triangles;
}

} // namespace corvane::three_d
