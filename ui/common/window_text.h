#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "window/texts.h"

namespace zondar::ui {

// A text of the window layer, which holds every text in UTF-8, as Qt shows it.
inline QString Shown(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace zondar::ui
