#include "core/clipped_drawing.h"

#include <algorithm>

namespace zondar {

void ClippedDrawing::Begin(const DrawingExtents&, LayerNaming naming) {
    inside_.Begin(box_.Extents(), naming);
}

void ClippedDrawing::Polyline(std::string_view layer, std::span<const PlanePoint> vertices) {
    if (!SendParts(layer, vertices)) inside_.Polyline(layer, vertices);
}

void ClippedDrawing::Polyline(std::string_view layer, std::span<const HundredthsPoint> vertices) {
    // The same metres as any receiver that does not take hundredths gets, which are written as
    // the same hundredths.
    points_.clear();
    for (const HundredthsPoint& vertex : vertices) {
        points_.push_back(
            {static_cast<double>(vertex.x) / 100, static_cast<double>(vertex.y) / 100});
    }
    if (!SendParts(layer, points_)) inside_.Polyline(layer, vertices);
}

namespace {

// The stretch of the segment from a to b that lies in the box, as the fractions of its length
// where it enters and leaves (Liang and Barsky's clipping); none when it misses the box.
struct Stretch {
    long double enter = 0;
    long double leave = 1;
};

std::optional<Stretch> StretchInside(PlanePoint a, PlanePoint b, const SiteBox& box) {
    const long double dx = static_cast<long double>(b.x) - a.x;
    const long double dy = static_cast<long double>(b.y) - a.y;
    // For each edge: the change across the segment towards the outside, and the room inside.
    const long double toward[4] = {-dx, dx, -dy, dy};
    const long double room[4] = {
        static_cast<long double>(a.x) - box.West, static_cast<long double>(box.East) - a.x,
        static_cast<long double>(a.y) - box.South, static_cast<long double>(box.North) - a.y};
    Stretch stretch;
    for (int edge = 0; edge < 4; ++edge) {
        if (toward[edge] == 0) {
            if (room[edge] < 0) return std::nullopt;  // parallel to the edge, outside it
        } else if (toward[edge] < 0) {
            stretch.enter = std::max(stretch.enter, room[edge] / toward[edge]);
        } else {
            stretch.leave = std::min(stretch.leave, room[edge] / toward[edge]);
        }
    }
    if (stretch.enter > stretch.leave) return std::nullopt;
    return stretch;
}

// The point at that fraction of the segment, exact but for the last rounding, and held to the
// box, whose edge it lies on.
PlanePoint PointAt(PlanePoint a, PlanePoint b, long double t, const SiteBox& box) {
    const long double x = a.x + t * (static_cast<long double>(b.x) - a.x);
    const long double y = a.y + t * (static_cast<long double>(b.y) - a.y);
    return {std::clamp(static_cast<double>(x), box.West, box.East),
            std::clamp(static_cast<double>(y), box.South, box.North)};
}

}  // namespace

bool ClippedDrawing::SendParts(std::string_view layer, std::span<const PlanePoint> vertices) {
    if (std::all_of(vertices.begin(), vertices.end(),
                    [this](PlanePoint p) { return box_.Holds(p); })) {
        return false;
    }
    part_.clear();
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        const PlanePoint a = vertices[i - 1];
        const PlanePoint b = vertices[i];
        const std::optional<Stretch> stretch = StretchInside(a, b, box_);
        // A segment that misses the box, or only touches it at one point, ends the part.
        if (!stretch || stretch->enter == stretch->leave) {
            SendPart(layer);
            continue;
        }
        // A part goes on only from the vertex where the segment before it ended.
        if (part_.empty() || stretch->enter > 0) {
            SendPart(layer);
            part_.push_back(stretch->enter > 0 ? PointAt(a, b, stretch->enter, box_) : a);
        }
        if (stretch->leave < 1) {
            part_.push_back(PointAt(a, b, stretch->leave, box_));
            SendPart(layer);
        } else {
            part_.push_back(b);
        }
    }
    SendPart(layer);
    return true;
}

// A part that is one point (a line along the edge for no length) draws nothing.
void ClippedDrawing::SendPart(std::string_view layer) {
    const bool drawn = std::any_of(part_.begin(), part_.end(), [this](PlanePoint p) {
        return p.x != part_.front().x || p.y != part_.front().y;
    });
    if (drawn) inside_.Polyline(layer, std::span<const PlanePoint>(part_));
    part_.clear();
}

void ClippedDrawing::Insert(std::string_view layer, std::string_view block, PlanePoint at,
                            double symbolScale, std::optional<long double> rotation) {
    if (box_.HoldsAsWritten(at)) inside_.Insert(layer, block, at, symbolScale, rotation);
}

void ClippedDrawing::Point(std::string_view layer, PlanePoint at) {
    if (box_.HoldsAsWritten(at)) inside_.Point(layer, at);
}

void ClippedDrawing::Text(std::string_view layer, PlanePoint start, long double height,
                          std::string_view text, long double angle) {
    if (box_.HoldsAsWritten(start)) inside_.Text(layer, start, height, text, angle);
}

}  // namespace zondar
