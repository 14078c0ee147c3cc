/*
 * Draws a preview scene with QPainter in slices that a deadline can cut short. The constructor
 * builds one pen per layer and turns each symbol block's strokes into painter paths once. It also
 * measures the names' font, so that later draws only look things up. Paint takes entity indices
 * from the draw list stage by stage and hands each to DrawPolyline, DrawInsert or DrawText. The
 * draw list, the current stage and the last layer whose pen was set are members, so they carry
 * over from one Paint call to the next.
 */
#include "ui/preview/scene_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace zondar::ui {

namespace {

using window::SceneDrawList;

// A layer's pen: its colour, and its linetype's dashes at the picture's scale.
QPen LayerPen(const window::SceneLayer& layer, double pixelsPerMetre) {
    // A cosmetic pen of one pixel: the painter's quickest lines, as thin as CAD draws them.
    QPen pen(LayerColour(layer.colour), 1);
    // A cosmetic pen keeps its one-pixel width whatever scale the painter is set to, which matters
    // once DrawInsert scales it.
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // Qt takes dash and gap lengths in pen widths, here pixels.
    const std::vector<double> dashes = window::DashPattern(layer.linetype, pixelsPerMetre);
    // An empty pattern leaves the pen solid.
    if (!dashes.empty()) pen.setDashPattern(QList<qreal>(dashes.begin(), dashes.end()));
    return pen;
}

}  // namespace

QColor LayerColour(int index) {
    const window::Rgb rgb = window::LayerColour(index);
    return QColor(rgb.Red, rgb.Green, rgb.Blue);
}

ScenePainter::ScenePainter(const window::PreviewScene& scene, std::vector<bool> shown,
                           window::SceneView view, QSizeF size)
    : scene_(scene),
      view_(view),
      size_(size),
      list_(scene, std::move(shown), view, ToViewSize(size)) {
    // pens_ is indexed by layer number, so every entity's layer must be below the scene's count of
    // layers.
    for (const window::SceneLayer& layer : scene_.Layers())
        pens_.push_back(LayerPen(layer, view_.pixelsPerMetre));
    // figures_ is indexed by an insert's block number, in the order SymbolFigures gives the
    // blocks.
    for (const BlockFigure& block : window::SymbolFigures()) {
        Figure figure;
        for (const BlockStroke& stroke : block.strokes) {
            QPainterPath path;
            // Each stroke needs at least one point for front().
            path.moveTo(stroke.points.front().x, stroke.points.front().y);
            for (std::size_t i = 1; i < stroke.points.size(); ++i) {
                path.lineTo(stroke.points[i].x, stroke.points[i].y);
            }
            // A path carries one pen, so each stroke with a width keeps its own path. Strokes of
            // no width share one path, drawn in a single call.
            if (stroke.width > 0)
                figure.wide.emplace_back(path, stroke.width);
            else
                figure.thin.addPath(path);
        }
        figures_.push_back(std::move(figure));
    }
    // The cap height is measured at 100 pixels and kept as a share. For example, a cap height of
    // 72 pixels gives 0.72. A font that reports none falls back to 0.7.
    QFont font = FontOfPixels(100);
    capHeight_ = QFontMetricsF(font).capHeight() / 100;
    if (capHeight_ <= 0) capHeight_ = 0.7;
}

// Fonts are cached by pixel size, so each size is built once.
const QFont& ScenePainter::FontOfPixels(int pixels) {
    auto found = fonts_.find(pixels);
    if (found == fonts_.end()) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setStyleHint(QFont::SansSerif);
        font.setPixelSize(pixels);
        found = fonts_.insert(pixels, font);
    }
    return *found;
}

bool ScenePainter::Paint(QPainter& painter, const QDeadlineTimer& deadline) {
    int sinceCheck = 0;
    for (std::uint32_t index = 0;;) {
        const SceneDrawList::Stage stage = list_.CurrentStage();
        // On a new stage lastLayer_ is reset, so that the stage's first entity sets its pen.
        // Antialiasing is on only for texts.
        if (stage != stage_) {
            stage_ = stage;
            lastLayer_ = -1;
            painter.setRenderHint(QPainter::Antialiasing, stage == SceneDrawList::Stage::Texts);
        }
        // Next fills index. It returns false once nothing is left, which means the whole scene is
        // drawn.
        if (!list_.Next(index)) return true;
        switch (stage) {
            case SceneDrawList::Stage::Polylines:
                DrawPolyline(painter, index);
                break;
            case SceneDrawList::Stage::Inserts:
                DrawInsert(painter, index);
                break;
            default:
                DrawText(painter, index);
                break;
        }
        // The deadline is read only once every kEntitiesBetweenChecks entities, so a slice may run
        // over by up to that many draws.
        if (++sinceCheck == window::kEntitiesBetweenChecks) {
            sinceCheck = 0;
            if (deadline.hasExpired()) return false;
        }
    }
}

