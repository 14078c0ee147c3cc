#include "ui/preview/scene_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "dxf/block_figures.h"
#include "dxf/prologue_tables.h"

namespace zondar::ui {

namespace {

// Below these sizes in pixels a thing cannot be made out, and is left out or simplified.
constexpr double kSmallestLine = 1.0;        // the larger side of a polyline's box
constexpr double kSmallestSymbol = 1.0;      // the reach of a symbol from its point
constexpr double kSmallestFigure = 4.0;      // a symbol of less reach is drawn as a dot
constexpr double kSmallestName = 1.0;        // the height of a name
constexpr double kSmallestLetters = 4.0;     // a name lower than this is drawn as a stroke
constexpr double kSmallestStep = 1.0;        // vertices closer than this to the last are merged
constexpr double kShortestPattern = 8.0;     // a linetype repeating faster than this looks solid
constexpr double kLetterWidth = 0.6;         // the average width of a letter over its height
constexpr int kEntitiesBetweenChecks = 256;  // of the deadline

double Number(std::string_view text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

double LinetypeScale() {
    for (const HeaderVariable& variable : kHeaderVariables) {
        if (variable.name == "$LTSCALE") return Number(variable.value);
    }
    return 1;
}

// A layer's pen: its colour, and its linetype's dashes at the picture's scale.
QPen LayerPen(const SceneLayer& layer, double pixelsPerMetre) {
    // A cosmetic pen of one pixel: the painter's quickest lines, as thin as CAD draws them.
    QPen pen(LayerColour(layer.colour), 1);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    for (const LinetypeRow& row : kLinetypeTable) {
        if (row.name != layer.linetype || row.elementCount == 0) continue;
        QList<qreal> pattern;
        double period = 0;
        for (int i = 0; i < row.elementCount; ++i) {
            // Qt takes dash and gap lengths in pen widths, here pixels; a dot is one pixel.
            const double length =
                std::max(1.0, std::abs(Number(row.elements[i])) * LinetypeScale() * pixelsPerMetre);
            pattern << length;
            period += length;
        }
        if (pattern.size() % 2 == 0 && period >= kShortestPattern) pen.setDashPattern(pattern);
    }
    return pen;
}

}  // namespace

QColor LayerColour(int index) {
    switch (index) {
        case 1:
            return QColor(255, 0, 0);
        case 2:
            return QColor(255, 255, 0);
        case 3:
            return QColor(0, 255, 0);
        case 4:
            return QColor(0, 255, 255);
        case 5:
            return QColor(0, 0, 255);
        case 6:
            return QColor(255, 0, 255);
        default:
            return QColor(0, 0, 0);
    }
}

SceneBox SceneView::Seen(QSizeF size) const {
    SceneBox box;
    const PlanePoint a = ToScene({0, 0}, size);
    const PlanePoint b = ToScene({size.width(), size.height()}, size);
    box.Add(static_cast<float>(a.x), static_cast<float>(a.y));
    box.Add(static_cast<float>(b.x), static_cast<float>(b.y));
    return box;
}

SceneView SceneView::Fitting(const SceneBox& box, QSizeF size) {
    constexpr double kMargin = 0.95;
    if (box.Empty()) return {};
    const double width = std::max<double>(box.Width(), 1e-3);
    const double height = std::max<double>(box.Height(), 1e-3);
    return {(box.x0 + static_cast<double>(box.x1)) / 2, (box.y0 + static_cast<double>(box.y1)) / 2,
            kMargin * std::min(size.width() / width, size.height() / height)};
}

ScenePainter::ScenePainter(const PreviewScene& scene, std::vector<bool> shown, SceneView view,
                           QSizeF size)
    : scene_(scene), shown_(std::move(shown)), view_(view), size_(size), seen_(view.Seen(size)) {
    shown_.resize(scene_.Layers().size(), true);
    for (const SceneLayer& layer : scene_.Layers())
        pens_.push_back(LayerPen(layer, view_.pixelsPerMetre));
    for (const BlockFigure& block : BlockFigures()) {
        Figure figure;
        for (const BlockStroke& stroke : block.strokes) {
            QPainterPath path;
            path.moveTo(stroke.points.front().x, stroke.points.front().y);
            for (std::size_t i = 1; i < stroke.points.size(); ++i) {
                path.lineTo(stroke.points[i].x, stroke.points[i].y);
            }
            if (stroke.width > 0)
                figure.wide.emplace_back(path, stroke.width);
            else
                figure.thin.addPath(path);
        }
        const QRectF bounds = figure.thin.boundingRect();
        figure.reach = std::max({std::abs(bounds.left()), std::abs(bounds.right()),
                                 std::abs(bounds.top()), std::abs(bounds.bottom())});
        figures_.push_back(std::move(figure));
    }
    QFont font = FontOfPixels(100);
    capHeight_ = QFontMetricsF(font).capHeight() / 100;
    if (capHeight_ <= 0) capHeight_ = 0.7;
}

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

// The entities of the stage that may be in view and large enough to see.
void ScenePainter::Collect() {
    todo_.clear();
    next_ = 0;
    const double ppm = view_.pixelsPerMetre;
    switch (stage_) {
        case Stage::kPolylines:
            scene_.PolylineGrid().Visit(seen_, [&](std::uint32_t i) {
                const SceneBox& box = scene_.PolylineBoxes()[i];
                if (shown_[scene_.Polylines()[i].layer] && box.Intersects(seen_) &&
                    std::max(box.Width(), box.Height()) * ppm >= kSmallestLine) {
                    todo_.push_back(i);
                }
            });
            break;
        case Stage::kInserts:
            scene_.InsertGrid().Visit(seen_, [&](std::uint32_t i) {
                if (shown_[scene_.Inserts()[i].layer]) todo_.push_back(i);
            });
            break;
        case Stage::kTexts:
            scene_.TextGrid().Visit(seen_, [&](std::uint32_t i) {
                const SceneText& text = scene_.Texts()[i];
                if (shown_[text.layer] && text.height * ppm >= kSmallestName) todo_.push_back(i);
            });
            break;
        case Stage::kDone:
            break;
    }
    // Layer by layer, so that the pen changes seldom.
    const auto layerOf = [this](std::uint32_t i) -> int {
        switch (stage_) {
            case Stage::kPolylines:
                return scene_.Polylines()[i].layer;
            case Stage::kInserts:
                return scene_.Inserts()[i].layer;
            default:
                return scene_.Texts()[i].layer;
        }
    };
    std::stable_sort(todo_.begin(), todo_.end(), [&layerOf](std::uint32_t a, std::uint32_t b) {
        return layerOf(a) < layerOf(b);
    });
    collected_ = true;
}

bool ScenePainter::Paint(QPainter& painter, const QDeadlineTimer& deadline) {
    while (stage_ != Stage::kDone) {
        if (!collected_) Collect();
        painter.setRenderHint(QPainter::Antialiasing, stage_ == Stage::kTexts);
        while (next_ < todo_.size()) {
            const std::uint32_t index = todo_[next_++];
            switch (stage_) {
                case Stage::kPolylines:
                    DrawPolyline(painter, index);
                    break;
                case Stage::kInserts:
                    DrawInsert(painter, index);
                    break;
                default:
                    DrawText(painter, index);
                    break;
            }
            if (next_ % kEntitiesBetweenChecks == 0 && deadline.hasExpired()) return false;
        }
        stage_ = static_cast<Stage>(static_cast<int>(stage_) + 1);
        collected_ = false;
        lastLayer_ = -1;
    }
    todo_ = {};
    return true;
}

void ScenePainter::DrawPolyline(QPainter& painter, std::uint32_t index) {
    const ScenePolyline& polyline = scene_.Polylines()[index];
    if (polyline.layer != lastLayer_) {
        lastLayer_ = polyline.layer;
        painter.setPen(pens_[polyline.layer]);
    }
    const float* xy = scene_.Vertices().data() + 2 * static_cast<std::size_t>(polyline.first);
    line_.clear();
    for (std::uint32_t i = 0; i < polyline.count; ++i) {
        const QPointF point = view_.ToPixels(xy[2 * i], xy[2 * i + 1], size_);
        if (!line_.isEmpty() && i + 1 < polyline.count &&
            std::abs(point.x() - line_.back().x()) < kSmallestStep &&
            std::abs(point.y() - line_.back().y()) < kSmallestStep) {
            continue;
        }
        line_ << point;
    }
    painter.drawPolyline(line_);
}

void ScenePainter::DrawInsert(QPainter& painter, std::uint32_t index) {
    const SceneInsert& insert = scene_.Inserts()[index];
    const Figure& figure = figures_[insert.block];
    const double scale = insert.scale * view_.pixelsPerMetre;
    if (figure.reach * scale < kSmallestSymbol) return;
    if (figure.reach * scale < kSmallestFigure) {
        if (insert.layer != lastLayer_) {
            lastLayer_ = insert.layer;
            painter.setPen(pens_[insert.layer]);
        }
        painter.drawPoint(view_.ToPixels(insert.x, insert.y, size_));
        return;
    }
    lastLayer_ = -1;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(view_.ToPixels(insert.x, insert.y, size_));
    painter.rotate(-insert.rotation);
    painter.scale(scale, -scale);
    QPen thin = pens_[insert.layer];
    thin.setStyle(Qt::SolidLine);
    thin.setCosmetic(true);
    painter.setPen(thin);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(figure.thin);
    for (const auto& [path, width] : figure.wide) {
        QPen wide = thin;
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
    const SceneText& text = scene_.Texts()[index];
    const std::string_view characters = scene_.TextOf(text);
    const double height = text.height * view_.pixelsPerMetre;
    painter.save();
    painter.translate(view_.ToPixels(text.x, text.y, size_));
    painter.rotate(-text.angle);
    QPen pen = pens_[text.layer];
    pen.setStyle(Qt::SolidLine);
    painter.setPen(pen);
    if (height < kSmallestLetters) {
        // A line where the letters would stand, as wide as they would be.
        painter.drawLine(QPointF(0, -height / 2),
                         QPointF(kLetterWidth * height * characters.size(), -height / 2));
    } else {
        painter.setFont(FontOfPixels(static_cast<int>(std::lround(height / capHeight_))));
        painter.drawText(QPointF(0, 0),
                         QString::fromLatin1(characters.data(), qsizetype(characters.size())));
    }
    painter.restore();
}

}  // namespace zondar::ui
