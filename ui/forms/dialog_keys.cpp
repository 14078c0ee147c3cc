/*
 * A key counts only when no modifier other than the keypad one is held, so Shift+Enter is not a
 * dialog key.
 */
#include "ui/forms/dialog_keys.h"

#include <QKeyEvent>

namespace zondar::ui {

bool IsDialogKey(const QKeyEvent* event) {
    if (event->modifiers() & ~Qt::KeypadModifier) return false;
    const int key = event->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

}  // namespace zondar::ui
