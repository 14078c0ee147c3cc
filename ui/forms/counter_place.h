#pragma once

class QLabel;

namespace zondar::ui {

// Places `counter` on the line of `caption`, from just after the caption's text to the inner
// right edge of their group box, with its digits aligned right: a new number needs no new
// layout, and the widest number fits without reaching the caption.
void PlaceCounter(QLabel* counter, const QLabel* caption);

}  // namespace zondar::ui
