#pragma once

class QKeyEvent;

namespace zondar::ui {

// True for Enter and Escape, which no button of our windows answers by itself; a dialog drops
// them instead of accepting or rejecting.
bool IsDialogKey(const QKeyEvent* event);

}  // namespace zondar::ui
