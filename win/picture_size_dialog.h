#pragma once

#include <optional>

#include "platform/windows_system.h"

namespace zondar::win {

// Asks for the size of a picture of the view, `shown` the view's own size in pixels: the
// width and the height, kept in the view's proportions unless the user unticks Keep
// proportions. None when the user cancels.
std::optional<SIZE> AskPictureSize(HWND owner, SIZE shown);

}  // namespace zondar::win
