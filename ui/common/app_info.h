#pragma once

#include <QString>

namespace zondar::ui {

// The application's title: the task bar text and the caption of the general error report.
inline const QString kAppTitle = QStringLiteral("ZONDAR");
inline const QString kDescription = QStringLiteral("OS Land-Line to DXF translator");
// The version comes from the build, which takes it from the project.
inline const QString kVersionText = QStringLiteral("Version " ZONDAR_VERSION);

}  // namespace zondar::ui
