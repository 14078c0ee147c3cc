/*
 * Paints the stored pixmap over the widget's whole rectangle and lets mouse events pass through to
 * whatever lies beneath it.
 */
#include "ui/common/picture.h"

#include <QPainter>

namespace zondar::ui {

Picture::Picture(const QPixmap& pixmap, QWidget* parent) : QWidget(parent), pixmap_(pixmap) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Picture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(rect(), pixmap_);
}

}  // namespace zondar::ui
