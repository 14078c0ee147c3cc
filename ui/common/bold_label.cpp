/*
 * Paints bold text twice, one pixel apart, when the label's font family is not smoothly scalable.
 * The size hints grow by that one pixel in width, so the second stroke is not clipped; otherwise
 * the label acts as a plain QLabel.
 */
#include "ui/common/bold_label.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>

namespace zondar::ui {

BoldLabel::BoldLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
}

bool BoldLabel::Overstrike() const {
    return font().bold() && !QFontDatabase::isSmoothlyScalable(QFontInfo(font()).family());
}

QSize BoldLabel::sizeHint() const {
    const QSize size = QLabel::sizeHint();
    return Overstrike() ? size + QSize(1, 0) : size;
}

QSize BoldLabel::minimumSizeHint() const {
    const QSize size = QLabel::minimumSizeHint();
    return Overstrike() ? size + QSize(1, 0) : size;
}

void BoldLabel::paintEvent(QPaintEvent* event) {
    if (!Overstrike()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const int flags = int(alignment()) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
    // The area gives up its rightmost pixel so that the copy shifted one pixel right still ends
    // inside the contents rectangle.
    const QRect area = contentsRect().adjusted(0, 0, -1, 0);
    painter.drawText(area, flags, text());
    painter.drawText(area.translated(1, 0), flags, text());
}

}  // namespace zondar::ui
