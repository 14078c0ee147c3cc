/*
 * Records each requested position at once but defers showing it, so a burst of moves costs one
 * repaint.
 */
#include "ui/common/progress_bar.h"

#include <QMetaObject>

namespace zondar::ui {

void ProgressBar::MoveTo(int position) {
    position_ = position;
    if (position <= minimum() || position >= maximum()) {
        setValue(position);
    } else if (!catchPending_) {
        // At most one queued catch is pending at a time.
        catchPending_ = true;
        QMetaObject::invokeMethod(this, &ProgressBar::Catch, Qt::QueuedConnection);
    }
}

void ProgressBar::Catch() {
    catchPending_ = false;
    if (value() != position_) setValue(position_);
}

}  // namespace zondar::ui
