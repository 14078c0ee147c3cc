#pragma once

#include <string>

#include "drawing/drawing_sink.h"

namespace zondar {

// The site of a job: a box of National Grid coordinates in metres, its edges in order
// (West < East, South < North), whichever corners the user gave.
struct SiteBox {
    double West = 0;
    double South = 0;
    double East = 0;
    double North = 0;

    // The box of two opposite corners, given in any order.
    static SiteBox FromCorners(double e0, double n0, double e1, double n1);

    // Inside or on the edge.
    bool Holds(PlanePoint point) const {
        return point.x >= West && point.x <= East && point.y >= South && point.y <= North;
    }
    // Inside or on the edge where the drawing writes the point: each coordinate rounded to the
    // hundredth as every coordinate is written (half away from zero on the exact binary value),
    // so that a symbol written on the edge is kept, as a reader of the whole drawing sees it.
    bool HoldsAsWritten(PlanePoint point) const;
    // The box as the extents and limits of a drawing cut to it.
    DrawingExtents Extents() const;
    // The box as the user writes it: "530100,180100,530600,180400".
    std::string Text() const;
};

}  // namespace zondar