void ScenePainter::DrawPolyline(QPainter& painter, std::uint32_t index) {
    const window::ScenePolyline& polyline = scene_.Polylines()[index];
    // The pen is set only when the layer changes from the last entity's layer.
    if (polyline.layer != lastLayer_) {
        lastLayer_ = polyline.layer;
        painter.setPen(pens_[polyline.layer]);
    }
    // pixels_ and line_ are reused, so a polyline allocates nothing once they have grown.
    list_.PolylinePixels(index, pixels_);
    line_.clear();
    for (const window::ViewPoint& pixel : pixels_) line_ << ToQPointF(pixel);
    painter.drawPolyline(line_);
}

void ScenePainter::DrawInsert(QPainter& painter, std::uint32_t index) {
    const window::SceneInsert& insert = scene_.Inserts()[index];
    const window::SymbolLook look = window::LookOf(insert, view_.pixelsPerMetre);
    if (look == window::SymbolLook::Hidden) return;
    if (look == window::SymbolLook::Dot) {
        if (insert.layer != lastLayer_) {
            lastLayer_ = insert.layer;
            painter.setPen(pens_[insert.layer]);
        }
        painter.drawPoint(Pixels(insert.x, insert.y));
        return;
    }
    const Figure& figure = figures_[insert.block];
    const double scale = insert.scale * view_.pixelsPerMetre;
    // This forces the next entity to set its pen afresh after the save and restore below.
    lastLayer_ = -1;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(Pixels(insert.x, insert.y));
    // The drawing's y axis points up and the painter's points down. Scaling y by -scale flips the
    // symbol upright, and a negative rotation turns it counter-clockwise on screen.
    painter.rotate(-insert.rotation);
    painter.scale(scale, -scale);
    // The layer's dashes are set for map lengths, so symbol lines are drawn solid.
    QPen thin = pens_[insert.layer];
    thin.setStyle(Qt::SolidLine);
    thin.setCosmetic(true);
    painter.setPen(thin);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(figure.thin);
    for (const auto& [path, width] : figure.wide) {
        QPen wide = thin;
        // A wide stroke's width is in symbol units, so its pen must scale with the painter. For
        // example, at a scale of 10 pixels a unit, 1 / scale is 0.1 units, which is one pixel.
        wide.setCosmetic(false);
        wide.setCapStyle(Qt::RoundCap);
        // A wide stroke is never thinner than a pixel.
        wide.setWidthF(std::max(width, 1 / scale));
        painter.setPen(wide);
        painter.drawPath(path);
    }
    painter.restore();
}

void ScenePainter::DrawText(QPainter& painter, std::uint32_t index) {
    const window::SceneText& text = scene_.Texts()[index];
    const std::string_view characters = scene_.TextOf(text);
    // This is the letters' height in pixels.
    const double height = text.height * view_.pixelsPerMetre;
    painter.save();
    painter.translate(Pixels(text.x, text.y));
    painter.rotate(-text.angle);
    QPen pen = pens_[text.layer];
    pen.setStyle(Qt::SolidLine);
    painter.setPen(pen);
    if (height < window::kSmallestLetters) {
        // A line where the letters would stand, as wide as they would be.
        painter.drawLine(QPointF(0, -height / 2),
                         QPointF(window::kLetterWidth * height * characters.size(), -height / 2));
    } else {
        // The pixel size is chosen so that capitals stand as tall as the text's height. For
        // example, a height of 14 pixels with a cap share of 0.7 gives a 20-pixel font.
        painter.setFont(FontOfPixels(static_cast<int>(std::lround(height / capHeight_))));
        // The text's insertion point is the baseline's start. Its bytes are read as Latin-1.
        painter.drawText(QPointF(0, 0),
                         QString::fromLatin1(characters.data(), qsizetype(characters.size())));
    }
    painter.restore();
}

}  // namespace zondar::ui
