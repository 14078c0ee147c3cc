#include "ui/common/progress_bar.h"

namespace zondar::ui {

void ProgressBar::MoveTo(int position) {
    position_ = position;
    if (position <= minimum() || position >= maximum()) setValue(position);
}

void ProgressBar::Catch() {
    if (value() != position_) setValue(position_);
}

}  // namespace zondar::ui
