#include "ui/common/readable_style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

#include "window/contrast.h"

namespace zondar::ui {

namespace {

window::Rgb RgbOf(const QColor& colour) { return {colour.red(), colour.green(), colour.blue()}; }

QColor ColourOf(window::Rgb rgb) { return QColor(rgb.Red, rgb.Green, rgb.Blue); }

QColor Readable(const QColor& colour, const QColor& ground, const QColor& toward, double ratio) {
    return ColourOf(window::Readable(RgbOf(colour), RgbOf(ground), RgbOf(toward), ratio));
}

}  // namespace

void ReadableIndicators::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                       QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    const bool radio = element == PE_IndicatorRadioButton;
    if (!radio && element != PE_IndicatorCheckBox && element != PE_IndicatorItemViewItemCheck) {
        return;
    }
    // A list's check marks stand on the list's ground, the others on the window's.
    const QPalette& palette = option->palette;
    const bool inList = element == PE_IndicatorItemViewItemCheck;
    const QColor ground = palette.color(inList ? QPalette::Base : QPalette::Window);
    const QColor text = palette.color(inList ? QPalette::Text : QPalette::WindowText);
    const QColor outline =
        Readable(palette.color(QPalette::Mid), ground, text, window::kOutlineContrast);
    painter->save();
    // Without smoothing: a smoothed ring of one pixel spreads its colour over two half-lit
    // pixels and stands out no more than the one it replaces.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(outline, 1));
    painter->setBrush(Qt::NoBrush);
    // Over the outline the style drew, in its place.
    const QRect rect = option->rect;
    if (radio) {
        const qreal radius = (rect.width() + (rect.width() + 1) % 2) / 2.0 - 1;
        painter->drawEllipse(QPointF(rect.center() + QPoint(1, 1)), radius, radius);
    } else {
        painter->drawRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    painter->restore();
}

void UseReadableIndicators() { QApplication::setStyle(new ReadableIndicators); }

QColor ReadableLinkColour(const QWidget* widget) {
    const QPalette& palette = widget->palette();
    return Readable(palette.color(QPalette::Link), palette.color(QPalette::Base),
                    palette.color(QPalette::Text), window::kTextContrast);
}

QString ReadableLink(const QWidget* widget, const QString& href, const QString& caption) {
    return QStringLiteral("<a href=\"%1\" style=\"color: %2\">%3</a>")
        .arg(href, ReadableLinkColour(widget).name(), caption.toHtmlEscaped());
}

}  // namespace zondar::ui
