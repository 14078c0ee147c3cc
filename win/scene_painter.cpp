/*
 * Paints a preview scene onto a GDI device context in slices that stop at a deadline, so a large
 * drawing can be painted over several calls while the draw list keeps its place between them. The
 * constructor makes a dashed pen and a solid pen for each layer, in the scene's layer order, so
 * both can be indexed by an entity's layer. Each entity the list yields is drawn by its stage:
 * polylines, symbol inserts, and otherwise names. Wide symbol strokes get round-capped pens cached
 * by layer and width, and names get fonts cached by pixel size and angle. The destructor deletes
 * every pen and font the painter made.
 */
#include "win/scene_painter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zondar::win {

namespace {

// GDI takes coordinates of 27 bits; a point farther out is drawn at the edge of that range.
constexpr double kFarthestPixel = 1 << 26;
// Fonts made for names at their sizes and angles; a picture needing more starts afresh.
constexpr std::size_t kMostFonts = 64;
const wchar_t* const kNameFace = L"Arial";

// Clamping before rounding keeps lround within LONG for far-off points; for example, 1e12 becomes
// 67108864, which is 2 to the 26th.
LONG PixelOf(double value) {
    return static_cast<LONG>(std::lround(std::clamp(value, -kFarthestPixel, kFarthestPixel)));
}

POINT PointOf(double x, double y) { return {PixelOf(x), PixelOf(y)}; }

COLORREF ColourOf(int index) {
    const window::Rgb colour = window::LayerColour(index);
    return RGB(colour.Red, colour.Green, colour.Blue);
}

// A pen of one pixel: GDI's quickest lines, as thin as CAD draws them, dashed as the layer's
// linetype at this scale.
HPEN LinePen(const window::SceneLayer& layer, COLORREF colour, double pixelsPerMetre) {
    // An empty pattern means the linetype is drawn solid at this scale.
    const std::vector<double> pattern = window::DashPattern(layer.linetype, pixelsPerMetre);
    if (pattern.empty()) return CreatePen(PS_SOLID, 1, colour);
    std::vector<DWORD> style;
    for (const double length : pattern) {
        // Each length is rounded to whole pixels and held between 1 and 2^20, so a dash of 0.3
        // pixels still shows as 1 pixel.
        style.push_back(static_cast<DWORD>(std::clamp(std::lround(length), 1L, 1L << 20)));
    }
    const LOGBRUSH brush{BS_SOLID, colour, 0};
    const HPEN pen = ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &brush,
                                  static_cast<DWORD>(style.size()), style.data());
    // If the styled pen cannot be made, the layer is drawn with a plain solid line.
    return pen != nullptr ? pen : CreatePen(PS_SOLID, 1, colour);
}

// The cap height of the names' face as a share of its pixel size, for names whose capitals
// stand as high as the drawing says.
double CapHeightShare() {
    // This share is used when the face's metrics cannot be read.
    double share = 0.7;
    const HDC screen = GetDC(nullptr);
    // A negative height asks for a 100-pixel em, so the cap height in pixels reads directly as
    // hundredths; a cap height of 72 gives 0.72.
    const HFONT font =
        CreateFontW(-100, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                    CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, kNameFace);
    if (screen != nullptr && font != nullptr) {
        const HGDIOBJ old = SelectObject(screen, font);
        OUTLINETEXTMETRICW metrics{};
        metrics.otmSize = sizeof metrics;
        if (GetOutlineTextMetricsW(screen, sizeof metrics, &metrics) != 0 &&
            metrics.otmsCapEmHeight > 0) {
            share = metrics.otmsCapEmHeight / 100.0;
        }
        // The old font is put back before the screen's context is released and the font is
        // deleted.
        SelectObject(screen, old);
    }
    if (font != nullptr) DeleteObject(font);
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return share;
}

}  // namespace

ScenePainter::ScenePainter(const window::PreviewScene& scene, std::vector<bool> shown,
                           const window::SceneView& view, window::ViewSize size)
    : scene_(scene),
      list_(scene, std::move(shown), view, size),
      pixelsPerMetre_(view.pixelsPerMetre),
      capHeight_(CapHeightShare()) {
    // colours_, linePens_ and solidPens_ are filled in parallel, one entry per layer, and the
    // drawing methods index them by an entity's layer.
    for (const window::SceneLayer& layer : scene_.Layers()) {
        const COLORREF colour = ColourOf(layer.colour);
        colours_.push_back(colour);
        linePens_.push_back(LinePen(layer, colour, pixelsPerMetre_));
        solidPens_.push_back(CreatePen(PS_SOLID, 1, colour));
    }
}

