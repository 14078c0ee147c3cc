#pragma once

#include <QSize>
#include <optional>

class QWidget;

namespace zondar::ui {

// Asks the size in pixels of a picture to save, proposing `shown`; none when cancelled.
std::optional<QSize> AskPictureSize(QWidget* parent, QSize shown);

}  // namespace zondar::ui
