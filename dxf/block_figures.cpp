#include "dxf/block_figures.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "compat/std_compat.h"
#include "dxf/block_geometry.h"

namespace zondar {

namespace {

constexpr double kDegree = std::numbers::pi / 180;
// A chord spans at most this angle, so that arcs stay round at any zoom a preview allows.
constexpr double kChordAngle = 5 * kDegree;

double Number(std::string_view text) {
    if (text.empty()) return 0;
    double value = 0;
    compat::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Points of the arc about `centre` from angle `start` over `sweep` (radians, counter-clockwise
// when positive); the first point is left out, as the stroke holds it already.
void AppendArc(std::vector<PlanePoint>& points, PlanePoint centre, double radius, double start,
               double sweep) {
    const int chords = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / kChordAngle)));
    for (int i = 1; i <= chords; ++i) {
        const double angle = start + sweep * i / chords;
        points.push_back(
            {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
}

// The segment from `from` to `to` whose bulge is the tangent of a quarter of its arc's angle,
// positive for an arc turning counter-clockwise.
void AppendBulge(std::vector<PlanePoint>& points, PlanePoint from, PlanePoint to, double bulge) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double chord = std::hypot(dx, dy);
    if (bulge == 0 || chord == 0) {
        points.push_back(to);
        return;
    }
    const double sweep = 4 * std::atan(bulge);
    const double radius = chord / (2 * std::sin(sweep / 2));  // signed as the sweep
    const double offset = radius * std::cos(sweep / 2);
    const PlanePoint centre{(from.x + to.x) / 2 - dy / chord * offset,
                            (from.y + to.y) / 2 + dx / chord * offset};
    const double start = std::atan2(from.y - centre.y, from.x - centre.x);
    AppendArc(points, centre, std::abs(radius), start, sweep);
    points.back() = to;  // the end lands exactly on the next vertex
}

BlockStroke Polyline(const BlockEntityRow& entity) {
    BlockStroke stroke;
    stroke.width = Number(entity.startWidth);
    const std::span<const BlockVertex> vertices =
        BlockVertices().subspan(entity.firstVertex, entity.vertexCount);
    const bool closed = (entity.flags & 1) != 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const PlanePoint at{Number(vertices[i].x), Number(vertices[i].y)};
        if (i == 0) stroke.points.push_back(at);
        const bool last = i + 1 == vertices.size();
        if (last && !closed) break;
        const BlockVertex& next = last ? vertices[0] : vertices[i + 1];
        AppendBulge(stroke.points, at, {Number(next.x), Number(next.y)}, Number(vertices[i].bulge));
    }
    return stroke;
}

BlockStroke Stroke(const BlockEntityRow& entity) {
    const auto n = [&entity](int i) { return Number(entity.numbers[i]); };
    BlockStroke stroke;
    switch (entity.kind) {
        case BlockEntityKind::kLine:
            stroke.points = {{n(0), n(1)}, {n(2), n(3)}};
            break;
        case BlockEntityKind::kArc: {
            const double start = n(3) * kDegree;
            double sweep = n(4) * kDegree - start;
            if (sweep <= 0) sweep += 2 * std::numbers::pi;
            stroke.points = {{n(0) + n(2) * std::cos(start), n(1) + n(2) * std::sin(start)}};
            AppendArc(stroke.points, {n(0), n(1)}, n(2), start, sweep);
            break;
        }
        case BlockEntityKind::kCircle:
            stroke.points = {{n(0) + n(2), n(1)}};
            AppendArc(stroke.points, {n(0), n(1)}, n(2), 0, 2 * std::numbers::pi);
            break;
        case BlockEntityKind::kPolyline:
            stroke = Polyline(entity);
            break;
    }
    return stroke;
}

std::vector<BlockFigure> MakeFigures() {
    std::vector<BlockFigure> figures;
    for (const BlockRow& block : BlockRows()) {
        BlockFigure figure{block.name, {}};
        for (const BlockEntityRow& entity :
             BlockEntities().subspan(block.firstEntity, block.entityCount)) {
            figure.strokes.push_back(Stroke(entity));
        }
        figures.push_back(std::move(figure));
    }
    return figures;
}

}  // namespace

std::span<const BlockFigure> BlockFigures() {
    static const std::vector<BlockFigure> figures = MakeFigures();
    return figures;
}

}  // namespace zondar