ScenePainter::~ScenePainter() {
    for (const HPEN pen : linePens_) DeleteObject(pen);
    for (const HPEN pen : solidPens_) DeleteObject(pen);
    for (const auto& [key, pen] : widePens_) DeleteObject(pen);
    for (const auto& [key, font] : fonts_) DeleteObject(font);
}

bool ScenePainter::Paint(HDC dc, ULONGLONG deadline) {
    // The device context is handed back as it came, none of the painter's pens or fonts in it.
    const int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    // pen_ records which pen is selected in this context; it starts empty so the first UsePen
    // always selects.
    pen_ = nullptr;
    bool done = false;
    // Counting from 1 reads the clock only after every kEntitiesBetweenChecks entities rather than
    // after each one.
    for (int count = 1;; ++count) {
        const window::SceneDrawList::Stage stage = list_.CurrentStage();
        std::uint32_t index = 0;
        // True is returned only when the list runs out; false means the deadline stopped the slice
        // and the next call continues from there.
        if (stage == window::SceneDrawList::Stage::Done || !list_.Next(index)) {
            done = true;
            break;
        }
        switch (stage) {
            case window::SceneDrawList::Stage::Polylines:
                DrawPolyline(dc, index);
                break;
            case window::SceneDrawList::Stage::Inserts:
                DrawInsert(dc, index);
                break;
            default:
                DrawText(dc, index);
                break;
        }
        if (count % window::kEntitiesBetweenChecks == 0 && GetTickCount64() >= deadline) break;
    }
    RestoreDC(dc, saved);
    // After RestoreDC none of the painter's pens is selected, so the record is cleared.
    pen_ = nullptr;
    return done;
}

void ScenePainter::UsePen(HDC dc, HPEN pen) {
    // Skips SelectObject when consecutive entities share a pen.
    if (pen == pen_) return;
    SelectObject(dc, pen);
    pen_ = pen;
}

void ScenePainter::DrawPolyline(HDC dc, std::uint32_t index) {
    const window::ScenePolyline& polyline = scene_.Polylines()[index];
    list_.PolylinePixels(index, pixels_);
    // Fewer than two pixels cannot make a line, so nothing is drawn.
    if (pixels_.size() < 2) return;
    points_.clear();
    for (const window::ViewPoint& pixel : pixels_) points_.push_back(PointOf(pixel.x, pixel.y));
    UsePen(dc, linePens_[polyline.layer]);
    Polyline(dc, points_.data(), static_cast<int>(points_.size()));
}

void ScenePainter::DrawInsert(HDC dc, std::uint32_t index) {
    const window::SceneInsert& insert = scene_.Inserts()[index];
    // At this scale a symbol may be hidden, drawn as one pixel, or drawn as its full figure.
    const window::SymbolLook look = window::LookOf(insert, pixelsPerMetre_);
    if (look == window::SymbolLook::Hidden) return;
    const window::ViewPoint base = list_.View().ToPixels(insert.x, insert.y, list_.Size());
    if (look == window::SymbolLook::Dot) {
        const POINT at = PointOf(base.x, base.y);
        SetPixelV(dc, at.x, at.y, colours_[insert.layer]);
        return;
    }
    const std::span<const BlockFigure> figures = window::SymbolFigures();
    // A block index outside the figure table is skipped.
    if (insert.block >= figures.size()) return;
    // Block units to pixels: scaled, turned counter-clockwise, y up.
    const double scale = insert.scale * pixelsPerMetre_;
    const double radians = insert.rotation * 3.14159265358979323846 / 180;
    const double c = std::cos(radians) * scale;
    const double s = std::sin(radians) * scale;
    for (const BlockStroke& stroke : figures[insert.block].strokes) {
        points_.clear();
        for (const PlanePoint& p : stroke.points) {
            points_.push_back(PointOf(base.x + p.x * c - p.y * s, base.y - (p.x * s + p.y * c)));
        }
        if (points_.size() < 2) continue;
        // A wide stroke is never thinner than a pixel.
        const int width = static_cast<int>(std::lround(stroke.width * scale));
        UsePen(dc, stroke.width > 0 && width > 1 ? WidePen(insert.layer, width)
                                                 : solidPens_[insert.layer]);
        Polyline(dc, points_.data(), static_cast<int>(points_.size()));
    }
}

