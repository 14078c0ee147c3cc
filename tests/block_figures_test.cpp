// The symbol blocks as numbers: every figure follows the entity the BLOCKS section writes.
#include "dxf/block_figures.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "dxf/block_geometry.h"

namespace zondar {
namespace {

constexpr double kClose = 1e-9;

double Number(std::string_view text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

double Distance(PlanePoint a, PlanePoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Which side of the line from a to b the point p lies: positive on the left.
double Side(PlanePoint a, PlanePoint b, PlanePoint p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// The points of `stroke` from `from` on, up to the one at `to`: one segment of a polyline.
std::vector<PlanePoint> Segment(const BlockStroke& stroke, std::size_t& at, PlanePoint to) {
    std::vector<PlanePoint> points{stroke.points[at]};
    while (++at < stroke.points.size()) {
        points.push_back(stroke.points[at]);
        if (Distance(stroke.points[at], to) < kClose) break;
    }
    return points;
}

void ExpectOnCircle(const std::vector<PlanePoint>& points, PlanePoint centre, double radius) {
    for (const PlanePoint& p : points) EXPECT_NEAR(Distance(p, centre), radius, 1e-6);
}

// Every block, entity by entity: lines end where the file says, arcs and circles keep their
// radius from their start to their end angle, and polylines pass through their vertices with
// a bulge's arc on the side and of the depth its sign and size give.
TEST(BlockFiguresTest, EveryFigureFollowsItsEntities) {
    const std::span<const BlockFigure> figures = BlockFigures();
    ASSERT_EQ(figures.size(), static_cast<std::size_t>(kBlockCount));
    for (std::size_t b = 0; b < figures.size(); ++b) {
        const BlockRow& block = BlockRows()[b];
        const BlockFigure& figure = figures[b];
        SCOPED_TRACE(std::string(block.name));
        EXPECT_EQ(figure.name, block.name);
        ASSERT_EQ(figure.strokes.size(), static_cast<std::size_t>(block.entityCount));
        for (int e = 0; e < block.entityCount; ++e) {
            const BlockEntityRow& entity = BlockEntities()[block.firstEntity + e];
            const BlockStroke& stroke = figure.strokes[e];
            SCOPED_TRACE("entity " + std::to_string(e));
            ASSERT_GE(stroke.points.size(), 2u);
            const auto n = [&entity](int i) { return Number(entity.numbers[i]); };
            switch (entity.kind) {
                case BlockEntityKind::kLine:
                    EXPECT_LT(Distance(stroke.points.front(), {n(0), n(1)}), kClose);
                    EXPECT_LT(Distance(stroke.points.back(), {n(2), n(3)}), kClose);
                    EXPECT_EQ(stroke.points.size(), 2u);
                    break;
                case BlockEntityKind::kArc:
                case BlockEntityKind::kCircle: {
                    const PlanePoint centre{n(0), n(1)};
                    ExpectOnCircle(stroke.points, centre, n(2));
                    const bool arc = entity.kind == BlockEntityKind::kArc;
                    const double start = arc ? n(3) : 0;
                    const double end = arc ? n(4) : 360;
                    const auto at = [&](double degrees) {
                        const double a = degrees * std::numbers::pi / 180;
                        return PlanePoint{n(0) + n(2) * std::cos(a), n(1) + n(2) * std::sin(a)};
                    };
                    EXPECT_LT(Distance(stroke.points.front(), at(start)), 1e-6);
                    EXPECT_LT(Distance(stroke.points.back(), at(end)), 1e-6);
                    // Counter-clockwise: every step turns the same way about the centre.
                    for (std::size_t i = 1; i < stroke.points.size(); ++i) {
                        EXPECT_GT(Side(centre, stroke.points[i - 1], stroke.points[i]), 0);
                    }
                    break;
                }
                case BlockEntityKind::kPolyline: {
                    const auto vertices =
                        BlockVertices().subspan(entity.firstVertex, entity.vertexCount);
                    const bool closed = (entity.flags & 1) != 0;
                    EXPECT_EQ(stroke.width, Number(entity.startWidth));
                    std::size_t at = 0;
                    for (std::size_t v = 0; v < vertices.size(); ++v) {
                        const PlanePoint from{Number(vertices[v].x), Number(vertices[v].y)};
                        ASSERT_LT(Distance(stroke.points[at], from), kClose);
                        if (v + 1 == vertices.size() && !closed) break;
                        const BlockVertex& next = vertices[(v + 1) % vertices.size()];
                        const PlanePoint to{Number(next.x), Number(next.y)};
                        const std::vector<PlanePoint> segment = Segment(stroke, at, to);
                        ASSERT_LT(Distance(segment.back(), to), kClose);
                        const double bulge = Number(vertices[v].bulge);
                        if (bulge == 0) {
                            EXPECT_EQ(segment.size(), 2u);
                            continue;
                        }
                        // The arc's middle lies off the chord's middle by bulge × half the
                        // chord, right of the way for a positive (counter-clockwise) bulge.
                        const PlanePoint middle = segment[segment.size() / 2];
                        const double sagitta = std::abs(bulge) * Distance(from, to) / 2;
                        double deepest = 0;
                        for (const PlanePoint& p : segment) {
                            deepest =
                                std::max(deepest, std::abs(Side(from, to, p)) / Distance(from, to));
                        }
                        // Chords at most 5 degrees apart leave a point within 2.5 of the middle.
                        const double radius =
                            Distance(from, to) / 2 / std::sin(2 * std::atan(std::abs(bulge)));
                        EXPECT_LE(deepest, sagitta + kClose);
                        EXPECT_GE(deepest,
                                  sagitta - radius * (1 - std::cos(2.5 * std::numbers::pi / 180)));
                        // An arc of less than one chord's angle is its chord.
                        if (segment.size() > 2) {
                            EXPECT_EQ(Side(from, to, middle) < 0, bulge > 0);
                        }
                    }
                    if (closed) {
                        EXPECT_LT(Distance(stroke.points.back(), stroke.points.front()), kClose);
                    }
                    EXPECT_EQ(at + (closed ? 0 : 1), stroke.points.size() - (closed ? 1 : 0));
                    break;
                }
            }
        }
    }
}

}  // namespace
}  // namespace zondar
