#pragma once

#include <QString>

#include "ui/common/window_text.h"

namespace zondar::ui {

// The application's title: the task bar text and the caption of the general error report.
inline const QString kAppTitle = Shown(window::text::kAppTitle);
inline const QString kDescription = Shown(window::text::kDescription);
// The version comes from the build, which takes it from the project.
inline const QString kVersionText =
    Shown(window::text::kVersionPrefix) + QStringLiteral(ZONDAR_VERSION);

}  // namespace zondar::ui