HPEN ScenePainter::WidePen(int layer, int width) {
    const auto key = std::make_pair(layer, width);
    const auto found = widePens_.find(key);
    if (found != widePens_.end()) return found->second;
    const LOGBRUSH brush{BS_SOLID, colours_[layer], 0};
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
                            static_cast<DWORD>(width), &brush, 0, nullptr);
    // A failed pen is not cached, so the next call tries again; meanwhile the solid pen is used.
    if (pen == nullptr) return solidPens_[layer];
    widePens_.emplace(key, pen);
    return pen;
}

void ScenePainter::DrawText(HDC dc, std::uint32_t index) {
    const window::SceneText& text = scene_.Texts()[index];
    const std::string_view characters = scene_.TextOf(text);
    const double height = text.height * pixelsPerMetre_;
    const window::ViewPoint base = list_.View().ToPixels(text.x, text.y, list_.Size());
    // Letters this small would be unreadable, so a line is drawn across where they would stand.
    if (height < window::kSmallestLetters) {
        // A line where the letters would stand, as wide as they would be.
        const double radians = text.angle * 3.14159265358979323846 / 180;
        const double c = std::cos(radians);
        const double s = std::sin(radians);
        // The line sits half the letter height above the baseline, offset at right angles to the
        // text's direction.
        const double up = height / 2;
        const double along = window::kLetterWidth * height * static_cast<double>(characters.size());
        const POINT line[] = {PointOf(base.x - up * s, base.y - up * c),
                              PointOf(base.x + along * c - up * s, base.y - along * s - up * c)};
        UsePen(dc, solidPens_[text.layer]);
        Polyline(dc, line, 2);
        return;
    }
    // The font's pixel size is its em, so cap height times the share gives the drawing's height;
    // 14 pixels at a share of 0.7 gives a 20-pixel font.
    const int pixels = static_cast<int>(std::lround(height / capHeight_));
    // Angles are held within 0 to 3599 tenths of a degree, so -90° gives -900 and then 2700, and
    // 360° gives 0, sharing one cache entry.
    const int tenths = static_cast<int>(std::lround(text.angle * 10)) % 3600;
    const HFONT font = FontOf(dc, pixels, tenths < 0 ? tenths + 3600 : tenths);
    if (font == nullptr) return;
    // The font stays selected until RestoreDC at the end of Paint.
    SelectObject(dc, font);
    SetTextColor(dc, colours_[text.layer]);
    // The names are Latin-1, as the drawing has them.
    std::wstring wide(characters.size(), L' ');
    std::transform(characters.begin(), characters.end(), wide.begin(),
                   [](char c) { return static_cast<wchar_t>(static_cast<unsigned char>(c)); });
    const POINT at = PointOf(base.x, base.y);
    TextOutW(dc, at.x, at.y, wide.c_str(), static_cast<int>(wide.size()));
}

HFONT ScenePainter::FontOf(HDC dc, int pixels, int tenthsOfDegrees) {
    const auto key = std::make_pair(pixels, tenthsOfDegrees);
    const auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;
    // Once 64 fonts are cached, all of them are dropped before a new one is made.
    if (fonts_.size() >= kMostFonts) DeleteFonts(dc);
    const HFONT font =
        CreateFontW(-pixels, 0, tenthsOfDegrees, tenthsOfDegrees, FW_NORMAL, FALSE, FALSE, FALSE,
                    DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                    DEFAULT_PITCH | FF_SWISS, kNameFace);
    // A font that cannot be made is not cached; DrawText then skips the name.
    if (font != nullptr) fonts_.emplace(key, font);
    return font;
}

void ScenePainter::DeleteFonts(HDC dc) {
    // The stock font is selected first, so no cached font is still selected in the context when it
    // is deleted.
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    for (const auto& [key, font] : fonts_) DeleteObject(font);
    fonts_.clear();
}

}  // namespace zondar::win
