#include "ui/forms/counter_place.h"

#include <QLabel>

namespace zondar::ui {

namespace {
// Between the caption's last character and the widest number, and between the number and the
// group box's frame.
constexpr int kGap = 2;
constexpr int kMargin = 1;
}  // namespace

void PlaceCounter(QLabel* counter, const QLabel* caption) {
    const QRect inside = counter->parentWidget()->contentsRect();
    const int left = caption->x() + caption->width() + kGap;
    const int right = inside.x() + inside.width() - kMargin;
    counter->setAlignment(Qt::AlignRight | Qt::AlignTop);
    counter->setGeometry(left, caption->y(), right - left, caption->height());
}

}  // namespace zondar::ui
