/*
 * Helpers for drawing a site box on the preview: a drag rounded to what one pixel resolves, the
 * job's tiles without repeats, and a proposed name for the site's drawing.
 */
#include "window/site_box_drag.h"

#include <charconv>
#include <cmath>
#include <set>

#include "dxf/number_format.h"

namespace zondar::window {

namespace {

// The value that the box's text reads back as, rounded to `step` first.
double Rounded(double metres, double step) {
    // Formatting and parsing back makes the number exactly what its two-decimal text reads as.
    const std::string text = FormatFixed(std::round(metres / step) * step, 2);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

std::optional<SiteBox> DraggedBox(PlanePoint from, PlanePoint to, double metresPerPixel) {
    // At 0.5 metres a pixel the step stops at 0.1; at 3 it reaches 1; the default 0 keeps 0.01.
    double step = 0.01;
    while (step < 1 && step * 10 <= metresPerPixel) step *= 10;
    const SiteBox box = SiteBox::FromCorners(Rounded(from.x, step), Rounded(from.y, step),
                                             Rounded(to.x, step), Rounded(to.y, step));
    // Rounding can collapse a short drag to a line or a point.
    if (box.West == box.East || box.South == box.North) return std::nullopt;
    return box;
}

std::vector<std::string> JobTiles(const std::vector<std::vector<std::string>>& drawings) {
    std::vector<std::string> tiles;
    // The set only finds repeats; the vector keeps the first-met order.
    std::set<std::string> seen;
    for (const std::vector<std::string>& drawing : drawings) {
        for (const std::string& tile : drawing) {
            if (seen.insert(tile).second) tiles.push_back(tile);
        }
    }
    return tiles;
}

std::string SiteDrawingProposal(std::string_view shownDrawing, PathStyle style) {
    const std::string_view ends = ResolvedStyle(style) == PathStyle::Windows ? "\\/:" : "/";
    const std::size_t nameStart = [&] {
        const std::size_t last = shownDrawing.find_last_of(ends);
        return last == std::string_view::npos ? 0 : last + 1;
    }();
    std::string_view stem = shownDrawing;
    const std::size_t dot = shownDrawing.find_last_of('.');
    // The dot must lie within the file name: "/m/a.dxf" gives "/m/a_site.dxf", while ".dxf" keeps
    // the whole path as its stem.
    if (dot != std::string_view::npos && dot > nameStart) stem = shownDrawing.substr(0, dot);
    return std::string(stem) + "_site.dxf";
}

}  // namespace zondar::window
